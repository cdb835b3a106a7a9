// What the camera is told by the script and what it tells back, and the looks laid over its picture.

#include "control/camera/Camera.h"
#include "effects/ScanLines.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The view whose place the script asks about.
constexpr size_t kQueriedView = 2;
constexpr float kFullPercent = 100.0f;

void SetScanLineView(bool on) {
    CScanLines::enabled = on;
    if (on) {
        gCamera.m_screenFilter.presetIndex = eFilterPreset::Scripted;
    } else {
        gCamera.m_screenFilter.Reset();
    }
}

/// The share given is that of the first phase; the second takes the rest.
void SetCameraTransition(float percent, int32_t durationMs) {
    gCamera.SetCustomBlend(durationMs, percent, kFullPercent - percent);
}

void GetCameraViewPosition(CVector& position) {
    position = gCamera.m_views[kQueriedView].source;
}

void GetCameraViewAheadPoint(CVector& point) {
    const CCameraView& view = gCamera.m_views[kQueriedView];
    point = view.source + view.front;
}

} // namespace

void AddCameraViewCommands(ScriptCommandTable& table) {
    table.Add(1007, "SetFocusOnCamera", [](bool on) { gFocusOnCamera = on; });
    table.Add(1058, "SetCameraScriptValue", [](float value) { gCamera.SetScriptValue(value); });
    table.Add(1089, "SetCameraFlagOff", [](bool on) { gCamera.m_awaitsButtonA = !on; });
    table.Add(1125, "SetCameraTransition", SetCameraTransition);
    table.Add(1113, "GetCameraViewPosition", GetCameraViewPosition);
    table.Add(1128, "GetCameraViewAheadPoint", GetCameraViewAheadPoint);
    table.Add(1228, "SetScanLineView", SetScanLineView);
    table.Add(1292, "SetScreenNoise", [](bool on) { CScanLines::noiseEnabled = on; });
}
