/*
 * Turns and slides a crate by script and checks both where it ends up and whether the command
 * tests true. Each run starts a new script that holds the crate's handle in `thing`, while the
 * crate keeps its heading and position, so a second run goes on from where the first one left it.
 */
#include "base/MathUtil.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

namespace {

using test::IsNear;

/// Degrees anticlockwise from north, 0 to 360.
float HeadingDegrees(const CObject& object) {
    // x is negated so that the angle grows anticlockwise: forward (-1, 0) gives atan2(1, 0), which
    // is 90 degrees. A negative angle gets a full turn added, so -10 becomes 350.
    const float degrees = std::atan2(-object.GetForward().x, object.GetForward().y) * 57.29578f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

class ObjectMotionCommandsTest : public test::CarFixture {
protected:
    /// The command's test result lands in `done`.
    void Run(const std::string& test) {
        script.Start("global thing done \n SetVar thing " + std::to_string(CPools::GetObjectHandle(crate)) +
                     "\n SetVar done 0 \n " + test + "\n GotoIfFalse finish \n SetVar done 1 \n finish:");
        script.Step();
    }

    // Must stay above `crate`, whose initialiser uses the model number; members are initialised in
    // the order of declaration.
    const int crateModel = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 1}), "crate");
    CObject* crate = test::TestWorld::Place(new CObject(crateModel, false), crateModel, {0.0f, 0.0f, 1.0f});
    test::ScriptRunner script{bundle};
};

TEST_F(ObjectMotionCommandsTest, ATurnGoesTheShorterWayAndIsTrueOnArrival) {
    struct Case {
        float from;
        const char* command;
        float heading;
        bool arrived;
    };
    const Case cases[] = {
        {10.0f, "RotateObject thing 350 5 0", 5.0f, false},   // down through 0, not up through 180
        {10.0f, "RotateObject thing 350 30 0", 350.0f, true}, // the rest of the way at once
        {350.0f, "RotateObject thing 10 5 0", 355.0f, false},
        {90.0f, "RotateObject thing 90 5 0", 90.0f, true},
    };
    for (const Case& c : cases) {
        crate->SetHeading(DegToRad(c.from));
        Run(c.command);
        EXPECT_NEAR(HeadingDegrees(*crate), c.heading, 1e-3f) << c.command << " from " << c.from;
        EXPECT_EQ(script.Int("done"), c.arrived ? 1 : 0) << c.command << " from " << c.from;
    }
}

TEST_F(ObjectMotionCommandsTest, SomebodyInTheWayHoldsTheObjectButTheTestIsTrue) {
    crate->SetHeading(0.0f);
    // Clear of the crate as it stands, but in the way of its corner when it turns.
    AddPed({1.5f, 0.0f, 0.0f});
    // At 45 degrees a corner of the crate reaches 1.41 from its centre instead of 1. The last
    // argument decides whether the ped holds the turn: with 1 the crate stays put, with 0 it
    // turns.
    Run("RotateObject thing 90 45 1");
    EXPECT_NEAR(HeadingDegrees(*crate), 0.0f, 1e-3f);
    EXPECT_EQ(script.Int("done"), 1);

    Run("RotateObject thing 90 45 0");
    EXPECT_NEAR(HeadingDegrees(*crate), 45.0f, 1e-3f);
}

TEST_F(ObjectMotionCommandsTest, ASlideStepsEachAxisAndArrivesWithinAStep) {
    Run("SlideObject thing 0.5 0 1 1 1 1 0");
    EXPECT_THAT(crate->GetPosition(), IsNear({0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(script.Int("done"), 1);

    // Goes on from (0.5, 0, 1): x moves by its step of 2 to -1.5 and y by its step of 1 to 1. Both
    // are short of -10 and 3, so the test is false.
    Run("SlideObject thing -10 3 1 2 1 1 0");
    EXPECT_THAT(crate->GetPosition(), IsNear({-1.5f, 1.0f, 1.0f}));
    EXPECT_EQ(script.Int("done"), 0);
}

} // namespace
