// The game radio: the station of the player's vehicle, or ambient music by the place.

#include <algorithm>
#include <iterator>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicState.h"
#include "audio/music/UserMusic.h"
#include "base/Random.h"
#include "effects/water/WaterSurface.h"
#include "script/ScriptEngine.h"
#include "vehicles/Vehicle.h"

namespace music_manager {
namespace {

constexpr int16_t kNoRadioModels[] = {162, 197};
constexpr int16_t kPoliceModels[] = {138, 147, 148, 157, 158, 196};
constexpr int16_t kTaxiModels[] = {151, 166, 181};
constexpr uint8_t kWaterCounterMax = 75;

template <size_t N>
bool IsOneOf(int16_t model, const int16_t (&models)[N]) {
    return std::find(std::begin(models), std::end(models), model) != std::end(models);
}

/// A taxi plays the dispatch channel, and keeps no station of its own, only while the script has that radio on.
bool IsDispatchedTaxi(int16_t model) {
    return CScriptEngine::taxiDispatchRadio && IsOneOf(model, kTaxiModels);
}

CVehicle* RadioVehicle() {
    CVehicle* vehicle = FindPlayerVehicleForAudio();
    if (vehicle == nullptr || vehicle->status == EntityStatus::Wrecked ||
        IsOneOf(vehicle->modelIndex, kNoRadioModels)) {
        return nullptr;
    }
    return vehicle;
}

/// Near water the harbour theme, in town the city theme; the counter keeps the change from flickering.
uint8_t ChooseAmbient(State& s) {
    const bool waterSeen = CWaterSurface::GetWaterSeenAmount() >= kWaterCounterMax;
    if (waterSeen) {
        s.waterCounter = s.waterCounter > 0 ? static_cast<uint8_t>(s.waterCounter - 1) : 0;
    } else if (s.waterCounter < kWaterCounterMax) {
        ++s.waterCounter;
    }
    if (waterSeen || s.waterCounter == 0) {
        if (s.waterCounter != 0) {
            const bool keep =
                s.playingTrack == MusicTrack::kFirstAmbient || s.playingTrack == MusicTrack::kFirstAmbient + 1;
            return keep ? s.playingTrack : MusicTrack::kFirstAmbient;
        }
        return MusicTrack::kFirstAmbient + 1;
    }
    return MusicTrack::kFirstAmbient;
}

bool IsAmbient(uint8_t track) {
    return track >= MusicTrack::kFirstAmbient && track <= MusicTrack::kLastAmbient;
}

void PlayWanted(State& s, CVehicle* vehicle) {
    s.nextTrack = s.wantedTrack;
    if (s.nextTrack == s.playingTrack) {
        if (!SlotPlays(true) && s.playingTrack <= MusicTrack::kLastAmbient) {
            CSampleManager::StartStream(s.playingTrack, 0, kRadioSlot);
        }
        return;
    }
    s.changing = true;
    CSampleManager::SetStreamVolume(0, kCentrePan, false, kRadioSlot);
    if (s.audioFrame % 2 != 0) {
        return;
    }
    if (SlotPlays(false)) {
        SavePlayingPosition();
        CSampleManager::StopStream(kRadioSlot);
        return;
    }
    const uint8_t track = s.nextTrack;
    if (track == MusicTrack::kNone || (track == MusicTrack::kUserTrack && !UserMusic_HasTracks())) {
        s.playingTrack = track;
        return;
    }
    if (!CSampleManager::StartStream(track, CMusicManager::GetResumePosition(track), kRadioSlot)) {
        return;
    }
    s.fadeDelay = kFadeDelayFrames;
    s.volume = 0;
    s.targetVolume = kFullVolume;
    s.playingTrack = track;
    s.changing = false;
    if (vehicle != nullptr) {
        vehicle->radioStation = IsAmbient(track) ? MusicTrack::kFirstAmbient : track;
    }
    if (track <= MusicTrack::kUserTrack) {
        s.stationStartTime = NonScaledSeconds();
    }
}

void FadeInRadio(State& s) {
    if (s.playingTrack != s.nextTrack || !SlotPlays(false)) {
        return;
    }
    if (s.fadeDelay > 0) {
        --s.fadeDelay;
        return;
    }
    if (s.volume < s.targetVolume) {
        s.volume = static_cast<uint8_t>(std::min<int32_t>(s.volume + kFadeStep, s.targetVolume));
    }
    CSampleManager::SetStreamVolume(s.volume, kCentrePan, IsAmbient(s.playingTrack), kRadioSlot);
}

} // namespace

void ServiceGameRadio() {
    State& s = Get();
    s.wasInRadioVehicle = s.inRadioVehicle;
    CVehicle* vehicle = CSampleManager::GetMusicMasterVolume() != 0 ? RadioVehicle() : nullptr;
    s.inRadioVehicle = vehicle != nullptr;
    if (vehicle == nullptr) {
        // Without a radio vehicle a pending request stops slot 0 and is dropped once it is quiet.
        if (s.requested) {
            CSampleManager::StopStream(kRadioSlot);
            if (!SlotPlays(false)) {
                s.requested = false;
                s.requestedTrack = MusicTrack::kNone;
            }
        } else {
            s.wantedTrack = ChooseAmbient(s);
            PlayWanted(s, nullptr);
            FadeInRadio(s);
        }
    } else {
        if (s.pendingChange) {
            const bool police = IsOneOf(vehicle->modelIndex, kPoliceModels);
            s.wantedTrack = police ? MusicTrack::kFirstAmbient : s.pendingStation;
            if (!police && s.pendingStation < MusicTrack::kFirstAmbient) {
                vehicle->radioStation = s.pendingStation;
            }
            if (s.pendingStart != -1 && s.pendingStation < MusicTrack::kCount) {
                s.tracks[s.pendingStation].savedPositionMs = s.pendingStart;
                s.tracks[s.pendingStation].framesSinceSaved = 0;
            }
            s.pendingChange = false;
        } else if (!s.wasInRadioVehicle || s.wantedTrack == MusicTrack::kNone) {
            // Also after a mode change, which forgets the wanted track while the player stays in the car.
            s.wantedTrack = CMusicManager::GetVehicleStation(*vehicle);
        }
        if (IsAmbient(s.wantedTrack)) {
            s.wantedTrack = ChooseAmbient(s);
        }
        PlayWanted(s, vehicle);
        FadeInRadio(s);
    }
    CMusicManager::CountFramesAway();
}

bool IsInRadioVehicle() {
    return RadioVehicle() != nullptr;
}

} // namespace music_manager

using namespace music_manager;

namespace {

constexpr uint8_t kRadioOff = 11;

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
    if (IsOneOf(vehicle.modelIndex, kPoliceModels)) {
        return MusicTrack::kFirstAmbient;
    }
    if (IsDispatchedTaxi(vehicle.modelIndex)) {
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
        if (IsOneOf(vehicle->modelIndex, kPoliceModels) || IsDispatchedTaxi(vehicle->modelIndex)) {
            return s.menuStation == MusicTrack::kNone ? MusicTrack::kPolice : s.menuStation;
        }
        return vehicle->radioStation;
    }
    return s.menuStation == MusicTrack::kNone ? kRadioOff : s.menuStation;
}

void CMusicManager::SetVehicleRadioStation(uint8_t station) {
    CVehicle* vehicle = RadioVehicle();
    if (vehicle != nullptr && !IsOneOf(vehicle->modelIndex, kPoliceModels) && !IsDispatchedTaxi(vehicle->modelIndex)) {
        vehicle->radioStation = station;
    } else {
        Get().menuStation = station;
    }
}

void CMusicManager::SetPositionForEvent(int32_t event) {
    State& s = Get();
    const int32_t r = static_cast<int32_t>(static_cast<uint32_t>(Random_Next()) % 128);
    for (const EventPosition& row : kEventPositions) {
        if (row.event != event || s.playingTrack == row.track || s.nextTrack == row.track) {
            continue;
        }
        s.tracks[row.track].savedPositionMs = r + row.baseMs;
        s.tracks[row.track].framesSinceSaved = 0;
    }
}

void CMusicManager::ForgetVehicle(const CVehicle*) {}

void CMusicManager::DrawStationName() {}
