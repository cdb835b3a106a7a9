#include "script/ScriptEngine.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class ThreadEndCommandsTest : public testing::Test {
protected:
    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(ThreadEndCommandsTest, AMissionThatEndsItselfByNameStopsAtOnceAndIsOver) {
    script.Start(R"(
        global order after
            LoadAndLaunchMission job
            AddIntToVar order 1
            TerminateThisThread
        mission job
            SetThreadName "Job"
            SetVar order 10
            EndThreadsNamed "JOB"
            SetVar after 1)");
    script.Step();
    // The mission ran first, inside the command that started it, and went no further than its own end.
    EXPECT_EQ(script.Int("order"), 11);
    EXPECT_EQ(script.Int("after"), 0);
    EXPECT_FALSE(CScriptEngine::MissionRunning);
    EXPECT_EQ(script.CountThreads(), 0);
}

} // namespace
