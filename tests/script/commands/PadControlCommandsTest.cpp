#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class PadControlCommandsTest : public testing::Test {
protected:
    // Earlier scripts may have left a fade running or the button waiting for release, and either hides a press.
    PadControlCommandsTest() {
        gCamera.m_fading = false;
        CPad::Player().WaitReleaseA = false;
    }
    ~PadControlCommandsTest() override {
        CPad::Player().NewState = {};
        CPad::Player().OldState = {};
        gCamera.m_awaitsButtonA = false;
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

// The camera's wait for the continue button ends only when the script sees a fresh press of it.
TEST_F(PadControlCommandsTest, AFreshContinuePressEndsTheCamerasWait) {
    struct Case {
        int16_t now;
        int16_t before;
        int32_t answer;
        bool stillWaits;
    };
    const Case cases[] = {
        {CPadState::kButtonDown, 0, 1, false},
        {CPadState::kButtonDown, CPadState::kButtonDown, 0, true},
        {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        script.Start("global answer \n SetCameraFlagOff 0 \n GetPadControl 44 answer \n WaitMs 1000");
        CPad::Player().NewState.ButtonA = c.now;
        CPad::Player().OldState.ButtonA = c.before;
        script.Step();
        EXPECT_EQ(script.Int("answer"), c.answer) << c.now << " " << c.before;
        EXPECT_EQ(gCamera.m_awaitsButtonA, c.stillWaits) << c.now << " " << c.before;
    }
}

} // namespace
