// The game radio: the station of the player's vehicle, stepped through with two buttons, or ambient music by the
// place; a track that the script asks for takes slot 0 from both.

#include <algorithm>
#include <iterator>

#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicState.h"
#include "audio/music/UserMusic.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "vehicles/Vehicle.h"

namespace music_manager {
namespace {

constexpr int16_t kNoRadioModels[] = {162, 197};
constexpr int16_t kPoliceModels[] = {138, 147, 148, 157, 158, 196};
constexpr int16_t kTaxiModels[] = {151, 166, 181};
constexpr int16_t kGunVan = 138;      ///< Its vehicle-weapon button shares the station buttons.
constexpr uint8_t kStationSteps = 12; ///< Stations 0 to 9, the user track and off.
constexpr uint8_t kStepBack = kStationSteps - 1;
constexpr uint8_t kStepCountdownFrames = 9;
constexpr uint8_t kStepOffCountdown = 8;
constexpr uint32_t kStepClickMs = 100;   ///< Real ms between two tuning clicks.
constexpr uint8_t kSpeechVolume = 31;    ///< The radio under mission speech.
constexpr uint8_t kSpeechRiseStart = 20; ///< Frames after speech before the radio rises again.
constexpr uint8_t kSpeechRiseEnd = 40;
constexpr int32_t kRequestStep = 2048; ///< A request set aside resumes on a multiple of this many ms.
constexpr float kTargetHeard = 55.0f;  ///< In slow motion the radio sounds from the camera's target up to here.
constexpr float kTargetNear = 10.0f;
constexpr float kTargetFalloff = 0.0222f;

/// Areas whose sound has no room for a radio.
constexpr int32_t kQuietAreas[] = {1, 4, 5, 14, 15, 16, 17};

template <class T, size_t N>
bool IsOneOf(T value, const T (&values)[N]) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

bool IsPolice(const CVehicle& vehicle) {
    return IsOneOf(vehicle.modelIndex, kPoliceModels);
}

/// A taxi plays the dispatch channel, and keeps no station of its own, only while the script has that radio on.
bool IsDispatchedTaxi(const CVehicle& vehicle) {
    return CScriptEngine::taxiDispatchRadio && IsOneOf(vehicle.modelIndex, kTaxiModels);
}

bool HasOwnStation(const CVehicle& vehicle) {
    return !IsPolice(vehicle) && !IsDispatchedTaxi(vehicle);
}

bool PlayerCanListen(const CPlayerPed* player) {
    if (player == nullptr) {
        return true;
    }
    const bool leaving = player->state == ePedState::PulledOut || player->state == ePedState::GetOut ||
                         player->state == ePedState::Arrested;
    return !leaving && !player->flags.Test(EntityFlag::RemoveFromWorld);
}

CVehicle* RadioVehicle() {
    CVehicle* vehicle = FindPlayerVehicleForAudio();
    if (vehicle == nullptr || vehicle->status == EntityStatus::Wrecked ||
        IsOneOf(vehicle->modelIndex, kNoRadioModels) || !PlayerCanListen(GetCurrentPlayerPed())) {
        return nullptr;
    }
    return vehicle;
}

bool RadioAllowedHere() {
    return !IsOneOf(gCurrentArea, kQuietAreas) && CSampleManager::GetMusicMasterVolume() != 0;
}

bool SpeechPlays() {
    return gAudioManager.initialised &&
           (gAudioManager.IsMissionSpeechPlaying(0) || gAudioManager.IsMissionSpeechPlaying(1));
}

/// The station that stepping starts from: ambient music counts as off.
uint8_t StepBase(const CVehicle& vehicle) {
    return IsAmbient(vehicle.radioStation) ? RadioStation::Off : vehicle.radioStation;
}

void ReadStepButtons(State& s, const CVehicle& vehicle) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player != nullptr && (player->state == ePedState::Dying || player->state == ePedState::Dead)) {
        return;
    }
    const CPad& pad = CPad::Player();
    if (!HasOwnStation(vehicle) || (vehicle.modelIndex == kGunVan && pad.VehicleGunHeld())) {
        return;
    }
    const uint8_t step = pad.MusicNextPressed() ? 1 : (pad.MusicPrevPressed() ? kStepBack : 0);
    if (step == 0) {
        return;
    }
    s.stepCountdown = kStepCountdownFrames;
    s.nameShow = kNameShowFrames;
    s.stepCounter = static_cast<uint8_t>(s.stepCounter + step);
    if (s.stepCounter >= kStationSteps) {
        s.stepCounter = static_cast<uint8_t>(s.stepCounter - kStationSteps);
    }
}

/// No radio here: stepping stops, and a running request is set aside to be taken up in the next radio vehicle.
void LeaveRadio(State& s) {
    s.fadeInCounter = kNoFadeIn;
    s.stepCounter = 0;
    s.stepCountdown = 0;
    s.confirmStep = false;
    if (!s.requested) {
        return;
    }
    s.savedTrack = s.requestedTrack;
    s.saved = true;
    if (s.requestedTrack < MusicTrack::kCount) {
        // Just back from the mute, slot 0 tells nothing: the request keeps the start it was given.
        MusicTrackRecord& record = s.tracks[s.requestedTrack];
        record.savedPositionMs = s.leavingMute ? s.requestStart : CSampleManager::GetStreamPosition(kRadioSlot);
        record.framesSinceSaved = 0;
    }
}

void ApplyStationChange(State& s, CVehicle& vehicle) {
    if (IsPolice(vehicle)) {
        s.wantedTrack = MusicTrack::kFirstAmbient;
    } else if (IsDispatchedTaxi(vehicle)) {
        s.wantedTrack = MusicTrack::kTaxi;
    } else {
        s.wantedTrack = s.pendingStation;
        vehicle.radioStation = s.pendingStation;
    }
    if (s.pendingStart != -1 && s.pendingStation < MusicTrack::kCount) {
        s.tracks[s.pendingStation].savedPositionMs = s.pendingStart;
        s.tracks[s.pendingStation].framesSinceSaved = 0;
    }
    s.pendingChange = false;
}

void EnterVehicle(State& s, CVehicle& vehicle) {
    if (s.pendingChange) {
        ApplyStationChange(s, vehicle);
        return;
    }
    if (gOptions.radioForNewVehicles && HasOwnStation(vehicle) && s.lastVehicle.Get() != &vehicle) {
        vehicle.radioStation = gOptions.radioStation;
        s.lastVehicle = &vehicle;
    }
    s.wantedTrack = CMusicManager::GetVehicleStation(vehicle);
}

void StartRequest(State& s) {
    const uint8_t track = s.requestedTrack;
    const int32_t start = s.requestStart != 0 ? s.requestStart : CMusicManager::GetResumePosition(track);
    s.playingTrack = MusicTrack::kNone;
    s.nextTrack = track;
    if (CSampleManager::StartStream(track, start, kRadioSlot)) {
        CSampleManager::SetStreamVolume(kFullVolume, kCentrePan, false, kRadioSlot);
        s.requested = true;
        s.requestStart = 0;
    }
}

/// The script's track has slot 0 to itself, and steps down under mission speech.
void ServeRequest(State& s) {
    if (!SlotPlays(false)) {
        s.requestSaved = false;
        StartRequest(s);
    } else if (s.requested) {
        s.playingTrack = s.nextTrack;
        CSampleManager::SetStreamVolume(SpeechPlays() ? kSpeechVolume : kFullVolume, kCentrePan, false, kRadioSlot);
    } else {
        if (!s.requestSaved) {
            SavePlayingPosition();
            s.requestSaved = true;
        }
        CSampleManager::StopStream(kRadioSlot);
        s.playingTrack = MusicTrack::kNone; // The radio starts its station afresh afterwards.
    }
}

void ClickStep(State& s, const CVehicle& vehicle) {
    const uint8_t target = static_cast<uint8_t>((StepBase(vehicle) + s.stepCounter) % kStationSteps);
    if (target == RadioStation::Off) {
        if (s.stepCountdown == kStepOffCountdown) {
            s.stepOffFlag = true;
        }
        return;
    }
    s.stepOffFlag = false;
    if (!gAudioManager.initialised) {
        return;
    }
    const uint32_t now = CFrameTimer::nonPausingTime;
    if (now - s.lastStepClickMs >= kStepClickMs) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RadioTuning);
        s.lastStepClickMs = now;
    }
    gAudioManager.scanner.PlayStatic();
}

void StepStations(State& s, const CVehicle& vehicle) {
    if (s.stepCountdown > 0) {
        --s.stepCountdown;
        if (s.stepCountdown == 0 && s.stepCounter != 0) {
            s.confirmStep = true;
        }
    }
    if (s.stepCounter != 0) {
        ClickStep(s, vehicle);
    }
}

void ConfirmStationStep(State& s, CVehicle& vehicle) {
    // A car that last played the after-finale track steps on from the menu's station.
    const uint8_t before = vehicle.radioStation == MusicTrack::kAfterFinale ? gOptions.radioStation : StepBase(vehicle);
    const uint8_t station = static_cast<uint8_t>((before + s.stepCounter) % kStationSteps);
    vehicle.radioStation = station;
    s.wantedTrack = station;
    FrontEnd_SetRadioStation(gFrontEnd, station);
    if ((before == RadioStation::Off) != (station == RadioStation::Off)) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::RadioClick);
    }
    s.stepCounter = 0;
    s.stepCountdown = 0;
    s.confirmStep = false;
}

/// The loudest a station may be this frame, by slow motion, speech and the rise after speech.
uint8_t StationCeiling(State& s, uint8_t& pan) {
    pan = kCentrePan;
    const CEntity* target = gCamera.m_target;
    const bool slowMotion = CFrameTimer::IsSlowMotion();
    if (slowMotion && target != nullptr) {
        const float base = SpeechPlays() ? kFullVolume / 4.0f : kFullVolume;
        const float distance = (target->GetPosition() - gCamera.GetPosition()).Length();
        if (distance >= kTargetHeard) {
            return 0;
        }
        pan = CAudioManager::ComputePan(CAudioManager::WorldToListener(target->GetPosition()), kTargetHeard);
        const float volume = distance >= kTargetNear ? (kTargetHeard - distance) * kTargetFalloff * base : base;
        return static_cast<uint8_t>(std::clamp(volume, 0.0f, 127.0f));
    }
    if (!slowMotion && s.playingTrack == MusicTrack::kLastNews) {
        CSampleManager::SetMusicFadeVolume(kFullVolume);
        return kFullVolume;
    }
    if (SpeechPlays()) {
        s.fadeInCounter = 0;
        return kSpeechVolume;
    }
    if (s.fadeInCounter == kNoFadeIn) {
        return kFullVolume;
    }
    const uint8_t count = s.fadeInCounter++;
    if (s.fadeInCounter >= kSpeechRiseEnd) {
        s.fadeInCounter = kNoFadeIn;
    }
    return count < kSpeechRiseStart ? kSpeechVolume : static_cast<uint8_t>(4 * count - 49);
}

void FadeInStation(State& s, uint8_t ceiling, uint8_t pan) {
    if (s.fadeDelay > 0) {
        --s.fadeDelay;
    } else if (s.volume < s.targetVolume) {
        s.volume = static_cast<uint8_t>(std::min<int32_t>(s.volume + kFadeStep, s.targetVolume));
    }
    CSampleManager::SetStreamVolume(std::min(s.volume, ceiling), pan, false, kRadioSlot);
}

/// A track that ended starts again and takes its volume in the same frame.
void KeepPlaying(State& s) {
    if (!SlotPlays(true)) {
        if (s.playingTrack == MusicTrack::kAfterFinale) {
            s.finalePlayed = true;
        } else if (s.playingTrack > MusicTrack::kLastAmbient) {
            return;
        }
        s.ambientRamp = 0.0f;
        CSampleManager::StartStream(s.playingTrack, 0, kRadioSlot);
    }
    if (IsAmbient(s.playingTrack)) {
        CSampleManager::SetStreamVolume(AmbientVolume(s, s.playingTrack), kCentrePan, true, kRadioSlot);
        return;
    }
    uint8_t pan = kCentrePan;
    const uint8_t ceiling = StationCeiling(s, pan);
    FadeInStation(s, ceiling, pan);
}

void NoteStartedTrack(State& s, CVehicle* vehicle, uint8_t track) {
    const bool stormHandOver = s.playingTrack >= 14 && s.playingTrack <= 16 && track >= 14 && track <= 16;
    if (stormHandOver) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::AmbientWind);
    }
    s.playingTrack = track;
    s.changing = false;
    if (vehicle != nullptr) {
        // Police cars and dispatched taxis take the track too: a taxi keeps 25 once its dispatch ends.
        vehicle->radioStation = IsAmbient(track) ? RadioStation::Off : track;
        if (HasOwnStation(*vehicle)) {
            s.nameShow = kNameShowFrames;
        }
    }
    if (track <= MusicTrack::kUserTrack) {
        s.stationStartTime = NonScaledSeconds();
    }
}

void ChangeRadioTrack(State& s, CVehicle* vehicle) {
    // Slot 0 falls quiet at once; the new track replaces the old one on the next even frame.
    s.changing = true;
    CSampleManager::SetStreamVolume(0, kCentrePan, false, kRadioSlot);
    if (AudioFrame() % 2 != 0) {
        return;
    }
    const uint8_t track = s.nextTrack;
    if (track == MusicTrack::kNone || (track == MusicTrack::kUserTrack && !UserMusic_HasTracks())) {
        return;
    }
    if (!CSampleManager::StartStream(track, CMusicManager::GetResumePosition(track), kRadioSlot)) {
        return; // Tried again on a later frame.
    }
    s.ambientRamp = 0.0f;
    if (IsAmbient(track)) {
        CSampleManager::SetStreamVolume(AmbientVolume(s, track), kCentrePan, true, kRadioSlot);
    } else {
        s.volume = 0;
        s.targetVolume = kFullVolume;
    }
    NoteStartedTrack(s, vehicle, track);
}

void PlayRadio(State& s, CVehicle* vehicle) {
    if (s.stepCountdown > 0 || s.confirmStep) {
        if (!s.stepSaved && SlotPlays(false)) {
            SavePlayingPosition();
            s.stepSaved = true;
        }
        CSampleManager::SetStreamVolume(0, kCentrePan, false, kRadioSlot);
        CSampleManager::StopStream(kRadioSlot);
        return;
    }
    s.stepSaved = false;
    s.nextTrack = s.wantedTrack;
    if (s.nextTrack == s.playingTrack) {
        KeepPlaying(s);
    } else {
        ChangeRadioTrack(s, vehicle);
    }
}

bool HasRequest(const State& s) {
    return s.requestedTrack < MusicTrack::kCount;
}

void ServiceInVehicle(State& s, CVehicle& vehicle) {
    if (s.wasInRadioVehicle && HasRequest(s)) {
        ServeRequest(s);
        return;
    }
    // A mode change forgets the wanted track while the player stays in the car: he is then as if just in.
    if (!s.wasInRadioVehicle || s.wantedTrack == MusicTrack::kNone) {
        EnterVehicle(s, vehicle);
    } else if (s.pendingChange) {
        ApplyStationChange(s, vehicle);
    } else {
        StepStations(s, vehicle);
    }
    if (s.confirmStep) {
        ConfirmStationStep(s, vehicle);
    }
    if (IsAmbient(s.wantedTrack)) {
        s.wantedTrack = ChooseAmbient(s);
    }
    PlayRadio(s, &vehicle);
}

void ServiceOnFoot(State& s) {
    if (s.requested) {
        CSampleManager::StopStream(kRadioSlot);
        if (!SlotPlays(false)) {
            s.requested = false;
            s.requestedTrack = MusicTrack::kNone;
        }
        return;
    }
    s.wantedTrack = ChooseAmbient(s);
    PlayRadio(s, nullptr);
}

/// A request set aside resumes where it would have got to, until it would have ended.
void AgeSetAsideRequest(State& s) {
    if (!s.saved || s.savedTrack >= MusicTrack::kCount) {
        return;
    }
    const MusicTrackRecord& record = s.tracks[s.savedTrack];
    const int64_t position = int64_t{record.savedPositionMs} + int64_t{record.framesSinceSaved} * kRequestStep;
    if (position >= record.lengthMs) {
        s.saved = false;
        s.savedTrack = MusicTrack::kNone;
        s.requestStart = 0;
        return;
    }
    s.requestStart = static_cast<int32_t>(position - position % kRequestStep);
}

} // namespace

void ServiceGameRadio() {
    State& s = Get();
    s.wasInRadioVehicle = s.inRadioVehicle;
    s.inRadioVehicle = false;
    CVehicle* vehicle = nullptr;
    if (RadioAllowedHere()) {
        vehicle = RadioVehicle();
        s.inRadioVehicle = vehicle != nullptr;
        if (vehicle != nullptr) {
            ReadStepButtons(s, *vehicle);
        }
    } else {
        LeaveRadio(s);
    }
    if (vehicle != nullptr && s.saved) {
        // Taken back as asked for, not as running: the radio gives slot 0 up to it again.
        s.requestedTrack = s.savedTrack;
        s.requested = false;
        s.saved = false;
        s.savedTrack = MusicTrack::kNone;
        s.wasInRadioVehicle = true;
    }
    if (vehicle != nullptr) {
        ServiceInVehicle(s, *vehicle);
    } else {
        ServiceOnFoot(s);
    }
    CMusicManager::CountFramesAway();
    AgeSetAsideRequest(s);
    s.speechHold = false;
    s.leavingMute = false;
}

bool IsInRadioVehicle() {
    return RadioVehicle() != nullptr;
}

} // namespace music_manager

using namespace music_manager;

namespace {

struct EventPosition {
    int32_t event = 0;
    uint8_t track = 0;
    int32_t baseMs = 0; ///< Milliseconds.
};

constexpr EventPosition kEventPositions[] = {
    {40, 19, 8640}, {41, 19, 286720}, {42, 19, 509120}, {43, 18, 0}, {44, 18, 320200}, {45, 18, 672000},
};

} // namespace

uint8_t CMusicManager::GetVehicleStation(const CVehicle& vehicle) {
    if (IsPolice(vehicle)) {
        return MusicTrack::kFirstAmbient;
    }
    if (IsDispatchedTaxi(vehicle)) {
        return MusicTrack::kTaxi;
    }
    return vehicle.radioStation;
}

bool CMusicManager::IsPlayerInRadioVehicle() {
    return IsInRadioVehicle();
}

bool CMusicManager::IsRadioStationPlaying(uint8_t station) {
    const State& s = Get();
    return s.initialised && !s.disabled && s.currentMode == MusicMode::GameRadio && GetRadioStation() == station;
}

uint8_t CMusicManager::GetRadioStation() {
    const State& s = Get();
    if (const CVehicle* vehicle = RadioVehicle()) {
        if (!HasOwnStation(*vehicle)) {
            return s.menuStation == MusicTrack::kNone ? MusicTrack::kPolice : s.menuStation;
        }
        return vehicle->radioStation;
    }
    return s.menuStation == MusicTrack::kNone ? RadioStation::Off : s.menuStation;
}

void CMusicManager::SetVehicleRadioStation(uint8_t station) {
    FrontEnd_SetRadioStation(gFrontEnd, station);
    CVehicle* vehicle = RadioVehicle();
    if (vehicle != nullptr && HasOwnStation(*vehicle)) {
        vehicle->radioStation = station;
    } else {
        Get().menuStation = station;
    }
}

void CMusicManager::SetPositionForEvent(int32_t event) {
    State& s = Get();
    const int32_t r = static_cast<int32_t>(gAudioManager.random[0] % 128);
    for (const EventPosition& row : kEventPositions) {
        if (row.event != event || s.playingTrack == row.track || s.nextTrack == row.track) {
            continue;
        }
        s.tracks[row.track].savedPositionMs = r + row.baseMs;
        s.tracks[row.track].framesSinceSaved = 0;
    }
}

bool CMusicManager::IsSpeechHeld() {
    return Get().speechHold;
}

void CMusicManager::HoldSpeech() {
    Get().speechHold = true;
}
