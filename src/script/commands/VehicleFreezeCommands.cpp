// Holding vehicles, objects and peds in place, and letting them move again.

#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/ScriptThread.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace {

/// Neither collisions nor its own speed move it.
void SetFrozen(CPhysical& entity, bool on) {
    entity.physicsFlags.Set(PhysicsFlag::Immovable, on);
    entity.physicsFlags.Set(PhysicsFlag::Frozen, on);
}

/// Relinks it in the world so that it leaves the moving list, which it rejoins only when the script lets it go.
void HoldOffMovingList(CPhysical& entity) {
    CWorldGrid::RemoveEntity(&entity);
    entity.flags.Set(EntityFlag::WaitingForArea);
    CWorldGrid::AddEntity(&entity);
}

void SetVehicleFrozenStatic(CScriptThread& thread, CVehicle& vehicle, bool on) {
    SetFrozen(vehicle, on);
    if (on && thread.IsMission) {
        HoldOffMovingList(vehicle);
    }
}

/// While static it waits like a new mission entity; freed, it moves even where the ground has not loaded.
void SetStatic(CScriptThread& thread, CPhysical& entity, bool on) {
    if (on) {
        entity.physicsFlags.Clear(PhysicsFlag::NeverWaitsForArea);
        if (thread.IsMission) {
            HoldOffMovingList(entity);
        }
        return;
    }
    entity.physicsFlags.Set(PhysicsFlag::NeverWaitsForArea);
    if (entity.flags.Test(EntityFlag::WaitingForArea)) {
        entity.flags.Clear(EntityFlag::WaitingForArea);
        if (!entity.flags.Test(EntityFlag::AtRest)) {
            entity.LinkToMovingList();
        }
    }
}

} // namespace

void AddVehicleFreezeCommands(ScriptCommandTable& table) {
    table.Add(1310, "SetVehicleFrozen", [](CVehicle& vehicle, bool on) { SetFrozen(vehicle, on); });
    table.Add(1365, "SetObjectFrozen", [](CObject& object, bool on) { SetFrozen(object, on); });
    table.Add(1401, "SetVehicleFrozenStatic", SetVehicleFrozenStatic);
    table.Add(1420, "SetVehicleStatic",
              [](CScriptThread& thread, CVehicle& vehicle, bool on) { SetStatic(thread, vehicle, on); });
    table.Add(1421, "SetPedStatic", [](CScriptThread& thread, CPed& ped, bool on) { SetStatic(thread, ped, on); });
    // The level of the city that the object belongs to; a change of level takes its instance away elsewhere.
    table.Add(1387, "SetObjectLevel",
              [](CObject& object, int32_t level) { object.level = static_cast<uint8_t>(level); });
}
