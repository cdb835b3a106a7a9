/*
 * Runs vehicle conditions, the weight switch, vehicle generators and the random integer command
 * through small scripts, and compares the outcome with the engine's own state. The vehicle
 * outlives the script that created it, so its handle is carried from one script text to the next,
 * while generators live in a static table that the tests reset before use. Conditions are read
 * back through a branch that writes 1 or 0.
 */
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "traffic/VehicleGenerators.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

namespace {

class VehicleConditionCommandsTest : public test::CarFixture {
protected:
    void Run(const std::string& source) {
        script.Start("const CAR " + std::to_string(kSaloon) + "\n global car result generator \n" + source);
        script.Step();
    }

    /// The condition that the line sets, as 1 or 0 in `result`.
    int32_t Test(const std::string& line) {
        // The old handle is read while this text is being built, before Run starts a new script in
        // which `car` is declared again. Reading it later would lose the vehicle.
        Run("SetVar car " + std::to_string(script.Int("car")) + "\n" + line +
            "\n GotoIfFalse no \n SetVar result 1 \n Goto end \n no: \n SetVar result 0 \n end:");
        return script.Int("result");
    }

    CVehicle* Car() const { return CPools::GetVehicleFromHandle(script.Int("car")); }

    test::ScriptRunner script{bundle};
};

TEST_F(VehicleConditionCommandsTest, UpsideDownAndUprightSplitAtTheirLimits) {
    struct Case {
        float upZ = 0.0f;
        bool upsideDown = false;
        bool upright = false;
    };
    // The middle case belongs to neither state: at -0.5 the vehicle is no longer upright and not
    // yet upside down. Upright therefore ends between 0 and -0.5, and upside down begins between
    // -0.5 and -0.97.
    const Case cases[] = {
        {1.0f, false, true}, {0.0f, false, true}, {-0.5f, false, false}, {-0.97f, true, false}, {-1.0f, true, false}};
    Run("CreateVehicle CAR 10 0 0 car");
    for (const Case& c : cases) {
        Car()->matrix.up = {0.0f, 0.0f, c.upZ};
        EXPECT_EQ(Test("IsVehicleUpsideDown car"), c.upsideDown) << c.upZ;
        EXPECT_EQ(Test("IsVehicleUpright car"), c.upright) << c.upZ;
    }
}

TEST_F(VehicleConditionCommandsTest, AnExplodedVehicleIsDeadEvenWhenItWasProof) {
    Run("CreateVehicle CAR 10 0 0 car");
    Car()->vehicleFlags.Clear(VehicleFlag::CanBeDamaged);
    EXPECT_EQ(Test("IsVehicleDead car"), 0);
    // Both commands go in one script; the branch that Test adds follows IsVehicleDead, so that
    // condition decides the result.
    EXPECT_EQ(Test("ExplodeVehicle car \n IsVehicleDead car"), 1);
}

TEST_F(VehicleConditionCommandsTest, AHeavyVehicleWeighsMoreUntilItIsLight) {
    Run("CreateVehicle CAR 10 0 0 car \n SetVehicleHeavy car 1");
    EXPECT_TRUE(Car()->physicsFlags.Test(PhysicsFlag::Heavy));
    EXPECT_FLOAT_EQ(Car()->mass, 3.0f * handling.mass);
    EXPECT_FLOAT_EQ(Car()->turnMass, 5.0f * handling.turnMass);
    // Test is used here for its handle carrying, not for its answer. A plain Run would declare
    // `car` anew without the vehicle's handle.
    Test("SetVehicleHeavy car 0");
    EXPECT_FALSE(Car()->physicsFlags.Test(PhysicsFlag::Heavy));
    EXPECT_FLOAT_EQ(Car()->mass, handling.mass);
    EXPECT_FLOAT_EQ(Car()->turnMass, handling.turnMass);
}

TEST_F(VehicleConditionCommandsTest, AGeneratorsCountAlsoTellsHowItMakesVehicles) {
    struct Case {
        int32_t count = 0;
        int16_t stored = 0;
        bool atOnce = false;
    };
    // The stored count does not simply follow the argument: 100 and 200 are kept as they are, 150
    // becomes -1, and 250 becomes -1 and also sets `spawnNow`. A negative count such as -5 is kept
    // too.
    const Case cases[] = {{0, 0, false},     {1, 1, false},   {100, 100, false}, {150, -1, false},
                          {200, 200, false}, {250, -1, true}, {-5, -5, false}};
    CVehicleGenerators::Reset();
    Run("CreateVehicleGenerator 10 20 -100 90 CAR 1 2 0 0 0 0 0 generator");
    // The loop below switches generator 0 by number, so it makes no sense to go on unless the new
    // generator got that index.
    ASSERT_EQ(script.Int("generator"), 0);
    const CVehicleGenerator& generator = CVehicleGenerators::generators[0];
    EXPECT_EQ(generator.count, 0);
    for (const Case& c : cases) {
        // Cleared for each case, or the mark set by 250 would still be there when -5 is checked.
        CVehicleGenerators::generators[0].spawnNow = 0;
        Run("SwitchVehicleGenerator 0 " + std::to_string(c.count));
        EXPECT_EQ(generator.count, c.stored) << c.count;
        EXPECT_EQ(generator.spawnNow != 0, c.atOnce) << c.count;
    }
}

TEST_F(VehicleConditionCommandsTest, AFullGeneratorTableHandsBackTheLastGenerator) {
    CVehicleGenerators::Reset();
    // Raising the counter is enough to make the table count as full, without creating the
    // generators one by one.
    CVehicleGenerators::numGenerators = CVehicleGenerators::kMaxGenerators;
    Run(R"(
        CreateVehicleGenerator 10 20 -100 90 CAR 1 2 0 0 0 0 0 generator
        SwitchVehicleGenerator generator 250)");
    // The handle is the index of the last entry, and the counter must not move past its maximum.
    EXPECT_EQ(script.Int("generator"), 499);
    EXPECT_EQ(CVehicleGenerators::numGenerators, CVehicleGenerators::kMaxGenerators);
    // The switch then works the last generator, whoever made it.
    EXPECT_EQ(CVehicleGenerators::generators.back().count, -1);
    EXPECT_NE(CVehicleGenerators::generators.back().spawnNow, 0);
}

TEST_F(VehicleConditionCommandsTest, RandomIntegersStayBelowTheirMaximum) {
    // The lower bound can be drawn and the upper cannot, so "-2 2" gives -2 to 1. An empty range
    // such as "7 7" gives its lower bound.
    const std::pair<std::string, std::vector<int32_t>> cases[] = {
        {"0 1", {0}},
        {"7 7", {7}},
        {"-2 2", {-2, -1, 0, 1}},
    };
    for (const auto& [range, possible] : cases) {
        // The draw is random, so it is repeated; the check is that a result belongs to the range,
        // not that each possible value turns up.
        for (int i = 0; i < 20; ++i) {
            Run("GenerateRandomIntInRange " + range + " result");
            EXPECT_THAT(possible, testing::Contains(script.Int("result"))) << range;
        }
    }
}

} // namespace
