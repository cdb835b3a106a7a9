// What the camera looks at while the script holds it, the fade colour and widescreen.

#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr eCamRequester kScript = eCamRequester::Script;

/// The camera takes the player's vehicle or ped; the player operand names no one in particular.
void PointCameraAtPlayer(int32_t, eCamMode mode, eCamTransition transition) {
    gCamera.SetTarget(nullptr, mode, transition, kScript);
}

template <class Entity>
void PointCameraAt(Entity& entity, eCamMode mode, eCamTransition transition) {
    gCamera.SetTarget(&entity, mode, transition, kScript);
}

void SetWidescreen(bool on) {
    if (on) {
        gCamera.SetWidescreenOn();
    } else {
        // The sound comes back at full volume with the picture, unless a sound fade is under way.
        gCamera.m_restoreAudio = true;
        gCamera.SetWidescreenOff();
    }
}

} // namespace

void AddCameraTargetCommands(ScriptCommandTable& table) {
    table.Add(348, "PointCameraAtPlayer", PointCameraAtPlayer);
    table.Add(349, "PointCameraAtVehicle", PointCameraAt<CVehicle>);
    table.Add(350, "PointCameraAtPed", PointCameraAt<CPed>);
    table.Add(351, "RestoreCamera", [] { gCamera.Restore(); });
    table.Add(356, "SetFixedCameraPosition",
              [](CVector position, CVector tilt) { gCamera.SetFixedSource(position, tilt); });
    table.Add(357, "PointCameraAtPoint",
              [](GroundPoint point, eCamTransition transition) { gCamera.SetTargetPoint(point, transition, kScript); });
    table.Add(366, "SetFadeColour",
              [](uint8_t red, uint8_t green, uint8_t blue) { gCamera.SetFadeColour(red, green, blue); });
    table.Add(368, "IsScreenFading", [] { return gCamera.GetFadeStarted(); });
    table.Add(680, "SetWidescreen", SetWidescreen);
}
