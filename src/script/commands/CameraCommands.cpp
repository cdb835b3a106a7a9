// The camera and the screen's fades.

#include "control/camera/Camera.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// A fade that is shorter happens at once.
constexpr int32_t kShortestFadeMs = 3;

float Thousandths(int32_t value) {
    return static_cast<float>(value) * 0.001f;
}

void FadeScreen(int32_t durationMs, eFadeDirection direction) {
    gCamera.BeginFade(direction, durationMs < kShortestFadeMs ? 0.0f : Thousandths(durationMs));
}

/// Only the two views that follow the player have a zoom of the script's.
void SetCameraZoom(int16_t zoom) {
    switch (gCamera.ActiveMode()) {
    case eCamMode::FollowVehicle:
        gCamera.SetScriptZoom(zoom);
        break;
    case eCamMode::FollowPed:
        gCamera.SetScriptOnFootZoom(zoom);
        break;
    default:
        break;
    }
}

} // namespace

void AddCameraCommands(ScriptCommandTable& table) {
    table.Add(3, "ShakeCamera", [](int32_t strength) { gCamera.Shake(Thousandths(strength)); });
    table.Add(194, "IsPointOnScreen",
              [](GroundPoint point, float radius) { return gCamera.SphereInView(point, radius); });
    table.Add(367, "FadeScreen", FadeScreen);
    table.Add(752, "RestoreCameraInterpolated", [] { gCamera.RestoreWithJumpCut(false); });
    table.Add(815, "SetCameraZoom", SetCameraZoom);
    table.Add(888, "SetCameraBehindPlayer", [] { gCamera.RequestBehindPlayer(); });
    table.Add(973, "SetCameraBehindPlayerVehicle", [] { gCamera.RequestFrontOfPlayer(); });
}
