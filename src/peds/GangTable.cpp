#include "peds/GangTable.h"

#include "base/Random.h"

namespace {

constexpr std::array<int32_t, kNumGangs> kGangCars = {172, 170, 175, 174, 173, 176, 177, 191, 190};
/// Each gang has two models of its own, in gang order from here on.
constexpr int32_t kFirstGangModel = 79;
/// A draw of the random sequence at or above this takes the second model: about one in two.
constexpr int32_t kSecondModelDraw = 1 << 30;

bool IsGang(int gang) {
    return gang >= 0 && gang < kNumGangs;
}

} // namespace

void CGangTable::Init() {
    for (int gang = 0; gang < kNumGangs; ++gang) {
        gangs[gang].carModel = kGangCars[gang];
        gangs[gang].pedModels = {kFirstGangModel + 2 * gang, kFirstGangModel + 1 + 2 * gang};
    }
}

void CGangTable::SetPedModels(int gang, int32_t firstModel, int32_t secondModel) {
    if (IsGang(gang)) {
        gangs[gang].pedModels = {firstModel, secondModel};
    }
}

void CGangTable::SetCarModel(int gang, int32_t model) {
    if (IsGang(gang)) {
        gangs[gang].carModel = model;
    }
}

void CGangTable::SetWeapons(int gang, WeaponType first, WeaponType second) {
    if (IsGang(gang)) {
        gangs[gang].weapons = {first, second};
    }
}

int32_t CGangTable::PickPedModel(int gang) {
    if (!IsGang(gang)) {
        return -1;
    }
    const CGang& record = gangs[gang];
    if (record.modelChoice != CGang::kEitherModel) {
        return record.pedModels[0];
    }
    return record.pedModels[Random_Next() >= kSecondModelDraw ? 1 : 0];
}

void CGangTable::SetAttacksPlayer(ePedType type, bool attacks) {
    if (IsGangPedType(type)) {
        attacksPlayer[GangIndexOf(type)] = attacks ? 1 : 0;
    }
}

bool CGangTable::AttacksPlayer(ePedType type) {
    return IsGangPedType(type) && attacksPlayer[GangIndexOf(type)] != 0;
}
