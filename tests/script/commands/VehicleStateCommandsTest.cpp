/*
 * Exercises commands that read or change a vehicle's tyres, target heading and switches, with a
 * car and a bike side by side because the same number can mean different wheels on each. Both
 * vehicles are made once per test, and their handles are set again in each script that Run starts.
 * State therefore builds up on the vehicles from one Run to the next, while the script globals
 * begin anew.
 */
#include "base/MathUtil.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <string>

namespace {

class VehicleStateCommandsTest : public test::CarFixture {
protected:
    // The bike already exists here, since member initialisers run before the constructor's body.
    VehicleStateCommandsTest() { bike->handling = &handling; }

    /// Runs the lines with `car` and `bike` set, then sets `held` to 1 when the last test held.
    bool Run(const std::string& lines) {
        // The return value has a meaning when the lines end in a condition. Tests that merely
        // issue commands ignore it and look at the vehicles.
        script.Start("global car bike held \n SetVar car " + std::to_string(CPools::GetVehicleHandle(car)) +
                     "\n SetVar bike " + std::to_string(CPools::GetVehicleHandle(bike)) + "\n" + lines +
                     "\n GotoIfFalse end \n SetVar held 1 \n end:");
        script.Step();
        return script.Int("held") == 1;
    }

    // The base fixture is complete before these initialisers run, which is why AddCar can be
    // called here.
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {5.0f, 6.0f, 0.0f});
    CBike* bike = new CBike(FixedModel::FirstBike, eVehicleCreationType::Mission);
    test::ScriptRunner script{bundle};
};

TEST_F(VehicleStateCommandsTest, TyresAreTheFourWheelsOfACarAndTheTwoEndsOfABike) {
    car->damageState.SetWheelStatus(CarWheel::RearLeft, eWheelStatus::Burst);
    bike->tyreStatus[BikeWheel::Rear] = eWheelStatus::Burst;
    // Number 4 asks about any tyre, so one burst tyre makes it true. On the bike, 0 and 2 mean the
    // front wheel and 1 and 3 the rear one. Numbers outside 0 to 4, and the handle -1, give false.
    const std::pair<std::string, bool> cases[] = {
        {"IsTyreBurst car 1", true},  {"IsTyreBurst car 0", false},  {"IsTyreBurst car 4", true},
        {"IsTyreBurst car 5", false}, {"IsTyreBurst car -1", false}, {"IsTyreBurst bike 3", true},
        {"IsTyreBurst bike 1", true}, {"IsTyreBurst bike 2", false}, {"IsTyreBurst bike 0", false},
        {"IsTyreBurst bike 4", true}, {"IsTyreBurst -1 4", false},
    };
    for (const auto& [line, holds] : cases) {
        EXPECT_EQ(Run(line), holds) << line;
    }
}

TEST_F(VehicleStateCommandsTest, BurstingATyreOfABikeFoldsTheCarNumbersOntoItsWheels) {
    // Number 2 is the car's front right wheel and folds onto the bike's front wheel. Number 9
    // names no wheel, so the car's other three must stay intact.
    Run("BurstVehicleTyre bike 2 \n BurstVehicleTyre car 2 \n BurstVehicleTyre car 9");
    EXPECT_EQ(bike->tyreStatus[BikeWheel::Front], eWheelStatus::Burst);
    EXPECT_EQ(bike->tyreStatus[BikeWheel::Rear], eWheelStatus::Intact);
    EXPECT_EQ(car->damageState.GetWheelStatus(CarWheel::FrontRight), eWheelStatus::Burst);
    for (const int wheel : {CarWheel::FrontLeft, CarWheel::RearLeft, CarWheel::RearRight}) {
        EXPECT_EQ(car->damageState.GetWheelStatus(wheel), eWheelStatus::Intact) << wheel;
    }
    Run("BurstVehicleTyre bike 3");
    EXPECT_EQ(bike->tyreStatus[BikeWheel::Rear], eWheelStatus::Burst);
}

TEST_F(VehicleStateCommandsTest, ATyreMayAlsoBeNamedByItsCollisionPiece) {
    // Here 16 stands for the car's rear right wheel and 15 for the bike's rear wheel; the checks
    // below also make sure that no other wheel bursts with them.
    Run("BurstVehicleTyre car 16 \n BurstVehicleTyre bike 15");
    EXPECT_EQ(car->damageState.GetWheelStatus(CarWheel::RearRight), eWheelStatus::Burst);
    for (const int wheel : {CarWheel::FrontLeft, CarWheel::RearLeft, CarWheel::FrontRight}) {
        EXPECT_EQ(car->damageState.GetWheelStatus(wheel), eWheelStatus::Intact) << wheel;
    }
    EXPECT_EQ(bike->tyreStatus[BikeWheel::Rear], eWheelStatus::Burst);
    EXPECT_EQ(bike->tyreStatus[BikeWheel::Front], eWheelStatus::Intact);
}

TEST_F(VehicleStateCommandsTest, ATargetHeadingIsTurnedFromTheScriptsNorthIntoOneTurn) {
    // The expected heading is the script's angle less 90 degrees, brought into one turn: 180 gives
    // 90 degrees, and 0 gives -90, which becomes 270. A full turn is not folded to zero: 450 - 90
    // = 360 stays at two pi.
    const std::pair<const char*, float> cases[] = {
        {"90", 0.0f}, {"450", kTwoPi}, {"-90", kPi}, {"180", kPi / 2.0f}, {"0", 1.5f * kPi}};
    for (const auto& [degrees, radians] : cases) {
        Run(std::string("SetVehicleTargetHeading car ") + degrees);
        EXPECT_NEAR(car->targetHeading, radians, 1e-5f) << degrees;
    }
    Run("ClearVehicleTargetHeading car");
    EXPECT_EQ(car->targetHeading, CAutomobile::kNoTargetHeading);
}

TEST_F(VehicleStateCommandsTest, CarSwitchesLeaveOtherKindsAlone) {
    // The bike's line stands between two car lines, so the last one also shows that the script
    // carries on after a vehicle of the wrong kind.
    Run("SetVehicleUpsideDownProof car 1 \n SetVehicleUpsideDownProof bike 1 \n SetVehicleCrushesVehicles car 0");
    EXPECT_TRUE(car->autoFlags.Test(AutoFlag::UpsideDownProof));
    EXPECT_FALSE(car->autoFlags.Test(AutoFlag::CrushesVehicles));
    Run("SetVehicleTraction car 0.5 \n SetVehicleTraction bike 0.25");
    // Exact comparison works because 0.5 and 0.25 have exact binary forms. Unlike the switches
    // above, traction applies to both kinds of vehicle.
    EXPECT_EQ(car->tractionScale, 0.5f);
    EXPECT_EQ(bike->tractionScale, 0.25f);
}

} // namespace
