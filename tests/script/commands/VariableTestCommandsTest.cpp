#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

class VariableTestCommandsTest : public testing::Test {
protected:
    /// Runs the lines, then sets `held` to 1 when the last test held.
    bool Holds(const std::string& lines) {
        script.Start("global held v f \n" + lines + "\n GotoIfFalse end \n SetVar held 1 \n end:");
        script.Step();
        return script.Int("held") == 1;
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(VariableTestCommandsTest, TestsOnAVariableCompareItsOwnWord) {
    const std::pair<std::string, bool> cases[] = {
        {"SetVar v 7 \n IsIntVarGreaterThanNumberAlt v 7", false},
        {"SetVar v 7 \n IsIntVarGreaterOrEqualNumberAlt v 7", true},
        {"SetVar v -8 \n IsNumberGreaterThanIntVarAlt -7 v", true},
        {"SetVar v 3 \n IsNumberGreaterOrEqualIntVarAlt 2 v", false},
        // Bit patterns: the integer 1 is not the float 1.0.
        {"SetVariable v 1 \n IsVariableEqual v 1.0", false},
        {"SetVariable v 1.0 \n IsVariableEqual v 1.0", true},
        {"AlwaysTrue", true},
        {"not AlwaysFalse", true},
        {"AlwaysFalse", false},
    };
    for (const auto& [lines, holds] : cases) {
        EXPECT_EQ(Holds(lines), holds) << lines;
    }
}

TEST_F(VariableTestCommandsTest, TenThirdsAreWorkedInSinglePrecision) {
    // 3 x 3.3333333f is exactly 10 in single precision, so the product is not cut down to 9.
    const std::pair<int32_t, int32_t> cases[] = {{3, 10}, {7, 23}, {-3, -10}, {0, 0}, {1, 3}};
    for (const auto& [value, scaled] : cases) {
        script.Start("global v \n ScaleIntByTenThirds " + std::to_string(value) + " v");
        script.Step();
        EXPECT_EQ(script.Int("v"), scaled) << value;
    }
    script.Start("global f \n ScaleFloatByTenThirds 0.3 f");
    script.Step();
    EXPECT_FLOAT_EQ(script.Float("f"), 0.3f * 3.3333333f);
}

TEST_F(VariableTestCommandsTest, DistancesAreStraightLines) {
    script.Start("global flat solid \n GetDistance2D 1 1 4 5 flat \n GetDistance3D 0 0 0 -1 2 -2 solid");
    script.Step();
    EXPECT_FLOAT_EQ(script.Float("flat"), 5.0f);
    EXPECT_FLOAT_EQ(script.Float("solid"), 3.0f);
}

TEST_F(VariableTestCommandsTest, TheLaterDistanceCommandSquaresAndAddsAsTheFirstDoes) {
    // The squares of these lengths pass the largest float, so only a sum of squares in single precision overflows.
    script.Start("global flat far \n GetDistance2DAlt 1 1 4 5 flat \n GetDistance2DAlt 0 0 3.0e19 4.0e19 far");
    script.Step();
    EXPECT_FLOAT_EQ(script.Float("flat"), 5.0f);
    EXPECT_EQ(script.Float("far"), std::numeric_limits<float>::infinity());
}

} // namespace
