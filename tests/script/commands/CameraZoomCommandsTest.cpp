/*
 * Checks the script commands that read, set and lock the camera's zoom step, by setting the view's
 * mode directly and running a short script on the global camera. The camera is reset before and
 * after each test, since its zoom and lock would otherwise carry over.
 */
#include "control/camera/Camera.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CameraZoomCommandsTest : public testing::Test {
protected:
    CameraZoomCommandsTest() { gCamera.ResetAll(); }
    ~CameraZoomCommandsTest() override { gCamera.ResetAll(); }

    int32_t Run(eCamMode mode, const std::string& source) {
        gCamera.ActiveView().mode = mode;
        // The step starts at -7, so a command that writes nothing can be told from one that
        // answers -1.
        script.Start("global step \n SetVar step -7 \n" + source);
        script.Step();
        return script.Int("step");
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(CameraZoomCommandsTest, TheStepIsReadAndSetOnlyWhileTheCameraFollowsThePlayerOnFoot) {
    EXPECT_EQ(Run(eCamMode::FollowPed, "SetCameraZoomStep 3 \n GetCameraZoomStep step"), 3);
    // In a vehicle the set is ignored and the read gives -1, so the 3 from the call before is
    // still there.
    EXPECT_EQ(Run(eCamMode::FollowVehicle, "SetCameraZoomStep 1 \n GetCameraZoomStep step"), -1);
    EXPECT_EQ(gCamera.m_onFootZoom, 3);
}

TEST_F(CameraZoomCommandsTest, UnlockingGoesBackToTheSettingInForce) {
    gCamera.m_onFootZoomApplied = 1;
    Run(eCamMode::FollowPed, "SetCameraZoomStep 3 \n LockCameraZoomStep 1");
    EXPECT_TRUE(gCamera.m_scriptLockZoom);
    EXPECT_EQ(gCamera.m_onFootZoom, 3);
    // The script's 3 is dropped on unlocking, and the applied setting of 1 comes back.
    EXPECT_EQ(Run(eCamMode::FollowPed, "LockCameraZoomStep 0 \n GetCameraZoomStep step"), 1);
    EXPECT_FALSE(gCamera.m_scriptLockZoom);
}

} // namespace
