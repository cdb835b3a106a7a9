/*
 * Sets the angles of a vehicle and an object by script, then checks what the matching get command
 * returns and how the vehicle's matrix is turned. The test makes the car itself and hands its
 * handle to the script in Run, while each script makes a crate of its own.
 */
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using test::IsNear;

class AngleCommandsTest : public test::CarFixture {
protected:
    void Run(const std::string& source) {
        script.Start("global car thing roll pitch heading \n SetVar car " +
                     std::to_string(CPools::GetVehicleHandle(car)) + "\n CreateObject %crate 0 0 0 thing \n" + source);
        script.Step();
    }

    const int crate = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 1}), "crate");
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {5.0f, 6.0f, 0.0f});
    test::ScriptRunner script{bundle};
};

TEST_F(AngleCommandsTest, AnglesThatAreSetAreReadBackWithinAFullTurn) {
    struct Case {
        const char* entity;
        CVector set;  // roll, pitch, heading
        CVector read; // the same direction, as 0 to 360
    };
    // Negative angles come back with 360 added, -30 as 330, and 400 comes back as 40. Pitch stays
    // within 90 either way, because beyond that another roll and heading describe the same
    // direction.
    const Case cases[] = {
        {"Vehicle", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"Vehicle", {30.0f, 20.0f, 250.0f}, {30.0f, 20.0f, 250.0f}},
        {"Vehicle", {-30.0f, -20.0f, -90.0f}, {330.0f, 340.0f, 270.0f}},
        {"Vehicle", {10.0f, 45.0f, 400.0f}, {10.0f, 45.0f, 40.0f}},
        {"Object", {120.0f, 60.0f, 181.0f}, {120.0f, 60.0f, 181.0f}},
    };
    for (const Case& c : cases) {
        const std::string target = std::string(c.entity) == "Vehicle" ? "car" : "thing";
        Run("Set" + std::string(c.entity) + "Angles " + target + " " + std::to_string(c.set.x) + " " +
            std::to_string(c.set.y) + " " + std::to_string(c.set.z) + "\n Get" + c.entity + "Angles " + target +
            " roll pitch heading");
        EXPECT_THAT(CVector(script.Float("roll"), script.Float("pitch"), script.Float("heading")),
                    IsNear(c.read, 1e-3f))
            << c.entity << " " << c.set.x << " " << c.set.y << " " << c.set.z;
    }
}

TEST_F(AngleCommandsTest, HeadingTurnsAboutZAndRollAboutForwardWithoutMovingTheVehicle) {
    // Kept from before the first command, so that the last check covers both turns.
    const CVector position = car->GetPosition();
    Run("SetVehicleAngles car 0 0 90");
    EXPECT_THAT(car->matrix.right, IsNear({0.0f, 1.0f, 0.0f}));
    EXPECT_THAT(car->matrix.forward, IsNear({-1.0f, 0.0f, 0.0f}));
    EXPECT_THAT(car->matrix.up, IsNear({0.0f, 0.0f, 1.0f}));

    // Rolled right side down: the right row points to the ground and up points along +x.
    Run("SetVehicleAngles car 90 0 0");
    EXPECT_THAT(car->matrix.right, IsNear({0.0f, 0.0f, -1.0f}));
    // Forward is +y again: the angles are absolute, so the heading of 90 from the first command
    // does not add up with this roll.
    EXPECT_THAT(car->matrix.forward, IsNear({0.0f, 1.0f, 0.0f}));
    EXPECT_THAT(car->matrix.up, IsNear({1.0f, 0.0f, 0.0f}));
    EXPECT_THAT(car->GetPosition(), IsNear(position));
}

} // namespace
