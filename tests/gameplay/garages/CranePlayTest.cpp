#include "base/FrameTimer.h"
#include "gameplay/CarCranes.h"
#include "streaming/ModelIndices.h"
#include "support/GameFixture.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"
#include "world/Building.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <array>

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

/// A building of the town near the point, made to serve as a crane.
CEntity* MakeCraneNear(const CVector& point) {
    std::array<CEntity*, 16> found{};
    const int count = CWorldGrid::CollectEntitiesNearPoint(point, 60.0f, {.buildings = true}, found);
    for (int i = 0; i < count; ++i) {
        CEntity* building = found[static_cast<size_t>(i)];
        if (building->modelIndex >= 0) {
            CModelIndices::Set(ModelEntry::CrusherCrane, building->modelIndex);
            CCarCranes::numCranes = 0;
            CCarCranes::AddCrane(*building);
            return building;
        }
    }
    return nullptr;
}

/// An activated crane takes a car parked in its box, sets it down at the drop point, and seeks again ten seconds
/// after it has come back.
TEST(Play, AnActivatedCraneCarriesAParkedCarToTheDropPoint) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CVehicle* car = AnyParkedCar();
    ASSERT_NE(car, nullptr);
    const CVector parked = car->GetPosition();
    CEntity* crane = MakeCraneNear(parked);
    ASSERT_NE(crane, nullptr);
    ASSERT_EQ(CCarCranes::numCranes, 1);
    const CCarCrane& record = CCarCranes::cranes[0];
    const CVector drop(parked.x + 8.0f, parked.y, parked.z);
    CCarCranes::ActivateCrane(CraneMode::Plain, crane->GetPosition().XY(), parked.XY() - CVector2D(3.0f, 3.0f),
                              parked.XY() + CVector2D(3.0f, 3.0f), drop, 0.0f);
    ASSERT_EQ(record.activity, 1);

    ASSERT_TRUE(game.StepUntil([&] { return record.state == eCraneState::Lifting; }, 6000));
    EXPECT_EQ(record.car.Get(), car);
    EXPECT_FALSE(car->IsCollidable());
    EXPECT_TRUE(CCarCranes::IsVehicleHeld(*car));
    ASSERT_TRUE(game.StepUntil([&] { return record.state == eCraneState::Returning; }, 9000));
    EXPECT_TRUE(car->IsCollidable());
    EXPECT_EQ(record.car.Get(), nullptr);
    EXPECT_EQ(record.delivered, 1);
    EXPECT_NEAR(car->GetPosition().x, drop.x, 1.5f);
    EXPECT_NEAR(car->GetPosition().y, drop.y, 1.5f);
    ASSERT_TRUE(game.StepUntil([&] { return record.state == eCraneState::Seeking; }, 9000));
    // Stamped in the update of the frame that has just ended, before the clock moved on.
    EXPECT_EQ(record.nextSearch, CFrameTimer::previousGameTime + 10000u);
}

/// A deactivated crane lets go of the car it lifts, which keeps its collisions and so stays on the ground, and goes on
/// seeking as before.
TEST(Play, ADeactivatedCraneDropsItsCarSafelyAndKeepsSeeking) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CVehicle* car = AnyParkedCar();
    ASSERT_NE(car, nullptr);
    const CVector parked = car->GetPosition();
    CEntity* crane = MakeCraneNear(parked);
    ASSERT_NE(crane, nullptr);
    const CCarCrane& record = CCarCranes::cranes[0];
    CCarCranes::ActivateCrane(CraneMode::Plain, crane->GetPosition().XY(), parked.XY() - CVector2D(3.0f, 3.0f),
                              parked.XY() + CVector2D(3.0f, 3.0f), {parked.x + 8.0f, parked.y, parked.z}, 0.0f);
    ASSERT_TRUE(game.StepUntil([&] { return record.state == eCraneState::Lifting; }, 6000));
    ASSERT_FALSE(car->IsCollidable());

    CCarCranes::DeactivateCrane(crane->GetPosition().XY());
    EXPECT_EQ(record.activity, 2);
    EXPECT_EQ(record.state, eCraneState::Seeking);
    EXPECT_TRUE(car->IsCollidable());
    game.Step(30);
    EXPECT_GT(car->GetPosition().z, parked.z - 1.0f) << "the dropped car stands on the ground";
    EXPECT_TRUE(game.StepUntil([&] { return record.delivered == 1; }, 9000)) << "the crane goes on working";
}

} // namespace
