// What the script keeps in the player's record and restart, and what it asks of his radio.

#include "audio/music/MusicManager.h"
#include "gameplay/PlayerRespawnLogic.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

void SetPlayerRecordFloat1520(float value) {
    GetCurrentPlayerInfo().scriptValue = value;
}

/// All eight characters, as the script gives them.
void SetPlayerRespawnModel(ScriptText model) {
    CPlayerRespawnLogic::respawnModel = model.characters;
}

bool IsPlayerRadioStation(uint8_t station) {
    return CMusicManager::IsRadioStationPlaying(station);
}

} // namespace

void AddPlayerRecordCommands(ScriptCommandTable& table) {
    table.Add(1520, "SetPlayerRecordFloat1520", SetPlayerRecordFloat1520);
    table.Add(1635, "SetPlayerRespawnModel", SetPlayerRespawnModel);
    table.Add(1647, "IsPlayerRadioStation", IsPlayerRadioStation);
}
