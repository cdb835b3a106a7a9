/*
 * Steps a short script twice to show that a skippable wait of 0 still ends the turn: the
 * assignment after it runs only in the second step.
 */
#include "script/ScriptEngine.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

namespace {

TEST(IdleCommandsTest, ASkippableWaitOfNoTimeStillEndsTheTurn) {
    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
    script.Start("global after \n WaitSkippable 0 1 \n SetVar after 1 \n WaitSkippable 0 0");
    script.Step();
    EXPECT_EQ(script.Int("after"), 0);
    EXPECT_TRUE(CScriptEngine::ActiveThreads->SkipWaitByButton);
    script.Step();
    EXPECT_EQ(script.Int("after"), 1);
}

} // namespace
