// The radio in the player's car, the news streams, and the music that comes from a place.

#include "audio/music/MusicManager.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/ScriptRecords.h"
#include "script/commands/Topics.h"

namespace {

constexpr size_t kNumNewsStreams = MusicTrack::kLastNews - MusicTrack::kFirstNews + 1;

/// Only the broadcast stations and the closing tune are told to the script.
void GetPlayerRadioStation(int32_t& station) {
    const uint8_t playing = CMusicManager::GetRadioStation();
    const bool told = playing <= MusicTrack::kLastStation || playing == MusicTrack::kAfterFinale;
    station = told ? playing : kNoScriptHandle;
}

} // namespace

void AddRadioCommands(ScriptCommandTable& table) {
    table.Add(1315, "GetPlayerRadioStation", GetPlayerRadioStation);
    table.Add(1366, "SetTaxiDispatchRadio", [](bool on) { CScriptEngine::taxiDispatchRadio = on; });
    table.Add(1367, "SetMusicPointVolume",
              [](int32_t volume) { CScriptEngine::musicPointVolume = static_cast<uint8_t>(volume); });
    table.Add(1410, "SetRadioStationToNews", [](ScriptIndex<kNumNewsStreams> news) {
        CMusicManager::SetRadioStation(static_cast<uint8_t>(MusicTrack::kFirstNews + news.value));
    });
}
