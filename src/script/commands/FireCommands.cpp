// The fires that the script lights and puts out.

#include "gameplay/Fires.h"
#include "peds/Ped.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"

namespace {

// Both ways of lighting a fire end in CFires::StartScriptFire with this one size, and the number
// it returns goes back to the script through the fire operand. A null entity lights a fire at a
// spot; the other commands are bound straight to CFires.
constexpr float kScriptFireSize = 0.8f;

void StartScriptFire(GroundPoint point, int32_t& fire) {
    fire = CFires::StartScriptFire(point, nullptr, kScriptFireSize);
}

/// The fire burns the entity, and moves with it.
void StartEntityFire(CPhysical& entity, int32_t& fire) {
    fire = CFires::StartScriptFire(entity.GetPosition(), &entity, kScriptFireSize);
}

} // namespace

void AddFireCommands(ScriptCommandTable& table) {
    table.Add(724, "StartScriptFire", StartScriptFire);
    table.Add(725, "IsScriptFireExtinguished", CFires::IsScriptFireOut);
    table.Add(726, "RemoveScriptFire", CFires::RemoveScriptFire);
    table.Add(799, "RemoveAllScriptFires", CFires::RemoveAllScriptFires);
    // StartEntityFire takes the common base, so the parameter type here keeps the operand to a
    // vehicle.
    table.Add(810, "StartVehicleFire", [](CVehicle& vehicle, int32_t& fire) { StartEntityFire(vehicle, fire); });
    table.Add(811, "StartPedFire", [](CPed& ped, int32_t& fire) { StartEntityFire(ped, fire); });
}
