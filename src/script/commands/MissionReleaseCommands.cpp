// Letting go of what a mission made, and keeping it beyond the mission's end.

#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

namespace {

void MarkPedAsNoLongerNeeded(CScriptThread& thread, CPed& ped) {
    CScriptEngine::ReleasePed(ped);
    ForgetScriptEntity(thread, CleanupKind::Ped, CPools::GetPedHandle(&ped));
}

void MarkVehicleAsNoLongerNeeded(CScriptThread& thread, CVehicle& vehicle) {
    CScriptEngine::ReleaseVehicle(vehicle);
    ForgetScriptEntity(thread, CleanupKind::Vehicle, CPools::GetVehicleHandle(&vehicle));
}

void MarkObjectAsNoLongerNeeded(CScriptThread& thread, CObject& object) {
    CScriptEngine::ReleaseObject(object);
    ForgetScriptEntity(thread, CleanupKind::Object, CPools::GetObjectHandle(&object));
}

/// Off the clean-up list, so that the end of the mission leaves it as it is; from any thread.
template <CleanupKind Kind>
void KeepAfterMission(int32_t handle) {
    CScriptEngine::cleanupList.Remove(Kind, handle);
}

} // namespace

void AddMissionReleaseCommands(ScriptCommandTable& table) {
    table.Add(455, "MarkPedAsNoLongerNeeded", MarkPedAsNoLongerNeeded);
    table.Add(456, "MarkVehicleAsNoLongerNeeded", MarkVehicleAsNoLongerNeeded);
    table.Add(457, "MarkObjectAsNoLongerNeeded", MarkObjectAsNoLongerNeeded);
    table.Add(458, "KeepPedAfterMission", KeepAfterMission<CleanupKind::Ped>);
    table.Add(459, "KeepVehicleAfterMission", KeepAfterMission<CleanupKind::Vehicle>);
    table.Add(460, "KeepObjectAfterMission", KeepAfterMission<CleanupKind::Object>);
}
