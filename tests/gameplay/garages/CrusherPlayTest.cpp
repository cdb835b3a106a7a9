/*
 * Sets up a crusher round a car already parked in a new game and steps the game through one cycle:
 * Open, CrusherHolding, CrusherResting and Open again. The car is gone by the time the money is
 * checked, so its handle, its expected reward and the player's money are all taken before the
 * first wait.
 */
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "support/GameFixture.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

CVehicle* AnyParkedCar() {
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->IsCar() && !vehicle->handling->Has(HandlingFlag::Heli) &&
            vehicle->creationType == eVehicleCreationType::Mission) {
            return vehicle;
        }
    }
    return nullptr;
}

/// A crusher set up round a parked car catches it, holds it for three seconds, brings its arm down and pays by the
/// car's health and worth: 25 for a worthless car, up to 125.
TEST(Play, ACrusherCrushesACarLeftInItAndPaysForIt) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CVehicle* car = AnyParkedCar();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->handling, nullptr);
    const CVector at = car->GetPosition();
    // The ground plan is 8 by 8 units with the car at its centre, from 1.5 below its position to 4
    // above it.
    const int32_t index = CGarageSystem::AddGarage({at.x - 4.0f, at.y - 4.0f, at.z - 1.5f}, at.x + 4.0f, at.y - 4.0f,
                                                   at.x - 4.0f, at.y + 4.0f, at.z + 4.0f, eGarageType::CrusherOriented);
    ASSERT_GE(index, 0);
    const CGarage& crusher = *CGarageSystem::Get(index);
    EXPECT_EQ(crusher.state, eGarageState::Open);
    const int32_t handle = CPools::GetVehicleHandle(car);
    const auto worth = static_cast<float>(static_cast<uint32_t>(car->handling->value));
    // Health 1000 and worth 20000 give 40 + 25 = 65; from a worth of 50000 the cap of 125 holds.
    // The cast drops any fraction.
    const int32_t reward = static_cast<int32_t>(std::min(car->health * worth / 500000.0f + 25.0f, 125.0f));
    const int32_t money = GetCurrentPlayerInfo().money;

    ASSERT_TRUE(game.StepUntil([&] { return crusher.state == eGarageState::CrusherHolding; }, 30));
    EXPECT_EQ(crusher.targetCar.Get(), car);
    ASSERT_TRUE(game.StepUntil([&] { return crusher.state == eGarageState::CrusherResting; }, 900));
    EXPECT_TRUE(CGarageSystem::IsCrushedCar(handle));
    // The lookup goes by handle because the car pointer must not be followed once the car is
    // crushed.
    EXPECT_EQ(CPools::GetVehicleFromHandle(handle), nullptr);
    EXPECT_GE(reward, 25);
    EXPECT_LE(reward, 125);
    EXPECT_EQ(GetCurrentPlayerInfo().money, money + reward);
    ASSERT_TRUE(game.StepUntil([&] { return crusher.state == eGarageState::Open; }, 900));
    EXPECT_FLOAT_EQ(crusher.doorPosition, CGarage::kHalfPi);
}

} // namespace
