/*
 * Checks script commands that wreck, strip, push and search for vehicles, by running short script
 * texts and then reading the C++ objects they changed. A test builds its vehicles first, and the
 * handle of one is written into the script as a plain number under the name `car`. One step runs
 * the script, after which the test looks at the vehicle itself or at the script global `found`.
 */
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using test::IsNear;

class VehicleBodyCommandsTest : public test::CarFixture {
protected:
    void Run(const CVehicle* vehicle, const std::string& source) {
        // The script text starts afresh on each call, so the handle has to be set again before the
        // source can use `car`.
        script.Start("global car found \n SetVar car " + std::to_string(CPools::GetVehicleHandle(vehicle)) + "\n" +
                     source);
        script.Step();
    }

    CAutomobile* AddTrafficCar(const CVector& ground) {
        CAutomobile* car = AddCar(EntityStatus::Abandoned, ground);
        // The search test depends on this mark: a car left as AddCar makes it counts as the
        // mission's own and is passed over.
        car->creationType = eVehicleCreationType::Random;
        return car;
    }

    CBike* AddBike() {
        auto* bike = new CBike(FixedModel::FirstBike, eVehicleCreationType::Mission);
        // A bike built directly with `new` has not been through AddCar, so it is given the
        // fixture's handling data by hand before it enters the world.
        bike->handling = &handling;
        CWorldGrid::AddEntity(bike);
        return bike;
    }

    test::ScriptRunner script{bundle};
};

TEST_F(VehicleBodyCommandsTest, AQuietWreckIsDeadAndDarkButUnharmedAround) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {});
    car->sirenOn = true;
    car->bombTimer = 500;
    car->bombType = eBombType::Remote;
    car->SetRoofSignLight(true);
    const CPed* beside = AddPed({3.0f, 0.0f, 0.0f});
    Run(car, "WreckVehicleQuietly car");

    EXPECT_EQ(car->status, EntityStatus::Wrecked);
    EXPECT_EQ(car->health, 0.0f);
    EXPECT_TRUE(car->flags.Test(EntityFlag::Scorched));
    // The four states are joined with "or" inside one EXPECT_FALSE, so a single one left on fails
    // the check.
    EXPECT_FALSE(car->vehicleFlags.Test(VehicleFlag::EngineOn) || car->vehicleFlags.Test(VehicleFlag::LightsOn) ||
                 car->sirenOn || car->autoFlags.Test(AutoFlag::RoofSignLit));
    EXPECT_EQ(car->bombTimer, 0);
    EXPECT_EQ(car->bombType, eBombType::None);
    EXPECT_EQ(car->timeBlownUp, 0u) << "no explosion";
    EXPECT_EQ(beside->health, 100.0f);
}

TEST_F(VehicleBodyCommandsTest, ABikeIsWreckedQuietlyButKeepsWhatOnlyACarHas) {
    CBike* bike = AddBike();
    bike->vehicleFlags.Set(VehicleFlag::EngineOn);
    bike->bombTimer = 500;
    const CVector position = bike->GetPosition();
    // The boot and rotor commands are aimed at a bike on purpose: they must pass over it without
    // disturbing the wreck or its position.
    Run(bike, "WreckVehicleQuietly car \n RemoveVehicleBoot car \n SetHeliRotorFullSpeed car");
    EXPECT_EQ(bike->status, EntityStatus::Wrecked);
    EXPECT_EQ(bike->health, 0.0f);
    EXPECT_TRUE(bike->flags.Test(EntityFlag::Scorched));
    EXPECT_FALSE(bike->vehicleFlags.Test(VehicleFlag::EngineOn));
    EXPECT_EQ(bike->bombTimer, 0);
    EXPECT_EQ(bike->timeBlownUp, 0u) << "no explosion";
    EXPECT_THAT(bike->GetPosition(), IsNear(position));

    CAutomobile* car = AddCar(EntityStatus::Abandoned, {20.0f, 0.0f, 0.0f});
    Run(car, "RemoveVehicleBoot car \n SetHeliRotorFullSpeed car");
    EXPECT_EQ(car->damageState.GetDoorStatus(CarDoor::Boot), eDoorStatus::Missing);
    EXPECT_EQ(car->RotorSpeed(), 0.0f) << "not a helicopter";
}

TEST_F(VehicleBodyCommandsTest, SpeedsAreGivenPerSecondAndKeptPerStep) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {});
    Run(car, "SetVehicleMoveSpeed car 10 -5 50 \n SetVehicleTurnSpeed car 0 1 0");
    // The expected values are the script's numbers divided by 50 steps a second: 10 / 50 = 0.2, -5
    // / 50 = -0.1 and 50 / 50 = 1. The turn speed follows the same rule, 1 / 50 = 0.02.
    EXPECT_THAT(car->moveSpeed, IsNear({0.2f, -0.1f, 1.0f}));
    EXPECT_THAT(car->turnSpeed, IsNear({0.0f, 0.02f, 0.0f}));
}

TEST_F(VehicleBodyCommandsTest, TheSearchTakesALiveTrafficCarOfTheModelInTheRectangle) {
    CAutomobile* wreck = AddTrafficCar({10.0f, 10.0f, 0.0f});
    wreck->health = 0.0f;
    AddCar(EntityStatus::Abandoned, {12.0f, 10.0f, 0.0f}); // the mission's own
    AddTrafficCar({40.0f, 10.0f, 0.0f});                   // outside
    // Each of the three cars fails one condition: no health, not traffic, or outside the
    // rectangle. Model -1 accepts any model, so the -1 in `found` comes from those conditions and
    // not from the model.
    Run(wreck, "GetRandomLiveVehicleInArea 0 0 20 20 -1 found");
    EXPECT_EQ(script.Int("found"), -1);

    CAutomobile* live = AddTrafficCar({15.0f, 5.0f, 0.0f});
    // The corners are given in reverse, 20 20 before 0 0, and must still describe the same
    // rectangle.
    Run(wreck, "GetRandomLiveVehicleInArea 20 20 0 0 -1 found");
    EXPECT_EQ(script.Int("found"), CPools::GetVehicleHandle(live));
    // The live car still stands in the rectangle, so asking for a different model number is what
    // makes this search come back with -1.
    Run(wreck, "GetRandomLiveVehicleInArea 0 0 20 20 " + std::to_string(kSaloon + 1) + " found");
    EXPECT_EQ(script.Int("found"), -1);
    EXPECT_EQ(live->creationType, eVehicleCreationType::Random) << "not claimed";
}

} // namespace
