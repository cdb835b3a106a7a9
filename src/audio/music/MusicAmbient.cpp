// Ambient music: which theme the place calls for, and how loud it is heard from where the camera stands.

#include <algorithm>

#include "audio/music/MusicState.h"
#include "control/camera/Camera.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/WaterSurface.h"
#include "host/LevelState.h"
#include "render/renderer/AttributeZones.h"
#include "script/ScriptEngine.h"

namespace music_manager {
namespace {

// Ambient tracks, by what they accompany.
constexpr uint8_t kTown = 11;
constexpr uint8_t kHarbour = 12;
constexpr uint8_t kSawmill = 13;
constexpr uint8_t kStormInland = 14;
constexpr uint8_t kStormAtSea = 15;
constexpr uint8_t kStormOverChannel = 16;
constexpr uint8_t kWarehouse = 17;
constexpr uint8_t kMansion = 18;
constexpr uint8_t kClub = 19;
constexpr uint8_t kMall = 20;
constexpr uint8_t kStadium = 21;
constexpr uint8_t kMusicPoint = 22;
constexpr uint8_t kOtherInterior = 23;

constexpr int32_t kCityArea = 0;
constexpr int32_t kCityAreaVariant = 13;
constexpr int32_t kMallArea = 2;
constexpr uint8_t kWaterCounterMax = 75;

constexpr float kPointInner = 20.0f;  ///< Within this the music point plays at its volume.
constexpr float kPointReach = 65.0f;  ///< Beyond this the theme of the place takes over again.
constexpr float kPointHeard = 100.0f; ///< Beyond this the music point is not heard.
constexpr float kPointFalloff = 0.0222f;
constexpr float kPointOuterSlope = 3.6286f;
constexpr float kHeightFull = 20.0f; ///< Camera height in units below which ambient music is at full volume.
constexpr float kHeightSpan = 70.0f; ///< Over which it fades to nothing.
constexpr float kRampTop = 110.0f;
constexpr float kRampStep = 1.8333f; ///< Per frame.
constexpr float kStormRampStep = 20.0f;
constexpr float kMallShare = 0.3f;
constexpr float kWaterVolume = 1.4667f; ///< Per step of the water counter or of the water seen.

struct AreaTheme {
    int32_t firstArea = 0;
    int32_t lastArea = 0;
    uint8_t track = 0;
};

constexpr AreaTheme kAreaThemes[] = {
    {1, 2, kMall}, {3, 3, kSawmill}, {4, 4, kWarehouse}, {5, 5, kMansion}, {14, 16, kStadium}, {17, 17, kClub},
};

bool IsStormTrack(uint8_t track) {
    return track >= kStormInland && track <= kStormOverChannel;
}

bool IsCityArea(int32_t area) {
    return area == kCityArea || area == kCityAreaVariant;
}

bool StormRaging() {
    const bool storm = CWeatherCycle::oldType == WeatherType::Storm || CWeatherCycle::newType == WeatherType::Storm;
    return storm && CWeatherCycle::interpolation > 1.0f;
}

float CameraDistanceToPoint(const State& s) {
    return (gCamera.GetPosition() - s.ambientPoint).Length();
}

bool NearMusicPoint(const State& s) {
    return CScriptEngine::musicPointVolume != 0 && CameraDistanceToPoint(s) < kPointReach;
}

void StepWaterCounter(State& s, bool waterSeen) {
    if (waterSeen) {
        s.waterCounter = s.waterCounter > 0 ? static_cast<uint8_t>(s.waterCounter - 1) : 0;
    } else if (s.waterCounter < kWaterCounterMax) {
        ++s.waterCounter;
    }
}

/// Out of doors: the harbour by the water, the town inland, the storm themes in a storm.
uint8_t OutdoorTheme(State& s) {
    const bool waterSeen = CWaterSurface::GetWaterSeenAmount() >= kWaterCounterMax;
    StepWaterCounter(s, waterSeen);
    if (!waterSeen && s.waterCounter > 0) {
        return StormRaging() ? kStormInland : kTown;
    }
    if (s.waterCounter != 0) {
        if (CWaterSurface::AreWavesNear()) {
            return kHarbour;
        }
        const bool keep = s.playingTrack == kTown || s.playingTrack == kHarbour;
        return keep ? s.playingTrack : kTown;
    }
    if (StormRaging()) {
        return CAttributeZones::cameraOverChannel ? kStormOverChannel : kStormAtSea;
    }
    return kHarbour;
}

float HeightFactor() {
    const float height = gCamera.GetPosition().z;
    return std::clamp(1.0f - (height - kHeightFull) / kHeightSpan, 0.0f, 1.0f);
}

float MusicPointVolume(float distance, float b) {
    const float flag = CScriptEngine::musicPointVolume;
    if (distance > kPointReach) {
        return b * kPointOuterSlope * (distance - kPointReach);
    }
    if (distance >= kPointInner) {
        return flag * (b * 127.0f + (kPointInner - distance) * kPointFalloff * b * 127.0f) / 127.0f;
    }
    return flag * b * 127.0f / 127.0f;
}

float RampVolume(State& s, uint8_t track, float b) {
    const float step = IsStormTrack(s.playingTrack) ? kStormRampStep : kRampStep;
    s.ambientRamp = std::min(s.ambientRamp + step, kRampTop);
    if (track == kTown || track == kHarbour) {
        const float water = track == kTown ? s.waterCounter : static_cast<float>(CWaterSurface::GetWaterSeenAmount());
        const float volume = water * kWaterVolume;
        return gCurrentArea == kMallArea ? volume / 4.0f : volume;
    }
    return track == kMall ? s.ambientRamp * b * kMallShare : s.ambientRamp * b;
}

} // namespace

bool IsAmbient(uint8_t track) {
    return track >= MusicTrack::kFirstAmbient && track <= MusicTrack::kLastAmbient;
}

uint8_t ChooseAmbient(State& s) {
    const int32_t area = gCurrentArea;
    if (!IsCityArea(area)) {
        for (const AreaTheme& row : kAreaThemes) {
            if (area >= row.firstArea && area <= row.lastArea) {
                return row.track;
            }
        }
        return kOtherInterior;
    }
    return NearMusicPoint(s) ? kMusicPoint : OutdoorTheme(s);
}

uint8_t AmbientVolume(State& s, uint8_t track) {
    const float b = HeightFactor();
    float volume = 0.0f;
    if (CScriptEngine::musicPointVolume != 0 && CameraDistanceToPoint(s) < kPointHeard) {
        volume = MusicPointVolume(CameraDistanceToPoint(s), b);
    } else {
        volume = RampVolume(s, track, b);
    }
    return static_cast<uint8_t>(std::clamp(volume, 0.0f, 127.0f));
}

} // namespace music_manager
