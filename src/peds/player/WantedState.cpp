/*
 * Turns crimes into chaos points, and chaos into a wanted level with its limits on police. A crime
 * is stored in a small list and charged either at once or by a later Update, which also lets low
 * levels fade and tidies the list of pursuers. Whatever changes `chaos` must end in UpdateLevel,
 * since the level and its limits are derived there and nowhere else. The cap is static, so it is
 * shared by all instances and outlives Init.
 */
#include "peds/player/WantedState.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "frontend/Stats.h"
#include "gameplay/Rampage.h"
#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <algorithm>

namespace {

constexpr uint32_t kResprayWindowMs = 20'000;
constexpr uint32_t kPassIntervalMs = 1000;
constexpr uint32_t kReportDelayMs = 500;
// Counted from the crime itself, not from its charge.
constexpr uint32_t kCrimeMemoryMs = 10'000;
constexpr float kWatchRadius = 18.0f; ///< Police this near keep a low level from fading.
constexpr float kRampageCrimeFactor = 0.3f;

// One row per level. `leastChaos` must rise from row to row, and `chaosWhenSet` lies 20 above it,
// so a level that was set does not fade at once. `chaosAsCap` stays below the next row's
// threshold: a cap of 2 holds chaos at 365, short of the 550 for level 3.
struct LevelRow {
    int32_t leastChaos;
    uint8_t maxCops;
    uint8_t maxCars;
    int16_t roadBlockChance;
    int32_t chaosWhenSet;
    int32_t chaosAsCap;
};

constexpr LevelRow kLevels[CWantedState::kMaxWantedLevel + 1] = {
    {0, 0, 0, 0, 0, 0},
    {50, 1, 1, 0, 70, 115},
    {180, 3, 2, 0, 200, 365},
    {550, 4, 2, 12, 570, 875},
    {1200, 6, 2, 18, 1220, 1800},
    {2400, 8, 3, 24, 2420, 3600},
    {4800, 10, 3, 30, 4820, 7200},
};

constexpr int PointsOf(CrimeType crime) {
    switch (crime) {
        using enum CrimeType;
    case HitPed:
    case RecklessDriving:
    case EndangerCop:
        return 5;
    case Disturbance:
        return 10;
    case StealVehicle:
        return 15;
    case RunOverPed:
        return 18;
    case BurnPed:
    case BurnVehicle:
        return 20;
    case RamVehicle:
        return 25;
    case ShootPed:
        return 30;
    case StabPed:
        return 35;
    case HitCop:
        return 45;
    case ShootCop:
    case RunOverCop:
    case BurnCop:
        return 80;
    case StabCop:
        return 100;
    case DestroyPoliceHeli:
        return 400;
    case DestroyPlane:
        return 500;
    // ShotsFired ends here. It adds no points, yet ChargeCrime still reports it and restores the
    // chaos floor.
    default:
        return 0;
    }
}

uint32_t Since(uint32_t time) {
    // Unsigned subtraction gives the right span even when the clock has wrapped round.
    return CFrameTimer::gameTime - time;
}

void ReportAndForgetCrimes(CWantedState& wanted) {
    for (CCrimeEvent& crime : wanted.crimes) {
        if (crime.type == CrimeType::None) {
            continue;
        }
        // Charging comes before forgetting, so a crime that is already too old when first looked
        // at still costs its points.
        if (Since(crime.time) > kReportDelayMs && !crime.reported) {
            wanted.ChargeCrime(crime.type, crime.position);
            crime.reported = true;
        }
        if (Since(crime.time) > kCrimeMemoryMs) {
            crime.type = CrimeType::None;
        }
    }
}

void CompactPursuers(CWantedState& wanted) {
    wanted.copsInPursuit = 0;
    for (WatchedPtr<CCopPed>& entry : wanted.pursuingCops) {
        if (CCopPed* cop = entry) {
            // Cleared before the write, because both may be the same entry: the first officer
            // moves from 0 to 0 and would otherwise be erased. A list of A, null, B becomes A, B
            // with a count of 2.
            entry = nullptr;
            wanted.pursuingCops[wanted.copsInPursuit++] = cop;
        }
    }
}

// The vehicle the player is in does not count, so a police car he drives cannot keep his own level
// up.
bool IsPoliceOnDuty(const CVehicle& vehicle) {
    using namespace FixedModel;
    return (vehicle.vehicleFlags.Test(VehicleFlag::Pursuer) ||
            IsAnyOf(vehicle.modelIndex, PoliceCar, TacticalVan, PoliceBoat, PoliceHeli)) &&
           &vehicle != GetCurrentPlayerVehicle() &&
           !IsAnyOf(vehicle.status, EntityStatus::Abandoned, EntityStatus::Wrecked);
}

} // namespace

void CWantedState::Init() {
    *this = {};
}

void CWantedState::Reset() {
    // Has to run before Init, which empties the list and would leave the officers marked as
    // pursuing him.
    ReleaseCops();
    Init();
}

void CWantedState::ReleaseCops() {
    for (WatchedPtr<CCopPed>& cop : pursuingCops) {
        if (cop) {
            cop->inPursuit = false;
            cop->objective.current = ePedObjective::None;
            cop->objective.previous = ePedObjective::None;
            cop->storedState = ePedState::None;
            if (!cop->IsDyingOrDead()) {
                cop->StartWandering(Random_Scaled(8));
            }
            cop = nullptr;
        }
    }
    copsInPursuit = 0;
}

void CWantedState::ClearCrimes() {
    crimes = {};
}

void CWantedState::Update() {
    if (Since(floorTime) > kResprayWindowMs) {
        chaosFloor = 0;
        pendingLevel = 0;
    }
    if (Since(lastDecayTime) <= kPassIntervalMs) {
        return;
    }
    // From level 2 up nothing fades. Below it, police nearby leave `lastDecayTime` as it is, so
    // the pass repeats on each call and a point is lost as soon as they are gone. Chaos of 70
    // needs 21 such passes to reach 49 and level 0.
    if (level >= 2) {
        lastDecayTime = CFrameTimer::gameTime;
    } else if (CountPoliceNear(GetCurrentPlayerPosition(), kWatchRadius) == 0) {
        lastDecayTime = CFrameTimer::gameTime;
        chaos = std::max(chaos - 1, 0);
        UpdateLevel();
    }
    ReportAndForgetCrimes(*this);
    CompactPursuers(*this);
}

void CWantedState::UpdateLevel() {
    const int32_t oldLevel = level;
    chaos = std::min(chaos, maxChaos);
    // Tries the levels from the top down. Chaos of 600 fails 4800, 2400 and 1200, then meets 550
    // and gives level 3; level 0 always fits.
    level = kMaxWantedLevel;
    while (level > 0 && chaos < kLevels[level].leastChaos) {
        --level;
    }
    maxCopsInPursuit = kLevels[level].maxCops;
    maxPoliceCars = kLevels[level].maxCars;
    roadBlockChance = kLevels[level].roadBlockChance;
    if (level != oldLevel) {
        levelChangeTime = CFrameTimer::gameTime;
    }
    if (level >= 1) {
        gStats.wantedStarsAttained += level - oldLevel;
    } else if (oldLevel == 1) {
        ++gStats.wantedStarsEvaded;
    }
}

bool CWantedState::StoreCrime(CrimeType type, const CEntity* victim, const CVector& position, bool markReported) {
    for (CCrimeEvent& crime : crimes) {
        if (crime.type == type && crime.victim == victim) {
            // Hands back the old flag while setting the new one. The stored time is not renewed,
            // so repeating a crime does not lengthen its memory.
            return std::exchange(crime.reported, crime.reported || markReported);
        }
    }
    // With all 16 slots taken the crime is not stored: AddCrime still charges it at once, but
    // RecordCrime loses it.
    if (const auto slot = std::ranges::find(crimes, CrimeType::None, &CCrimeEvent::type); slot != crimes.end()) {
        *slot = {type, victim, CFrameTimer::gameTime, position, markReported};
    }
    return false;
}

void CWantedState::RecordCrime(CrimeType type, const CVector& position, const CEntity* victim) {
    StoreCrime(type, victim, position, false);
}

void CWantedState::AddCrime(CrimeType type, const CVector& position, const CEntity* victim) {
    // The slot stays unreported, so a crime that the police saw is charged again by the update.
    if (!StoreCrime(type, victim, position, false)) {
        ChargeCrime(type, position);
    }
}

void CWantedState::ChargeCrime(CrimeType type, const CVector& position) {
    if (const int points = PointsOf(type)) {
        float factor = crimeFactor * (CRampage::IsRunning() ? kRampageCrimeFactor : 1.0f);
        // The zone takes off a percentage, limited to 100 so that a crime cannot lower chaos.
        // During a rampage with an extra of 50, the factor falls from 0.3 to 0.15, and ShootCop
        // adds 12 points instead of 80.
        factor -= factor * static_cast<float>(std::min(CAttributeZones::GetPlayerExtra(), 100)) / 100.0f;
        chaos = SaturatingCast<int32_t>(static_cast<float>(chaos) + static_cast<float>(points) * factor);
    }
    chaos = std::max(chaos, chaosFloor);
    CSoundFrontEnd::ReportCrime(type, position);
    UpdateLevel();
}

void CWantedState::SetLevel(int newLevel) {
    // Crimes still waiting would otherwise be charged on top of the level just set.
    ClearCrimes();
    // The inner clamp keeps the index within the table, the outer one obeys the cap: asking for 5
    // under a cap of 3 gives 570 points and level 3.
    chaos = kLevels[std::clamp(newLevel, 0, std::clamp(maxLevel, 0, kMaxWantedLevel))].chaosWhenSet;
    UpdateLevel();
}

void CWantedState::SetLevelAndCap(int newLevel) {
    // The cap goes first, or the old one would still limit the new level.
    SetLevelCap(newLevel);
    SetLevel(newLevel);
}

void CWantedState::SetLevelCap(int cap) {
    // A cap out of range is ignored. A valid one lowers an existing level only at the next
    // UpdateLevel.
    if (cap >= 0 && cap <= kMaxWantedLevel) {
        maxLevel = cap;
        maxChaos = kLevels[cap].chaosAsCap;
    }
}

void CWantedState::RaiseLevelTo(int newLevel) {
    // The level owed from before the respray comes back first: with 3 pending, a request for 2
    // ends at 3.
    if (level < pendingLevel) {
        SetLevel(pendingLevel);
    }
    if (level < newLevel) {
        SetLevel(newLevel);
    }
}

int CountPoliceNear(const CVector& position, float radius) {
    const auto isNear = [&](const CEntity& entity) {
        return DistanceSquared(entity.GetPosition(), position) < Square(radius);
    };
    int count = 0;
    for (const CPed* ped : *CPools::PedPool) {
        // Relies on the police and army models having consecutive numbers from StreetCop to
        // Soldier.
        count += ped->modelIndex >= FixedModel::StreetCop && ped->modelIndex <= FixedModel::Soldier && isNear(*ped);
    }
    for (const CVehicle* vehicle : *CPools::VehiclePool) {
        count += IsPoliceOnDuty(*vehicle) && isNear(*vehicle);
    }
    return count;
}
