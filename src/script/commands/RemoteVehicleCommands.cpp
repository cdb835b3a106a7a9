// The toy vehicles that the player steers from afar.

#include "base/MathUtil.h"
#include "gameplay/RemoteVehicle.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

namespace {

/// The vehicle goes to the current player whatever the operand says. A model that cannot be built now gives none; the
/// model is the operand's low 16 bits.
void GivePlayerRemoteVehicle(int32_t, GroundPoint point, float heading, int16_t model) {
    if (!CVehicle::CanBeBuilt(model) || !IsModelReady(model)) {
        return;
    }
    CRemoteVehicle::GivePlayer(model, point, DegToRad(heading));
}

void GetPlayerRemoteVehicle(CPlayerInfo& player, int32_t& result) {
    result = CPools::GetVehicleHandle(player.remoteVehicle.Get());
}

} // namespace

void AddRemoteVehicleCommands(ScriptCommandTable& table) {
    table.Add(1038, "BlowUpRemoteControlledVehicle", [] { GetCurrentPlayerInfo().BlowUpRemoteVehicle(true); });
    table.Add(1248, "EndPlayerRemoteVehicle", [] { GetCurrentPlayerInfo().BlowUpRemoteVehicle(false); });
    table.Add(1139, "GivePlayerRemoteVehicle", GivePlayerRemoteVehicle);
    table.Add(1161, "GetPlayerRemoteVehicle", GetPlayerRemoteVehicle);
    table.Add(1167, "SetRemoteVehicleDetonation", [](bool on) { CScriptEngine::remoteFireDetonationOff = !on; });
    table.Add(1243, "SetRemoteVehicleContactDetonation",
              [](bool on) { CScriptEngine::remoteContactDetonationOff = !on; });
}
