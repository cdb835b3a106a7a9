/*
 * Checks conditions with fixed answers, a flag that scripts set and read, and a pair of pad floats
 * that mission clean-up resets. The floats belong to the global pad, so the fixture puts them back
 * after each test.
 */
#include "control/Pad.h"
#include "script/ScriptEngine.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GameSwitchCommandsTest : public testing::Test {
protected:
    ~GameSwitchCommandsTest() override { CPad::Player().ScriptFloats = CPad::kScriptFloatsAtStart; }

    /// Whether the test made the condition true.
    bool Holds(const std::string& test) {
        // The test may hold several lines; the last one must be the condition, since GotoIfFalse
        // acts on the latest result. `held` becomes 1 only when the jump is not taken.
        script.Start("global held \n " + test + "\n GotoIfFalse no \n SetVar held 1 \n no:");
        script.Step();
        return script.Int("held") == 1;
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(GameSwitchCommandsTest, FixedAnswersFollowTheNotFlagAndTheScriptsOwnFlag) {
    const std::pair<std::string, bool> cases[] = {
        {"AlwaysTrue1641", true},
        {"not AlwaysTrue1641", false},
        {"AlwaysFalse1552", false},
        {"not AlwaysFalse1573", true},
        {"SetScriptFlag1616 5 \n IsScriptFlag1615Set", true},
        {"SetScriptFlag1616 0 \n IsScriptFlag1615Set", false},
    };
    for (const auto& [test, holds] : cases) {
        EXPECT_EQ(Holds(test), holds) << test;
    }
}

TEST_F(GameSwitchCommandsTest, TheMissionsCleanUpPutsThePadFloatsBack) {
    script.Start("SetPadFloats1620 2 3");
    script.Step();
    // Neither value equals its starting value of 1 or 0.5, so the clean-up has to change both.
    EXPECT_EQ(CPad::Player().ScriptFloats, (std::array<float, 2>{2.0f, 3.0f}));
    CScriptEngine::MissionCleanup();
    EXPECT_EQ(CPad::Player().ScriptFloats, (std::array<float, 2>{1.0f, 0.5f}));
}

} // namespace
