// Where the player comes back after a death, an arrest or a failed mission.

#include "gameplay/RespawnPoints.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

void FailMissionAndRestartAt(GroundPoint point, float heading) {
    CRespawnPoints::SetOverride(point, heading);
    GetCurrentPlayerInfo().SetFailedByScript();
}

} // namespace

void AddRestartCommands(ScriptCommandTable& table) {
    table.Add(371, "OverrideNextRestart",
              [](GroundPoint point, float heading) { CRespawnPoints::SetOverride(point, heading); });
    table.Add(507, "ClearRestartOverride", CRespawnPoints::ClearOverride);
    table.Add(602, "FailMissionAndRestartAt", FailMissionAndRestartAt);
}
