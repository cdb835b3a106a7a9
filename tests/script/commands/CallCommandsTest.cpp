#include "support/PedFixture.h"
#include "support/ScriptRunner.h"

#include <gmock/gmock.h>

namespace {

class CallCommandsTest : public test::PedFixture {
protected:
    test::ScriptRunner script{bundle};
};

TEST_F(CallCommandsTest, ConditionalReturnsLeaveOnlyWhenTheConditionHolds) {
    // `reached` counts the subroutines that ran to their end; `passed` the tests that held after a call.
    script.Start(R"(
        global value reached passed
            SetVar value 1
            CallSubroutine leave
            CallSubroutine leaveFalse
            GotoIfFalse skip
            AddIntToVar passed 1
        skip:
            SetVar value 2
            CallSubroutine leave
            CallSubroutine leaveFalse
            GotoIfFalse done
            AddIntToVar passed 10
        done:
            TerminateThisThread
        leave:
            IsIntVarEqualNumber value 1
            ReturnIfTrue
            AddIntToVar reached 1
            Return
        leaveFalse:
            IsIntVarEqualNumber value 1
            ReturnFalseIfTrue
            AddIntToVar reached 100
            IsIntVarEqualNumber value 2
            Return)");
    script.Step();
    // With 1 both leave early, the second with a false test; with 2 both run on and the last test holds.
    EXPECT_EQ(script.Int("reached"), 101);
    EXPECT_EQ(script.Int("passed"), 10);
}

TEST_F(CallCommandsTest, TheFalseTestsHoldOnlyWhenNegated) {
    script.Start(R"(
        global held
            AlwaysFalse1439
            GotoIfFalse next
            AddIntToVar held 1
        next:
            not AlwaysFalse1441
            GotoIfFalse end
            AddIntToVar held 10
        end:)");
    script.Step();
    EXPECT_EQ(script.Int("held"), 10);
}

} // namespace
