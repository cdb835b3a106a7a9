// What each gang's members look like, drive and carry. The gang table ignores a number that names no gang.

#include "peds/GangTable.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

using WeaponTypeIndex = ScriptIndex<kNumWeaponTypes>;

void SetGangWeapons(int32_t gang, WeaponTypeIndex first, WeaponTypeIndex second) {
    CGangTable::SetWeapons(gang, static_cast<WeaponType>(first.value), static_cast<WeaponType>(second.value));
}

} // namespace

void AddGangCommands(ScriptCommandTable& table) {
    // Only the models take the gang from the operand's low 16 bits; the car and the weapons take all of it.
    table.Add(570, "SetGangPedModels",
              [](int16_t gang, NamedModel first, NamedModel second) { CGangTable::SetPedModels(gang, first, second); });
    table.Add(571, "SetGangVehicleModel", [](int32_t gang, NamedModel model) { CGangTable::SetCarModel(gang, model); });
    table.Add(572, "SetGangWeapons", SetGangWeapons);
}
