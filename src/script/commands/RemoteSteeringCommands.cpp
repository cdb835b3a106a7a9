// Handing the player a vehicle of the mission to steer from outside, and taking it back.

#include "control/camera/Camera.h"
#include "gameplay/RemoteVehicle.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"

namespace {

/// While the player steers from outside, the vehicle he sits in cannot be harmed.
void SetPlayerVehicleDamageable(bool damageable) {
    if (CVehicle* seat = GetCurrentPlayerVehicle()) {
        seat->vehicleFlags.Set(VehicleFlag::CanBeDamaged, damageable);
    }
}

/// Aircraft are followed from behind at the script's nearest distance; anything else from close by, and a car's
/// bonnet then springs open at its first dent. The script's quick hand-over asks the camera for transition 1.
void AimCameraAt(CVehicle& vehicle, bool jumpCut) {
    const eCamTransition transition = jumpCut ? eCamTransition::Blend : eCamTransition::Cut;
    const eHandlingClass kind = vehicle.GetHandlingClass();
    if (kind == eHandlingClass::Heli || kind == eHandlingClass::Plane) {
        gCamera.SetTarget(&vehicle, eCamMode::FollowVehicle, transition, eCamRequester::Script);
        gCamera.SetScriptZoom(0);
        return;
    }
    gCamera.SetTarget(&vehicle, eCamMode::CloseVehicle, transition, eCamRequester::Script);
    if (CAutomobile* car = vehicle.AsCar()) {
        car->damageState.bonnetFragile = true;
    }
}

/// The fire button no longer blows it up, and the mission's clean-up leaves it alone.
void SetPlayerRemoteVehicle(CScriptThread& thread, CVehicle& vehicle, bool jumpCut) {
    vehicle.status = EntityStatus::RemoteControlled;
    CScriptEngine::remoteFireDetonationOff = true;
    GetCurrentPlayerInfo().remoteVehicle = &vehicle;
    AimCameraAt(vehicle, jumpCut);
    if (thread.IsMission) {
        CScriptEngine::cleanupList.Remove(CleanupKind::Vehicle, CPools::GetVehicleHandle(&vehicle));
    }
    SetPlayerVehicleDamageable(false);
}

/// Control comes back at once: no fade, and the camera goes straight back to the player.
void EndPlayerRemoteVehicleWithJumpCut() {
    SetPlayerVehicleDamageable(true);
    CRemoteVehicle::End(false);
    CPlayerInfo& player = GetCurrentPlayerInfo();
    player.remoteVehicle = nullptr;
    player.remoteEnd.restoresCamera = false;
    gCamera.Restore();
}

} // namespace

void AddRemoteSteeringCommands(ScriptCommandTable& table) {
    table.Add(1511, "SetPlayerRemoteVehicle", SetPlayerRemoteVehicle);
    table.Add(1512, "EndPlayerRemoteVehicleWithJumpCut", EndPlayerRemoteVehicleWithJumpCut);
}
