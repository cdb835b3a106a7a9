// The population's counters, its ranges by the device's tier, and the groups file.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/population/PedPopulation.h"
#include "platform/DetailSettings.h"
#include "platform/File.h"
#include "platform/FileAccess.h"
#include "streaming/DataMode.h"
#include "streaming/DataText.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

namespace {

// Update counts this down: with 2, the first call only decrements, the second reaches 0 and runs
// the fill, and the third is the first that can generate.
constexpr int kFirstStartDelay = 2; ///< Frames.
constexpr float kMinSpeedFactor = 1.0f;
constexpr float kMaxSpeedFactor = 1.5f;
constexpr float kSpeedFactorBias = 0.9f;

PedGroupTable gGroupStorage;

// Null means that the type has no counter, and callers must allow for it. Gang counters are found
// by offset from Gang1, so the gang types have to stay consecutive and in the order of the array.
int32_t* CounterOf(ePedType type) {
    PopulationCounts& counts = CPedPopulation::counts;
    switch (type) {
    case ePedType::CivMale:
    case ePedType::Criminal:
        return &counts.maleCivilians;
    case ePedType::CivFemale:
    case ePedType::Prostitute:
        return &counts.femaleCivilians;
    case ePedType::Cop:
        return &counts.cops;
    case ePedType::Emergency:
    case ePedType::Fireman:
        return &counts.emergency;
    case ePedType::Extra:
        return &counts.extras;
    default:
        break;
    }
    if (IsGangPedType(type)) {
        return &counts.gangs[static_cast<size_t>(static_cast<int>(type) - static_cast<int>(ePedType::Gang1))];
    }
    return nullptr;
}

/// Splits at characters below '!'; a word that starts with '#' ends the line.
int ReadGroupLine(std::string_view line, std::array<int32_t, kPedGroupSize>& group) {
    int names = 0;
    size_t at = 0;
    // Words after the sixteenth are ignored, since the group is then full.
    while (names < kPedGroupSize) {
        while (at < line.size() && static_cast<unsigned char>(line[at]) < '!') {
            ++at;
        }
        // The '#' is tested only where a word begins, so one inside a word is part of the name.
        if (at >= line.size() || line[at] == '#') {
            break;
        }
        const size_t start = at;
        while (at < line.size() && static_cast<unsigned char>(line[at]) >= '!') {
            ++at;
        }
        int model = 0;
        // An unknown name still takes its slot, as 0. It therefore counts towards the 16 that
        // complete a group, and the names after it keep their positions.
        if (CModelInfoStore::FindByName(line.substr(start, at - start), &model) == nullptr) {
            model = 0;
        }
        group[static_cast<size_t>(names++)] = model;
    }
    return names;
}

} // namespace

void CPedPopulation::Init() {
    startDelay = kFirstStartDelay;
    densityMultiplier = 1.0f;
    forcedPedType = kNoForcedPedType;
    counts = {};
    if (gDataMode.loadFromTextFiles) {
        LoadPedGroups();
    }
}

void CPedPopulation::LoadPedGroups() {
    // The storage is static, so the pointer stays valid across reloads. It is cleared first so
    // that nothing of an earlier load remains.
    pedGroups = &gGroupStorage;
    *pedGroups = {};
    CFileAccess::SelectDir("Data");
    CDataTextFile file("PEDGRP.DAT");
    CFileAccess::SelectDir("");
    int group = 0;
    while (const auto line = file.NextLine()) {
        // Reached only when a further line follows 37 complete groups. Without the stop the next
        // write would run past the array.
        if (group == kNumPedGroups) {
            file.Reject("the table holds no more groups");
            break;
        }
        // A line of fewer names stays in the slot only until the next line is read into it.
        if (ReadGroupLine(*line, pedGroups->models[static_cast<size_t>(group)]) == kPedGroupSize) {
            ++group;
        }
    }
}

int CPedPopulation::GetGroupModel(int group, int slot) {
    if (pedGroups == nullptr || group < 0 || group >= kNumPedGroups || slot < 0 || slot >= kPedGroupSize) {
        return -1;
    }
    return pedGroups->models[static_cast<size_t>(group)][static_cast<size_t>(slot)];
}

// The type passed on removal must be the one that was counted in, or two counters drift apart from
// the pool. Types without a counter are ignored.
void CPedPopulation::ChangeTypeCounter(ePedType type, bool remove) {
    if (int32_t* counter = CounterOf(type)) {
        *counter += remove ? -1 : 1;
    }
}

void CPedPopulation::UpdateTotals() {
    counts.totalCivilians = counts.maleCivilians + counts.femaleCivilians;
    counts.totalGangs = 0;
    for (const int32_t gang : counts.gangs) {
        counts.totalGangs += gang;
    }
    // Passengers are already counted under their own type, so they are taken off once here. With
    // 10 civilians, 2 gang members, 1 cop and 3 passengers the total is 10.
    counts.total = counts.totalCivilians + counts.totalGangs + counts.cops + counts.emergency + counts.extras -
                   counts.trafficPassengers;
}

void CPedPopulation::DestroyPed(CPed* ped) {
    CWorldGrid::DestroyEntity(ped);
}

float CPedPopulation::SpeedFactor() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle == nullptr) {
        return kMinSpeedFactor;
    }
    // Widening starts above a horizontal speed of 0.1: at rest 0.9 is raised to 1, 0.3 gives 1.2,
    // and from 0.6 the factor stays at 1.5.
    return std::clamp(vehicle->moveSpeed.Length2D() + kSpeedFactorBias, kMinSpeedFactor, kMaxSpeedFactor);
}

float CPedPopulation::GetSpawnOuterRange() {
    return CDetailSettings::GetPopulationTier().pedOuterSpawnRadius;
}

float CPedPopulation::GetRemovalRange() {
    return CDetailSettings::GetPopulationTier().pedRemovalRange;
}

float CPedPopulation::GetPedDrawRange() {
    return CDetailSettings::GetPopulationTier().pedInVehicleDrawDistance;
}

float CPedPopulation::GetPedDrawRangeWide() {
    return CDetailSettings::GetPopulationTier().pedInBoatDrawDistance;
}

bool CPedPopulation::IsModelInSetA(int model) {
    constexpr int kModels[] = {17, 18, 19, 47};
    return std::ranges::find(kModels, model) != std::end(kModels);
}

bool CPedPopulation::IsModelInSetB(int model) {
    return model == 22 || model == 23;
}
