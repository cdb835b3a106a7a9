// The music that the script asks for, mission audio slots, and the mood of the player's remarks.

#include "audio/SoundFrontEnd.h"
#include "audio/music/MusicManager.h"
#include "audio/music/UserMusic.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The start value of the scripted finale: not 0 asks it to loop.
constexpr int32_t kFinaleStartValue = 1;

/// The script counts the slots from 1.
void ClearMissionAudio(int32_t slot) {
    CSoundFrontEnd::ClearMissionSpeech(static_cast<uint8_t>(slot - 1));
}

/// The player's own music must be known before a track is asked for. The track waits for the radio as a station
/// change from the offset.
void RequestScriptedMusicTrack(int32_t track, int32_t offset) {
    cCustomSoundTrack::Instance();
    CSoundFrontEnd::QueueStationChange(static_cast<uint8_t>(track), offset);
}

void StartScriptedMusic() {
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::FrontEnd);
    CSoundFrontEnd::PlayMusicTrack(MusicTrack::Finale, kFinaleStartValue);
}

void StopScriptedMusic() {
    CSoundFrontEnd::StopScriptedMusic();
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::Game);
}

} // namespace

void AddMusicCommands(ScriptCommandTable& table) {
    table.Add(1042, "ClearMissionAudio", ClearMissionAudio);
    table.Add(1059, "RequestScriptedMusicTrack", RequestScriptedMusicTrack);
    table.Add(1092, "StartScriptedMusic", StartScriptedMusic);
    table.Add(1093, "StopScriptedMusic", StopScriptedMusic);
    table.Add(1255, "IgnoreTwoOperands1255", [](int32_t, bool flag) { CSoundFrontEnd::scriptSoundSwitch = flag; });
    table.Add(1256, "SetPlayerCommentMood",
              [](int32_t, int32_t mood, uint32_t durationMs) { CSoundFrontEnd::SetPlayerVoiceSet(mood, durationMs); });
}
