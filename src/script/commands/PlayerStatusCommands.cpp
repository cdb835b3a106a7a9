// The player's standing: his state, the police's interest in him, what he touches, and the pads.

#include "control/Pad.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/player/WantedState.h"
#include "script/CommandTable.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace {

// The override follows `on` both ways, but the marked vehicles are stopped only when it is
// switched on. Switching it off just clears the override and starts nothing moving again.
void SetPoliceIgnorePlayer(CPlayerPed& player, bool on) {
    player.wanted.overrides.Set(WantedOverride::IgnoredByPolice, on);
    if (on) {
        CWorldGrid::StopMarkedVehicles();
    }
}

// In a vehicle it is the vehicle's list of touched entities that is searched, so an object that
// only the car touches counts.
bool IsPlayerTouchingObject(CPlayerPed& player, CObject& object) {
    return VehicleOrPed(player).IsInTouchedList(&object);
}

} // namespace

void AddPlayerStatusCommands(ScriptCommandTable& table) {
    table.Add(309, "IsPlayerArrested", [](CPlayerInfo& player) { return player.IsArrested(); });
    table.Add(603, "IsPlayerStatePlaying", [](CPlayerInfo& player) { return player.IsPlaying(); });
    table.Add(582, "IsPlayerInRemoteMode", [](CPlayerInfo& player) { return player.IsRemoteVehicleActive(); });
    table.Add(676, "IsPlayerStopped", [](CPlayerInfo& player) { return IsPlayerStill(player); });
    table.Add(677, "IsPedStopped", [](CPed& ped) { return IsPedStill(ped); });
    table.Add(381, "IsPlayerTouchingObject", IsPlayerTouchingObject);
    table.Add(506, "GetPlayerPed", [](CPlayerInfo& player, int32_t& ped) { ped = CPools::GetPedHandle(player.ped); });

    table.Add(453, "GetPlayerWantedLevel", [](CPlayerPed& player, int32_t& level) { level = player.wanted.level; });
    // Registered directly, so the parameters of `SetLevelCap` itself are the arguments of the
    // command.
    table.Add(501, "SetMaxWantedLevel", CWantedState::SetLevelCap);
    table.Add(508, "SetPoliceIgnorePlayer", SetPoliceIgnorePlayer);

    // The script names the pad by its own index here, not through a player, while
    // GetControllerMode below reads only the pad that `CPad::Player()` returns.
    table.Add(550, "SetPadFlag",
              [](ScriptIndex<CPad::kNumPads> pad, bool on) { CPad::PadByIndex(pad).ScriptSwitch = on; });
    table.Add(664, "GetControllerMode", [](int32_t& mode) { mode = static_cast<int32_t>(CPad::Player().ControlMode); });
}
