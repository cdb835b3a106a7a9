#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class CVehicle;

enum class MusicMode : uint8_t { FrontEnd = 0, GameRadio = 1, Scripted = 2, Idle = 4 };

namespace MusicTrack {
constexpr uint8_t kFirstStation = 0;
constexpr uint8_t kLastStation = 9;
constexpr uint8_t kUserTrack = 10;
constexpr uint8_t kFirstAmbient = 11;
constexpr uint8_t kLastAmbient = 23;
constexpr uint8_t kPolice = 24;
constexpr uint8_t kTaxi = 25;
constexpr uint8_t kFirstNews = 26;
constexpr uint8_t kLastNews = 39;
constexpr uint8_t kFirstCutscene = 40;
constexpr uint8_t kLastCutscene = 63;
constexpr uint8_t Finale = 64;
constexpr uint8_t kMissionComplete = 65;
constexpr uint8_t kAfterFinale = 66;
constexpr uint8_t kCount = 67;
constexpr uint8_t kNone = 68;
} // namespace MusicTrack

/// Per track: how long it is and where it was left.
struct MusicTrackRecord {
    int32_t lengthMs = 0; ///< Milliseconds.
    int32_t savedPositionMs = 0;
    int32_t framesSinceSaved = 0; ///< Audio frames since the position was saved.
};

/// The radio and the scripted music: what plays in stream slot 0. Game thread only.
class CMusicManager {
public:
    static constexpr int32_t kMsPerFrame = 33; ///< A station plays on this far for every frame away.
    static constexpr int32_t kResumeLeadMs = 500;
    static constexpr int32_t kOffsetCount = 29;

    static bool Initialise(bool disabled);
    static void ResetStations();
    /// 0 front end, 1 game radio, 2 scripted, 3 idle.
    static void ChangeMode(uint8_t mode);
    static void Service();

    static void RequestTrack(uint8_t track, uint8_t startValue);
    /// In the front end's mode, lets the next service change to the wanted track without waiting for its turn.
    static void StartWantedTrack();
    static void SetRadioStation(uint8_t track);
    static void ClearRequest();
    static void StopRequestedTrack();
    /// False for a station above 66.
    static bool QueueStationChange(uint8_t station, int32_t startMs);
    static uint8_t GetRadioStation();
    /// While the music is on and the game radio plays that station.
    static bool IsRadioStationPlaying(uint8_t station);
    /// Police vehicles play ambient music, taxis their own track, every other vehicle its station byte.
    static uint8_t GetVehicleStation(const CVehicle& vehicle);
    static void SetVehicleRadioStation(uint8_t station);
    static bool IsPlayingTrack(uint8_t track);
    static void PlayScriptedTrack(uint8_t track);
    static void StartScriptedTrack();
    static void StopScriptedMusic();
    static std::span<float> GetListeningTimes();
    static int32_t GetFavouriteStation();
    static void SetPositionForEvent(int32_t event);
    static void DrawStationName();
    static void ResetHook(uint32_t gameTimeMs);
    static void StopUserTrack();
    /// Set by the front-end sounds until the next game-radio service; mission speech counts as playing meanwhile.
    static bool IsSpeechHeld();
    static void HoldSpeech();

    static bool IsInitialised();
    /// The player sits in a vehicle whose radio the music follows.
    static bool IsPlayerInRadioVehicle();
    static MusicMode GetCurrentMode();
    static uint8_t GetPlayingTrack();
    /// The file of a track; empty for the user track and for numbers outside the table.
    static std::string_view GetTrackName(int32_t track);
    static void SetTrackLength(int32_t track, int32_t lengthMs);
    static const MusicTrackRecord& GetTrack(int32_t track);
    /// Where track `track` starts when it is resumed now.
    static int32_t GetResumePosition(int32_t track);
    /// Counts a frame away for tracks 0 to 39.
    static void CountFramesAway();
};
