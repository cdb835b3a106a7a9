#include "base/FrameTimer.h"
#include "gameplay/CarCranes.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/GameFixture.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Building.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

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

/// An emergency model of the collecting crane, stood where the parked car was, loaded first when it is not.
CVehicle* PlaceEmergencyCar(int model, const CMatrix& where) {
    CResourceStreamer::RequestResource(model, {ResourceFlag::KeptByGame});
    CResourceStreamer::LoadAllRequested(false);
    if (!CVehicle::CanBeBuilt(model)) {
        return nullptr;
    }
    CVehicle* vehicle = new CAutomobile(model, eVehicleCreationType::Mission);
    if (vehicle != nullptr) {
        vehicle->matrix = where;
        vehicle->SetPosition(where.position + CVector(0.0f, 0.0f, 0.5f));
        vehicle->status = EntityStatus::Abandoned;
        CWorldGrid::AddEntity(vehicle);
    }
    return vehicle;
}

/// The heading a crane turns a car to: that of its forward vector from the x axis, 0 to 2 pi.
float CraneHeading(const CVehicle& car) {
    const float heading = std::atan2(car.GetForward().y, car.GetForward().x);
    return heading < 0.0f ? heading + 2.0f * std::numbers::pi_v<float> : heading;
}

/// The angle between two headings, 0 to pi.
float HeadingGap(float a, float b) {
    const float gap = std::fmod(std::abs(a - b), 2.0f * std::numbers::pi_v<float>);
    return std::min(gap, 2.0f * std::numbers::pi_v<float> - gap);
}

/// An activated crane takes a car parked in its box, sets it down at the drop point, and seeks again ten seconds
/// after it has come back. Asked for a heading 170 degrees from the car's own, it turns the car by 10 degrees the
/// other way, so that it faces backwards along the drop heading.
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
    const float degree = std::numbers::pi_v<float> / 180.0f;
    const float heading = CraneHeading(*car);
    const float dropHeading = std::fmod(heading + 170.0f * degree, 2.0f * std::numbers::pi_v<float>);
    CCarCranes::ActivateCrane(CraneMode::Plain, crane->GetPosition().XY(), parked.XY() - CVector2D(3.0f, 3.0f),
                              parked.XY() + CVector2D(3.0f, 3.0f), drop, dropHeading);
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
    EXPECT_NEAR(HeadingGap(CraneHeading(*car), heading), 10.0f * degree, 2.0f * degree);
    EXPECT_NEAR(HeadingGap(CraneHeading(*car), dropHeading), 180.0f * degree, 2.0f * degree);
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

/// A collecting crane tells the player once that it does not take an ordinary car, and leaves it alone. It takes
/// each emergency model, pays 1500 for it and deletes it; the model that completes the set is deleted unpaid.
TEST(Play, ACollectingCranePaysForEachEmergencyModelUntilTheSetIsComplete) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    CVehicle* car = AnyParkedCar();
    ASSERT_NE(car, nullptr);
    constexpr std::array<int, 7> kEmergencyModels = {138, 147, 148, 157, 158, 162, 163};
    ASSERT_EQ(std::ranges::count(kEmergencyModels, car->modelIndex), 0) << "the parked car is no emergency model";
    const CMatrix parked = car->matrix;
    CEntity* crane = MakeCraneNear(parked.position);
    ASSERT_NE(crane, nullptr);
    const CCarCrane& record = CCarCranes::cranes[0];
    CCarCranes::emergencyMask = 0;
    CCarCranes::ActivateCrane(CraneMode::Collecting, crane->GetPosition().XY(),
                              parked.position.XY() - CVector2D(3.0f, 3.0f),
                              parked.position.XY() + CVector2D(3.0f, 3.0f),
                              {parked.position.x + 8.0f, parked.position.y, parked.position.z}, 0.0f);
    ASSERT_TRUE(record.waitForPlayer);

    ASSERT_TRUE(game.StepUntil([&] { return car->vehicleFlags.Test(VehicleFlag::CraneRefusalShown); }, 6000));
    EXPECT_STREQ(CGarageSystem::messageKey.data(), "GA_19");
    CGarageSystem::EndMessage();
    const uint32_t shownAt = CGarageSystem::messageStart;
    game.Step(60);
    EXPECT_EQ(record.state, eCraneState::Seeking);
    EXPECT_EQ(record.car.Get(), nullptr);
    EXPECT_EQ(CGarageSystem::messageStart, shownAt) << "told once";
    CWorldGrid::RemoveEntity(car);
    delete car;

    struct Delivery {
        int model;
        uint8_t maskBefore;
        uint8_t maskAfter;
        int32_t pay;
    };
    // The police car's bit is 64; the ambulance's, 2, is the last one missing from the second set.
    const std::array<Delivery, 2> deliveries = {
        {{FixedModel::PoliceCar, 0x00, 0x40, 1500}, {FixedModel::Ambulance, 0x7D, 0x7F, 0}}};
    for (const Delivery& delivery : deliveries) {
        SCOPED_TRACE(delivery.model);
        CCarCranes::emergencyMask = delivery.maskBefore;
        CVehicle* emergency = PlaceEmergencyCar(delivery.model, parked);
        ASSERT_NE(emergency, nullptr);
        const int32_t handle = CPools::GetVehicleHandle(emergency);
        const int32_t money = GetCurrentPlayerInfo().money;
        ASSERT_TRUE(game.StepUntil([&] { return record.state == eCraneState::Lifting; }, 12000));
        EXPECT_EQ(record.car.Get(), emergency);
        ASSERT_TRUE(game.StepUntil([&] { return record.state == eCraneState::Returning; }, 9000));
        EXPECT_EQ(CCarCranes::emergencyMask, delivery.maskAfter);
        EXPECT_EQ(CCarCranes::IsEmergencySetComplete(), delivery.maskAfter == 0x7F);
        EXPECT_EQ(GetCurrentPlayerInfo().money, money + delivery.pay);
        EXPECT_EQ(CPools::GetVehicleFromHandle(handle), nullptr) << "deleted";
        EXPECT_EQ(record.car.Get(), nullptr);
        ASSERT_TRUE(game.StepUntil([&] { return record.state == eCraneState::Seeking; }, 9000));
    }
}

} // namespace
