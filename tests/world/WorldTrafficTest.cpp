/*
 * Checks the world's rules for vehicles and peds: shots at tyres, the list of sounding vehicles,
 * clean-up below the map and around a point, remote bombs, and cars held back from an area.
 * StillCar supplies just enough of a wheeled vehicle to be placed and hit. Most tests put entities
 * on both sides of a limit, make one call on the world, and read the outcome from the entities or
 * from watched pointers that turn null when their target is destroyed.
 */
#include "base/FrameTimer.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/TestWorld.h"
#include "vehicles/WheeledVehicle.h"

#include <gtest/gtest.h>

namespace {

using sample::CollisionShape;

/// A car that is only a record, with one tyre that lies inside its body.
struct StillCar : CWheeledVehicle {
    explicit StillCar(eVehicleCreationType creation) : CWheeledVehicle(eVehicleType::Car, creation) {}

    void Fix() override {}
    // The tyre spans 0.1 to 0.7 on the car's x axis, wholly inside the body's radius of 1, so a
    // plain nearest hit would never report it. Piece 14 tells it apart from the body, which
    // reports 0.
    bool BuildWheelCollisionModel(CCollisionModel& model) override {
        model.boundingBox = {{-3, -3, -3}, {3, 3, 3}};
        model.spheres.Allocate(1);
        model.spheres[0].Set({0.4f, 0, 0}, 0.3f, SurfaceKind::Rubber, 14);
        return true;
    }
};

class WorldTraffic : public testing::Test {
protected:
    StillCar* AddCar(const CVector& position, eVehicleCreationType creation = eVehicleCreationType::Random) {
        return world.Place(new StillCar(creation), body, position);
    }
    CPed* AddPed(const CVector& position) { return world.Place(new CPed(ePedType::CivMale), body, position); }

    test::TestWorld world;
    const int body = world.AddModel(CollisionShape().AddSphere({}, 1, SurfaceKind::VehicleBody));
};

} // namespace

TEST_F(WorldTraffic, AShotFromTheSideReachesATyreThroughTheBody) {
    AddCar({10, 10, 0});
    const auto pieceHit = [](const CVector& from, bool wheels) {
        // The option holds until the lambda returns, so one shot does not affect the next.
        const CLineOptionsScope options({.hitVehicleWheels = wheels});
        CCollisionContact contact;
        CEntity* hit = nullptr;
        EXPECT_TRUE(CWorldGrid::FindFirstHitOnLine(from, {10.4f, 10, 0}, contact, hit, {.vehicles = true}));
        return contact.pieceB;
    };
    // Along x the body's surface at 11 comes before the tyre's at 10.7, and still the tyre is
    // reported. Without the option, or along y, the body wins.
    EXPECT_EQ(pieceHit({20, 10, 0}, true), 14);
    EXPECT_EQ(pieceHit({20, 10, 0}, false), 0);
    EXPECT_EQ(pieceHit({10.4f, 20, 0}, true), 0) << "from the front";
}

TEST_F(WorldTraffic, TheFirstTwentySoundingVehiclesAreSortedByDistance) {
    // The moving list runs from the newest entity, so the five nearest cars come too late.
    std::vector<CVehicle*> cars;
    for (int i = 0; i < 25; ++i) {
        cars.push_back(AddCar({static_cast<float>(i + 1) * 3, 0, 0}));
        cars.back()->sirenOn = true;
    }
    // An alarm that is merely armed makes no sound. This car is the newest and the nearest, so
    // counting it would put it first and push cars[5] off the list.
    AddCar({1, 0, 0})->alarmTimer = CVehicle::kAlarmArmed;
    CWorldGrid::BuildSoundingVehicleList();
    EXPECT_EQ(CWorldGrid::GetSoundingVehicle(0), nullptr) << "there is no player yet";

    GetCurrentPlayerInfo().ped = new CPlayerPed;
    CWorldGrid::BuildSoundingVehicleList();
    for (int i = 0; i < 20; ++i) {
        // The list fills with cars[24] down to cars[5] and is only then sorted by distance, so the
        // nearest it holds is cars[5] at x 18.
        EXPECT_EQ(CWorldGrid::GetSoundingVehicle(i), cars[5 + i]);
    }
    EXPECT_EQ(CWorldGrid::GetSoundingVehicle(20), nullptr);
    CWorldGrid::DestroyEntity(cars[5]);
    // The emptied place stays empty until the next build, and cars[6] does not move up.
    EXPECT_EQ(CWorldGrid::GetSoundingVehicle(0), nullptr);
}

TEST_F(WorldTraffic, WhatFallsOutOfTheWorldGoesUnlessSomebodyKeepsIt) {
    // The limit lies between 99 and 101 below zero. Past it random traffic is destroyed, while a
    // mission car is kept.
    const WatchedPtr<CEntity> traffic = AddCar({0, 0, -101});
    const WatchedPtr<CEntity> shallow = AddCar({0, 0, -99});
    const WatchedPtr<CEntity> mission = AddCar({0, 0, -101}, eVehicleCreationType::Mission);
    const WatchedPtr<CEntity> passerBy = AddPed({0, 0, -150});
    CWorldGrid::RescueFallenVehicles();
    CWorldGrid::RescueFallenPeds();
    EXPECT_EQ(traffic.Get(), nullptr);
    EXPECT_EQ(passerBy.Get(), nullptr);
    EXPECT_NE(shallow.Get(), nullptr);
    EXPECT_NE(mission.Get(), nullptr);
}

TEST_F(WorldTraffic, ClearingAnAreaTakesPassersByAtAnyHeight) {
    // Only the horizontal distance counts, so 9.9 is inside in spite of the height of 50. A
    // distance of exactly 10 is outside.
    const WatchedPtr<CPed> above = AddPed({9.9f, 0, 50});
    const WatchedPtr<CPed> onTheRim = AddPed({10, 0, 0});
    const WatchedPtr<CPed> actor = AddPed({1, 0, 0});
    actor->createdBy = ePedCreationType::Mission;
    CWorldGrid::ClearArea({}, 10, false);
    EXPECT_EQ(above.Get(), nullptr);
    EXPECT_NE(onTheRim.Get(), nullptr);
    EXPECT_NE(actor.Get(), nullptr);
}

TEST_F(WorldTraffic, ADetonatorLightsOnlyItsOwnersBombsAndNeverLengthensAFuse) {
    CPed* owner = AddPed({});
    // Each case gives the planter and the fuse before and after. An unlit fuse, or one longer than
    // 500, becomes 500. One of 200 is left alone, and so is the bomb of another ped.
    const std::tuple<CPed*, uint16_t, uint16_t> cases[] = {
        {owner, 0, 500}, {owner, 7000, 500}, {owner, 200, 200}, {AddPed({}), 0, 0}};
    for (const auto& [plantedBy, before, after] : cases) {
        StillCar* car = AddCar({});
        car->bombType = eBombType::Remote;
        car->bombOwner = plantedBy;
        car->bombTimer = before;
        CWorldGrid::TriggerRemoteCarBombs(owner);
        EXPECT_EQ(car->bombTimer, after);
        // The culprit is recorded only where the call changed the fuse.
        EXPECT_EQ(car->bombCulprit.Get(), before != after ? owner : nullptr);
    }
}

TEST_F(WorldTraffic, PursuersWaitOutsideAClosingGarage) {
    // Each car heads up and to the right at the same speed, so a component that is missing
    // afterwards was removed by the call.
    const auto addPursuer = [&](const CVector& position) {
        StillCar* car = AddCar(position);
        car->vehicleFlags.Set(VehicleFlag::Pursuer);
        car->drivingAI.mission = eDrivingMission::RamPlayerDirect;
        car->moveSpeed = {1, 1, 0};
        return car;
    };
    const StillCar* atTheDoor = addPursuer({-0.5f, 7, 0});
    // In line with the centre, so its sideways speed leads nowhere near it; below, so it may not climb.
    const StillCar* belowTheMiddle = addPursuer({5, -0.5f, 0});
    // Within a radius of both edges, yet 1.13 from the corner itself.
    const StillCar* offTheCorner = addPursuer({-0.8f, -0.8f, 0});
    const StillCar* nearby = addPursuer({-15, 7, 0});
    const StillCar* distant = addPursuer({-21, 7, 0});
    CWorldGrid::KeepTrafficOutOfArea(0, 0, 10, 10);

    // The car touches the left edge and its x speed leads towards the centre, so that part is
    // dropped. At y 7 it is already past the middle, so its y speed leads away and stays.
    EXPECT_EQ(atTheDoor->moveSpeed, CVector(0, 1, 0));
    EXPECT_EQ(belowTheMiddle->moveSpeed, CVector(1, 0, 0));
    EXPECT_EQ(offTheCorner->moveSpeed, CVector(1, 1, 0));
    EXPECT_EQ(offTheCorner->drivingAI.tempAction, eTempAction::Wait);
    // At 15 units from the edge a pursuer is told to wait for 2000 but keeps its speed, and at 21
    // it is left alone.
    EXPECT_EQ(nearby->moveSpeed, CVector(1, 1, 0));
    EXPECT_EQ(nearby->drivingAI.tempAction, eTempAction::Wait);
    EXPECT_EQ(nearby->drivingAI.tempActionEndTime, CFrameTimer::gameTime + 2000);
    EXPECT_EQ(distant->drivingAI.tempAction, eTempAction::None);
}
