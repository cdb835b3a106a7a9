/*
 * Runs a new game and regularly recounts the vehicle pool by creation type, to compare it with the
 * traffic manager's own counters.
 */
#include "support/GameFixture.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Play, TrafficFillsTheStreetsAndItsCountersMatchThePool) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    // 3,600 frames, checked every 300, make 12 rounds.
    constexpr int kTwoMinutes = 30 * 120;
    int mostCars = 0;
    for (int frame = 0; frame < kTwoMinutes; frame += 300) {
        game.Step(300);
        // The peak is kept because the streets may be empty at some samples; one with a car is
        // enough.
        mostCars = std::max(mostCars, CTrafficManager::numRandomCars);
        int random = 0;
        int parked = 0;
        for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
            random += vehicle->creationType == eVehicleCreationType::Random ? 1 : 0;
            parked += vehicle->creationType == eVehicleCreationType::Parked ? 1 : 0;
            const CVector& at = vehicle->GetPosition();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << frame;
        }
        ASSERT_EQ(CTrafficManager::numRandomCars, random) << frame;
        ASSERT_EQ(CTrafficManager::numParkedCars, parked) << frame;
    }
    EXPECT_GT(mostCars, 0);
}

} // namespace
