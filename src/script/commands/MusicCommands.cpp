// The music that the script asks for, mission audio slots, and the mood of the player's remarks.

#include "audio/SoundFrontEnd.h"
#include "audio/music/MusicManager.h"
#include "audio/music/UserMusic.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The scripted finale starts from the track's beginning.
constexpr int32_t kFinaleStart = 1;

/// The script counts the slots from 1.
void ClearMissionAudio(int32_t slot) {
    CSoundFrontEnd::ClearMissionSpeech(static_cast<uint8_t>(slot - 1));
}

/// The player's own music must be known before a track is asked for.
void RequestScriptedMusicTrack(int32_t track, int32_t offset) {
    cCustomSoundTrack::Instance();
    CSoundFrontEnd::PlayMusicTrack(static_cast<uint8_t>(track), offset);
}

void StartScriptedMusic() {
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::FrontEnd);
    CSoundFrontEnd::PlayMusicTrack(MusicTrack::Finale, kFinaleStart);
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
