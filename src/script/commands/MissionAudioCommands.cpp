// The music mode, a mission's own music and speech, and the police radio's report of a place.

#include "audio/SoundFrontEnd.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// Mission tracks follow the radio's in the music table.
constexpr uint32_t kFirstMissionTrack = 64;
constexpr uint32_t kTrackMask = 255;

/// The script counts the speech slots from 1; only the low byte counts, so any number the script gives stays defined.
uint8_t SpeechSlot(int32_t slot) {
    return static_cast<uint8_t>(static_cast<uint32_t>(slot) - 1u);
}

void PlayMissionMusic(int32_t track) {
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::FrontEnd);
    CSoundFrontEnd::PlayMusicTrack(
        static_cast<int32_t>((static_cast<uint32_t>(track) + kFirstMissionTrack) & kTrackMask), 0);
    CSoundFrontEnd::StartMusic();
}

} // namespace

void AddMissionAudioCommands(ScriptCommandTable& table) {
    table.Add(880, "SetMusicMode",
              [](bool on) { CSoundFrontEnd::ChangeMusicMode(on ? eMusicMode::Game : eMusicMode::FrontEnd); });
    table.Add(921, "PlayMissionMusic", PlayMissionMusic);
    table.Add(943, "ReportPoliceLocation", [](GroundPoint point) { CSoundFrontEnd::ReportPoliceLocation(point); });

    table.Add(980, "LoadMissionSpeechSlot",
              [](int32_t slot, ScriptText name) { CSoundFrontEnd::LoadMissionSpeech(SpeechSlot(slot), name); });
    table.Add(981, "HasMissionSpeechLoaded", [](int32_t slot) {
        return CSoundFrontEnd::GetMissionSpeechState(SpeechSlot(slot)) == eSpeechLoadState::Loaded;
    });
    table.Add(982, "PlayMissionSpeech", [](int32_t slot) { CSoundFrontEnd::StartMissionSpeech(SpeechSlot(slot)); });
    table.Add(983, "HasMissionSpeechFinished",
              [](int32_t slot) { return CSoundFrontEnd::HasMissionSpeechEnded(SpeechSlot(slot)); });
    table.Add(988, "SetMissionSpeechPosition", [](int32_t slot, GroundPoint point) {
        CSoundFrontEnd::SetMissionSpeechPosition(SpeechSlot(slot), point);
    });
}
