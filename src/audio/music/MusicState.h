#pragma once

// What the music manager's files share. Nothing outside src/audio/music includes this.

#include <array>
#include <cstdint>

#include "audio/music/MusicManager.h"
#include "base/Vector.h"
#include "world/PointerWatch.h"

namespace music_manager {

constexpr int32_t kRadioSlot = 0;
constexpr uint8_t kFullVolume = 127;
constexpr uint8_t kCentrePan = 63;
constexpr uint8_t kNoFadeIn = 255;
constexpr uint8_t kFadeStep = 6; ///< Volume gained per frame while a track fades in.
constexpr uint8_t kFadeDelayFrames = 3;
constexpr uint8_t kTargetVolume = 100;
constexpr int32_t kStationCount = 11;   ///< Stations 0 to 9 and the user track.
constexpr uint8_t kNameShowFrames = 90; ///< The station name stays up three seconds after a change.

struct State {
    bool initialised = false;
    bool disabled = false;
    bool stepOffFlag = false;
    bool confirmStep = false;
    bool finalePlayed = false;
    uint8_t fadeDelay = 0;    ///< Frames before a new track fades in.
    uint8_t volume = 0;       ///< 0 to 127.
    uint8_t targetVolume = 0; ///< 0 to 127.
    uint8_t requestedTrack = MusicTrack::kNone;
    bool requested = false;
    uint8_t savedTrack = MusicTrack::kNone;
    bool saved = false;
    int32_t requestStart = 0; ///< Milliseconds.
    bool frontEndActive = false;
    std::array<MusicTrackRecord, MusicTrack::kCount> tracks = {};
    bool pendingReset = false;
    float pendingResetTime = 0.0f; ///< Seconds.
    bool pendingChange = false;
    uint8_t pendingStation = MusicTrack::kNone;
    int32_t pendingStart = -1; ///< Milliseconds, or -1.
    uint8_t menuStation = MusicTrack::kNone;
    uint8_t wantedTrack = MusicTrack::kNone;
    uint8_t playingTrack = MusicTrack::kNone;
    MusicMode requestedMode = MusicMode::Idle;
    MusicMode currentMode = MusicMode::Idle;
    MusicMode pendingMode = MusicMode::Idle;
    uint8_t startValue = 0; ///< Given with the wanted track: not 0 makes it loop.
    bool changing = false;
    uint8_t nextTrack = MusicTrack::kNone;
    bool nextLooping = false; ///< The track to start loops at its end.
    bool starting = false;
    uint8_t fadeInCounter = kNoFadeIn;
    bool leavingMute = false;
    bool modeChangePending = false;
    bool keepWanted = false;
    std::array<float, kStationCount> listeningTimes = {}; ///< Seconds.
    float stationStartTime = 0.0f;                        ///< Seconds of unscaled time.
    int32_t offsetIndex = 0;
    bool singletonWanted = false;
    uint8_t stepCounter = 0;   ///< Stations stepped, 0 to 11.
    uint8_t stepCountdown = 0; ///< Frames.
    bool inRadioVehicle = false;
    bool wasInRadioVehicle = false;
    uint8_t waterCounter = 0;         ///< 0 to 75.
    bool modeChangeSaved = false;     ///< The position was saved for the mode change under way.
    bool trackChangeSaved = false;    ///< The position was saved for the track change under way.
    bool stepSaved = false;           ///< The position was saved for the station stepping under way.
    bool requestSaved = false;        ///< The position was saved for the request that takes slot 0.
    bool speechHold = false;          ///< Mission speech counts as playing until the next game-radio service.
    uint32_t lastStepClickMs = 0;     ///< Real ms of the last station-step click.
    float ambientRamp = 0.0f;         ///< 0 to 110: how far ambient music has faded in.
    uint8_t nameHold = 0;             ///< Frames the station name waits while a request runs.
    uint8_t nameShow = 0;             ///< Frames the station name stays up after the station changed.
    WatchedPtr<CVehicle> lastVehicle; ///< The last vehicle given the menu's station.
    CVector ambientPoint{300.7f, -322.0f, 12.0f}; ///< Where the script's positional music plays from.
};

State& Get();
bool SlotPlays(bool pausedCounts);
/// Notes where the playing track is, and the time listened to a station.
void SavePlayingPosition();
float NonScaledSeconds();
/// The audio manager's frame count, which paces track changes.
uint32_t AudioFrame();
void StopSlotUntilQuiet();
/// The front end's next track becomes the wanted one, with the loop setting it was asked with.
void TakeWantedTrack(State& s);
void RestoreSavedRequest();
void ReloadListeningTimes();
void ServiceFrontEnd();
void ServiceGameRadio();
bool IsInRadioVehicle();
/// The ambient track (11 to 23) for the place and the weather.
uint8_t ChooseAmbient(State& s);
/// The volume of an ambient track for the camera's height and the script's music point; raises the fade-in ramp.
uint8_t AmbientVolume(State& s, uint8_t track);
bool IsAmbient(uint8_t track);

} // namespace music_manager
