#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

void TakeAwayPoliceCars() {
    std::vector<CVehicle*> police;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->creationType == eVehicleCreationType::Random && vehicle->vehicleFlags.Test(VehicleFlag::Pursuer)) {
            police.push_back(vehicle);
        }
    }
    for (CVehicle* vehicle : police) {
        CWorldGrid::RemoveEntity(vehicle);
        delete vehicle;
    }
}

/// Officers on foot who chase the player fill the wanted level's list of pursuers, and while it is full no police car
/// is sent either.
void TakeAwayPursuersOnFoot() {
    CPlayerPed* player = GetCurrentPlayerPed();
    std::vector<CCopPed*> onFoot;
    for (const WatchedPtr<CCopPed>& cop : player->wanted.pursuingCops) {
        if (cop && !cop->inVehicle) {
            onFoot.push_back(cop.Get());
        }
    }
    for (CCopPed* cop : onFoot) {
        CWorldGrid::RemoveEntity(cop);
        delete cop;
    }
}

/// The traffic makes no car, police or other, while its random cars fill its budget. Around a player who stands still
/// the ordinary cars may circle the blocks near him for minutes, never far enough away to be removed; so whenever the
/// budget has no room for one more, the ordinary car farthest from him is taken away, as its removal would be.
void KeepRoomInTheTrafficBudget() {
    const float budget = static_cast<float>(GetCurrentPlayerInfo().localTrafficDensity) *
                         CTrafficManager::densityMultiplier * CTrafficManager::kBudgetFactor;
    const int room = std::min(static_cast<int>(std::ceil(budget)), CTrafficManager::GetMaxRandomCars());
    if (CTrafficManager::numRandomCars + 1 < room) {
        return;
    }
    const CVector at = GetCurrentPlayerPosition();
    CVehicle* farthest = nullptr;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        const bool ordinary = vehicle->creationType == eVehicleCreationType::Random &&
                              !vehicle->stateFlags.Test(VehicleStateFlag::CreatedAsPolice) &&
                              !vehicle->vehicleFlags.Test(VehicleFlag::Pursuer);
        if (ordinary &&
            (farthest == nullptr || Distance2D(vehicle->GetPosition(), at) > Distance2D(farthest->GetPosition(), at))) {
            farthest = vehicle;
        }
    }
    if (farthest != nullptr) {
        CWorldGrid::RemoveEntity(farthest);
        delete farthest;
    }
}

/// A wanted player on foot in the town. While each police car and each officer chasing him on foot is taken away at
/// once, so that neither the number of police cars nor that of pursuers holds them back, and the ordinary traffic
/// leaves room for them, the traffic sends them no closer than eight seconds apart, but not much less often either.
/// Afterwards the cars that come drive under full physics, and their crews get out only once they have come close.
/// He is kept alive: a death would restart him at the hospital, far from the crews that came for him.
TEST(Play, PoliceAtLevelTwoComeAtMostEveryEightSecondsAndLeaveTheirCarsNearThePlayer) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    constexpr uint32_t kLevelTwoGapMs = 8000;
    constexpr float kCrewOutRange = 10.0f;
    constexpr float kRollMargin = 1.5f; ///< A stopping car may still roll a little before the door opens.

    std::vector<uint32_t> spawns;
    uint32_t lastSpawn = CTrafficManager::lastPoliceSpawn;
    std::map<const CVehicle*, bool> driven; // Police cars that had a driver on the last frame.
    int crewsOut = 0;
    constexpr int kClearingFrames = 30 * 60;
    for (int frame = 0; frame < kClearingFrames + 30 * 90; ++frame) {
        CPlayerPed* player = GetCurrentPlayerPed();
        ASSERT_NE(player, nullptr);
        if (player->wanted.level != 2) {
            player->wanted.SetLevel(2);
        }
        player->health = player->maxHealth;
        game.Step();
        KeepRoomInTheTrafficBudget();
        if (CTrafficManager::lastPoliceSpawn != lastSpawn) {
            lastSpawn = CTrafficManager::lastPoliceSpawn;
            spawns.push_back(lastSpawn);
        }
        if (frame < kClearingFrames) {
            TakeAwayPoliceCars();
            TakeAwayPursuersOnFoot();
            continue;
        }
        std::map<const CVehicle*, bool> now;
        const CVector at = GetCurrentPlayerPosition();
        for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
            // A police car is followed from when it is made; it stops being a pursuer once its crew has left it.
            const auto before = driven.find(vehicle);
            const bool isPolice = vehicle->creationType == eVehicleCreationType::Random &&
                                  vehicle->vehicleFlags.Test(VehicleFlag::Pursuer);
            if (before == driven.end() && !isPolice) {
                continue;
            }
            const bool hasDriver = vehicle->driver != nullptr;
            now[vehicle] = hasDriver;
            if (isPolice && hasDriver && vehicle->drivingAI.mission != eDrivingMission::None) {
                EXPECT_EQ(vehicle->status, EntityStatus::Physics) << frame;
            }
            if (before != driven.end() && before->second && !hasDriver && vehicle->status != EntityStatus::Wrecked) {
                const CVector offset = vehicle->GetPosition() - at;
                EXPECT_LE(std::abs(offset.x), kCrewOutRange + kRollMargin) << frame;
                EXPECT_LE(std::abs(offset.y), kCrewOutRange + kRollMargin) << frame;
                ++crewsOut;
            }
        }
        driven = std::move(now);
    }
    ASSERT_GE(spawns.size(), 3u);
    uint32_t shortestGap = UINT32_MAX;
    for (size_t i = 1; i < spawns.size(); ++i) {
        EXPECT_GT(spawns[i] - spawns[i - 1], kLevelTwoGapMs) << i;
        shortestGap = std::min(shortestGap, spawns[i] - spawns[i - 1]);
    }
    EXPECT_LT(shortestGap, 2 * kLevelTwoGapMs) << "police are sent as soon as the wait allows";
    EXPECT_GT(crewsOut, 0);
}

} // namespace
