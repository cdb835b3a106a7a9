/*
 * Checks the heading commands for vehicles and peds, on foot and inside a car. Scripts work in
 * degrees while a ped stores radians, both anticlockwise from north. The tests create their
 * entities by script and then find them in the pools through the handles left in the script's
 * globals.
 */
#include "peds/Ped.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class HeadingCommandsTest : public test::CarFixture {
protected:
    void Run(const std::string& source) {
        script.Start("const CAR " + std::to_string(kSaloon) + "\n const MAN " +
                     std::to_string(FixedModel::DefaultCivilian) + "\n global ped car heading \n" + source);
        script.Step();
    }

    // Looks the car up by handle on each call, so it follows whatever the last script left in
    // `car`.
    CVehicle* Car() const { return CPools::GetVehicleFromHandle(script.Int("car")); }
    CPed* Ped() const { return CPools::GetPedFromHandle(script.Int("ped")); }

    test::ScriptRunner script{bundle};
};

TEST_F(HeadingCommandsTest, HeadingsAreDegreesAnticlockwiseFromNorth) {
    const std::pair<CVector, float> cases[] = {
        {{0.0f, 1.0f, 0.0f}, 0.0f},   {{-1.0f, 0.0f, 0.0f}, 90.0f}, {{0.0f, -1.0f, 0.0f}, 180.0f},
        {{1.0f, 0.0f, 0.0f}, 270.0f}, {{0.0f, 0.0f, 1.0f}, 0.0f}, // pointing straight up has no heading
    };
    Run("CreateVehicle CAR 10 0 0 car");
    // The car is made once; later scripts receive its handle through this line instead of creating
    // another.
    const std::string car = "SetVar car " + std::to_string(script.Int("car")) + "\n";
    for (const auto& [forward, degrees] : cases) {
        Car()->matrix.forward = forward;
        Run(car + "GetVehicleHeading car heading");
        EXPECT_NEAR(script.Float("heading"), degrees, 1e-3f) << forward.x << " " << forward.y;
    }
}

TEST_F(HeadingCommandsTest, APedTurnsToFaceAPointOnlyOnFoot) {
    const std::pair<std::string, float> cases[] = {
        {"10 30 0", 0.0f},        // north
        {"0 20 5", 0.5f * kPi},   // west; the height plays no part
        {"10 0 0", kPi},          // south
        {"25 20 0", 1.5f * kPi},  // east
        {"20 30 0", 1.75f * kPi}, // north-east
    };
    for (const auto& [point, heading] : cases) {
        Run("CreatePed 4 MAN 10 20 0 ped \n TurnPedToFacePoint ped " + point);
        ASSERT_NE(Ped(), nullptr);
        EXPECT_NEAR(Ped()->heading, heading, 1e-4f) << point;
        // The target heading must change too, as a ped has a current heading and one that it is
        // turning towards.
        EXPECT_NEAR(Ped()->targetHeading, heading, 1e-4f) << point;
        // With headings anticlockwise from north, forward is (-sin, cos): half pi gives (-1, 0),
        // which is west.
        EXPECT_NEAR(Ped()->GetForward().x, -std::sin(heading), 1e-4f) << point;
        EXPECT_NEAR(Ped()->GetForward().y, std::cos(heading), 1e-4f) << point;
    }

    Run(R"(
        CreateVehicle CAR 10 0 0 car
        CreatePedInsideVehicle car 4 MAN ped
        SetPedHeading ped 90
        TurnPedToFacePoint ped 50 0 0
        GetPedHeading ped heading)");
    // Inside a car neither the set heading of 90 nor the turn reaches the ped, and the read
    // answers with the heading of the car, which faces north.
    EXPECT_EQ(Ped()->heading, 0.0f);
    EXPECT_NEAR(script.Float("heading"), 0.0f, 1e-3f); // the car's
}

TEST_F(HeadingCommandsTest, SetHeadingsComeBackAsTheyWereGiven) {
    Run(R"(
        CreatePed 4 MAN 10 20 0 ped
        SetPedHeading ped 135
        GetPedHeading ped heading)");
    EXPECT_NEAR(script.Float("heading"), 135.0f, 1e-3f);
    // 135 degrees are 0.75 pi radians.
    EXPECT_NEAR(Ped()->heading, 0.75f * kPi, 1e-5f);
    // Turning the ped must leave its position alone.
    EXPECT_EQ(Ped()->GetPosition().x, 10.0f);
}

} // namespace
