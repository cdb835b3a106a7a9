/*
 * Runs small scripts through the interpreter and compares their globals, thread counts and log
 * lines with values worked out by hand. Each test assembles a source with script.Start, lets
 * script.Step run one or more frames, and then reads the globals by name. The frame count matters
 * as much as the code, since many of the rules tested concern the frame in which a thread or
 * mission gets its turn.
 */
#include "base/ScopedValue.h"
#include "peds/player/PlayerInfo.h"
#include "render/world/BuildMode.h"
#include "script/ScriptEngine.h"
#include "support/LogCapture.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class InterpreterTest : public testing::Test {
protected:
    // Globals lie in memory in the order of their declaration, so a count that runs past the named
    // one reads its neighbours: three from onMission give onMission, fired and seen.
    std::vector<int32_t> Ints(const std::string& name, int count) const {
        return {&script.Int(name), &script.Int(name) + count};
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
    LogCapture log;
};

TEST_F(InterpreterTest, ANewThreadFirstRunsInTheNextFrameWithItsValues) {
    script.Start(R"(
        global squares[4] scale elapsed
            StartNewThread filler 1 0.5
            WaitMs 100
            SetVar elapsed timerA
            TerminateThisThread
        locals index factor
        filler:
            SetVar scale factor
            SetVar squares[index] index
            MultIntVar squares[index] index
            AddIntToVar index 1
            WaitMs 0
            IsIntVarGreaterThanNumber index 5
            GotoIfFalse filler)");
    script.Step();
    EXPECT_THAT(Ints("squares", 4), ElementsAre(0, 0, 0, 0));
    // The filler runs once in each of these frames, with index 1 and then 2, giving 1 and 4.
    script.Step(2);
    EXPECT_THAT(Ints("squares", 4), ElementsAre(0, 1, 4, 0));
    script.Step(2);
    EXPECT_EQ(script.Int("elapsed"), 0);
    script.Step(2);
    // The indices 4 and 5 address the last element.
    EXPECT_THAT(Ints("squares", 4), ElementsAre(0, 1, 4, 25));
    EXPECT_EQ(script.Float("scale"), 0.5f);
    // The timer already stands at 20 when a thread first runs, and the wait adds 100.
    EXPECT_EQ(script.Int("elapsed"), 120);
    EXPECT_EQ(script.CountThreads(), 0);
}

// A count of 2 or 3 joins that many tests with "and", 22 or 23 joins two or three with "or", and 0
// joins none. A test after a full group stands alone and sets the condition afresh: with 2 and
// "FFT" the pair fails, but the last T makes the result true.
TEST_F(InterpreterTest, GroupsCombineExactlyTheirOwnTests) {
    const struct {
        int state;
        std::string_view tests;
        bool holds;
    } cases[] = {{2, "TT", true},  {2, "FT", false},  {3, "TTF", false},  {2, "FFT", true}, {22, "FF", false},
                 {22, "TF", true}, {23, "FFT", true}, {22, "TTF", false}, {21, "F", false}, {0, "FT", true},
                 {2, "TD", true},  {2, "DTT", true},  {2, "DFT", false},  {-1, "F", true}};
    for (const auto& each : cases) {
        std::string source = "global held \n AndOr " + std::to_string(each.state) + "\n";
        for (const char test : each.tests) {
            // As held is 0 until the end, "equal to 1" is false and its negation true. The third
            // kind asks about a ped that does not exist and neither counts nor changes the result:
            // in "DFT" the pair is F and T, so the group fails.
            source += test == 'T'   ? "not IsIntVarEqualNumber held 1\n"
                      : test == 'F' ? "IsIntVarEqualNumber held 1\n"
                                    : "LocatePedAnyMeans -1 0 0 9 9 0\n";
        }
        script.Start(source + "GotoIfFalse end \n SetVar held 1 \n end:");
        script.Step();
        EXPECT_EQ(script.Int("held"), each.holds) << each.state << " " << each.tests;
    }
}

// The calls multiply 5 x 4 x 3 x 2 x 1 = 120, each needing its own n while the inner call runs;
// kept still holds 77 afterwards, as the caller's locals are not touched. ReturnTrue is turned
// round by the negated call, so GotoIfTrue is not taken and results[2] stays 0.
TEST_F(InterpreterTest, CallsWithArgumentsHaveFramesOfTheirOwn) {
    script.Start(R"(
        global results[3]
        locals kept answer
            SetVar kept 77
            CallWithArgumentsNegated factorial 5 -> answer
            GotoIfTrue end
            SetVar results[0] answer
            SetVar results[1] kept
            TerminateThisThread
        locals n product smaller
        factorial:
            SetVar product 1
            IsIntVarGreaterThanNumber n 1
            GotoIfFalse done
            SetVar smaller n
            SubIntFromVar smaller 1
            CallWithArguments factorial smaller -> product
            MultIntVar product n
        done:
            ReturnTrue
        end:
            SetVar results[2] 1)");
    script.Step();
    EXPECT_THAT(Ints("results", 3), ElementsAre(120, 77, 0));
}

// Whole numbers wrap at 32 bits: 65537 x 65536 is 2^32 + 65536, which leaves 65536. Division drops
// the fraction towards zero, and a divisor of 0 gives 0. A float too large for a whole number
// becomes the largest one. In the last case 1.5 doubles to 3, and 10 times a frame step of 1 is
// taken off, leaving -7.
TEST_F(InterpreterTest, ArithmeticIsDefinedForEveryOperand) {
    const struct {
        std::string start, command;
        int32_t result;
    } cases[] = {
        {"2147483647", "AddIntToVar v 1", INT32_MIN},
        {"-2147483648", "SubIntFromVar v 1", INT32_MAX},
        {"65537", "MultIntVar v 65536", 65536},
        {"-7", "DivIntVar v 2", -3},
        {"7", "DivIntVar v 0", 0},
        {"-2147483648", "DivIntVar v -1", INT32_MIN},
        {"-2147483648", "AbsIntVar v", INT32_MIN},
        {"-2.7", "SetIntVarToFloatVar v v", -2},
        {"3.0e10", "SetIntVarToFloatVar v v", INT32_MAX},
        {"0.0", "DivFloatVar v 0 \n SetIntVarToFloatVar v v", 0},
        {"1.5", "AddFloatVarToFloatVar v v \n SubTimedFloatFromVar v 10 \n SetIntVarToFloatVar v v", -7},
    };
    for (const auto& each : cases) {
        script.Start("global v \n SetVar v " + each.start + "\n" + each.command);
        script.Step();
        EXPECT_EQ(script.Int("v"), each.result) << each.command;
    }
}

TEST_F(InterpreterTest, AFaultEndsOnlyTheThreadThatHasIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"Goto 99999", "left script memory"},
        {"Goto -1", "left script memory"},
        {"Return", "without a call"},
        {"CallSubroutine faulty", "nest too deeply"},
        {"locals big[90] \n CallWithArguments faulty 1 2", "left its locals"},
        {"Goto faulty", "never waits"},
    };
    for (const auto& [code, fault] : cases) {
        // The log outlives a round, so it is emptied for the check that a fault writes exactly one
        // line.
        log.lines.clear();
        script.Start("global turns \n StartNewThread faulty \n loop: \n WaitMs 0 \n AddIntToVar turns 1 \n Goto loop \n"
                     "faulty: \n" +
                     code);
        // The faulty thread first runs in the second frame. The main thread only waits in the
        // first and adds in the other two, so two turns prove that the fault cost it none.
        script.Step(3);
        EXPECT_THAT(log.lines, ElementsAre(HasSubstr(fault))) << code;
        EXPECT_EQ(script.CountThreads(), 1) << code;
        EXPECT_EQ(script.Int("turns"), 2) << code;
    }
}

// The main thread and 127 sleepers fill the 128 places, so the last 3 of the 130 starts are
// refused, yet the loop still counts them. The index of -5 addresses the first element, not the
// global in front of the array. The main thread then falls through into the sleeper's wait and
// keeps its own place.
TEST_F(InterpreterTest, AStartWithNoIdleThreadIsRefusedAndTheStarterGoesOn) {
    script.Start(R"(
        global before starts[2]
        locals below
            SetVar below -5
        again:
            StartNewThread sleeper 1 2 3
            AddIntToVar starts[below] 1
            IsIntVarEqualNumber starts 130
            GotoIfFalse again
        sleeper:
            WaitMs 1000)");
    script.Step();
    EXPECT_EQ(script.CountThreads(), 128);
    EXPECT_EQ(script.Int("starts"), 130);
}

// Newer threads run first, so the killer comes before the victim and the victim before the main
// thread. In the third frame the killer ends the victim, which was next in line, and the main
// thread misses its turn: it counts in frames 2 and 4 only. The names match whatever their case,
// and a thread that ends itself by name runs no further.
TEST_F(InterpreterTest, EndingTheNextThreadStopsThePassForThatFrame) {
    script.Start(R"(
        global mainTurns afterEnd
            StartNewThread victim
            StartNewThread killer
        loop:
            WaitMs 0
            AddIntToVar mainTurns 1
            Goto loop
        victim:
            SetThreadName "Victim12"
            WaitMs 1000
        killer:
            SetThreadName "killer"
            WaitMs 0
            EndThreadsNamed "VICTIM12"
            EndThreadsNamed "killer"
            SetVar afterEnd 1)");
    script.Step(4);
    EXPECT_EQ(script.Int("mainTurns"), 2);
    EXPECT_EQ(script.Int("afterEnd"), 0);
    EXPECT_EQ(script.CountThreads(), 1);
}

// The mission's global starts from 0 at a launch, not from the 9 left by the main thread. The
// second mission therefore sets order to 4 before the launch returns, and the main thread makes it
// 40. The first mission counts from 0 to 3 and adds that, giving 43. Number 2 does not exist, as
// the missions are 0 and 1; that launch is logged and the main thread goes on.
TEST_F(InterpreterTest, MissionsAreLoadedOverEachOtherAndRunAtOnce) {
    script.Start(R"(
        global order
        missionglobal scratch
            SetVar scratch 9
            LoadAndLaunchMission 2
            LoadAndLaunchMission second
            MultIntVar order 10
            WaitMs 30
            LoadAndLaunchMission first
            TerminateThisThread
        mission first
        count:
            AddIntToVar scratch 1
            IsIntVarEqualNumber scratch 3
            GotoIfFalse count
            AddIntToVar order scratch
            TerminateThisThread
        mission second
            AddIntToVar scratch 4
            SetVar order scratch
            WaitMs 0)");
    script.Step();
    EXPECT_EQ(script.Int("order"), 40);
    EXPECT_TRUE(CScriptEngine::MissionRunning);
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("no mission 2")));
    script.Step(2);
    EXPECT_EQ(script.Int("order"), 43);
    EXPECT_FALSE(CScriptEngine::MissionRunning);
}

// The death has to bring the thread back to the mission's own level from two nested calls, or
// straight out of a wait with no call at all. That seen is 5 shows that the mission's locals are
// back in place, not the 6 passed to inner, and the -1 after the inner call must not be reached.
TEST_F(InterpreterTest, DeathPullsAMissionOutOfAllItsCalls) {
    for (const std::string body : {"CallSubroutine outer", "WaitMs 5000"}) {
        script.Start(R"(
            global onMission fired seen
                DeclareMissionFlag onMission
                LoadAndLaunchMission 0
                TerminateThisThread
            mission job
            locals own
                SetVar own 5
                SetVar onMission 1
                )" + body +
                     R"(
                SetVar seen own
                HasDeathArrestFired
                GotoIfFalse end
                SetVar fired 1
            end:
                TerminateThisThread
            outer:
                CallWithArguments inner 6
                SetVar fired -1
            inner:
                WaitMs 5000)");
        script.Step(2);
        EXPECT_TRUE(CScriptEngine::IsOnMission());

        const ScopedValue killed(GetCurrentPlayerInfo().state, ePlayerState::Killed);
        // The waits last 5000 ms, so one frame is too short for them to end by themselves.
        script.Step();
        EXPECT_THAT(Ints("onMission", 3), ElementsAre(0, 1, 5)) << body;
    }
}

// The mission runs as soon as it is launched and counts one turn before the main thread tells it
// to leave. In the next frame it goes on behind its call without another turn, so left is 1 and
// not 2.
TEST_F(InterpreterTest, AMissionLeavesItsSubroutineInTheFrameAfterItIsTold) {
    script.Start(R"(
        global turns left
            LoadAndLaunchMission 0
            LeaveMissionSubroutine
            TerminateThisThread
        mission job
            CallSubroutine loop
            SetVar left turns
            TerminateThisThread
        loop:
            AddIntToVar turns 1
            WaitMs 0
            Goto loop)");
    script.Step(2);
    EXPECT_EQ(script.Int("left"), 1);
}

TEST_F(InterpreterTest, WaitsDoNotYieldWhileTheWorldIsBuilt) {
    script.Start("global reached \n WaitMs 1000 \n SetVar reached 1");
    SetWorldBuildMode(true);
    script.Step();
    // The mode belongs to the whole process, so it has to be off again before another test runs.
    SetWorldBuildMode(false);
    EXPECT_EQ(script.Int("reached"), 1);
}

} // namespace
