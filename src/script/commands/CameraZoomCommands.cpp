// The player's on-foot camera distance, which the script reads, sets and locks.

#include "control/camera/Camera.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// What 1548 answers while the camera does not follow the player on foot.
constexpr int32_t kNoZoomStep = -1;

bool FollowsPedOnFoot() {
    return gCamera.ActiveMode() == eCamMode::FollowPed;
}

void GetCameraZoomStep(int32_t& step) {
    step = FollowsPedOnFoot() ? gCamera.m_onFootZoom : kNoZoomStep;
}

/// The camera keeps the step within its settings.
void SetCameraZoomStep(int32_t step) {
    if (FollowsPedOnFoot()) {
        gCamera.m_onFootZoom = step;
    }
}

/// While locked, the player cannot bring the camera closer. Unlocking goes back to the setting last in force.
void LockCameraZoomStep(bool on) {
    gCamera.m_scriptLockZoom = on;
    if (!on && FollowsPedOnFoot()) {
        gCamera.m_onFootZoom = gCamera.m_onFootZoomApplied;
    }
}

} // namespace

void AddCameraZoomCommands(ScriptCommandTable& table) {
    table.Add(1548, "GetCameraZoomStep", GetCameraZoomStep);
    table.Add(1549, "SetCameraZoomStep", SetCameraZoomStep);
    table.Add(1555, "LockCameraZoomStep", LockCameraZoomStep);
}
