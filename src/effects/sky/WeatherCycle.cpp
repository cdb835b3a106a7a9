/*
 * Runs the weather as a blend between an old and a new type, with the fraction of the game hour as
 * the blend factor. Update first steps the types when an hour turns, then runs lightning and
 * thunder, then derives amounts such as rain, wind and fog from a table of traits. Particle
 * effects come last because they read those amounts. Forced weather replaces the table's choice of
 * the next type, and one snapshot of the state can be saved and restored.
 */
#include "effects/sky/WeatherCycle.h"

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "effects/GameClock.h"
#include "effects/ScanLines.h"
#include "effects/TimeCycle.h"
#include "host/LevelState.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/cutscene/Cutscene.h"

#include <algorithm>

namespace {

struct WeatherTraits {
    float wind = 0.0f;
    bool cloudy = false;
    bool foggy = false;
    bool wet = false;
    bool rainy = false;
    bool glaring = false;
};

/// By type.
constexpr WeatherTraits kTraits[] = {
    {.wind = 0.25f},
    {.wind = 0.7f, .cloudy = true},
    {.wind = 1.0f, .cloudy = true, .wet = true, .rainy = true},
    {.cloudy = true, .foggy = true},
    {.glaring = true},
    {.wind = 2.0f, .cloudy = true, .wet = true, .rainy = true},
    {.cloudy = true},
    {.cloudy = true, .foggy = true, .wet = true},
};

/// The type of each hour.
constexpr int16_t kCycle[CWeatherCycle::kCycleLength] = {
    0, 4, 0, 1, 1, 0, 0, 0, 4, 4, 0, 2, 0, 0, 1, 1, 3, 1, 0, 0, 0, 1, 2, 3, 1, 1, 0, 4, 0, 0, 1, 3,
    2, 3, 1, 0, 0, 1, 5, 1, 0, 4, 4, 0, 0, 0, 0, 4, 0, 0, 1, 3, 1, 0, 1, 1, 0, 4, 1, 5, 1, 0, 0, 4};

struct Lightning {
    bool running = false;
    uint32_t startFrame = 0;
    uint32_t duration = 0;       ///< Frames.
    uint32_t lastToggleTime = 0; ///< Game milliseconds.
    uint32_t thunderTime = 0;    ///< 0 while no thunder is due.
};

struct SavedWeather {
    WeatherType oldType = WeatherType::Sunny;
    WeatherType newType = WeatherType::Sunny;
    float interpolation = 0.0f;
    float rain = 0.0f;
    float wetFogAmount = 0.0f;
};

Lightning gLightning;
SavedWeather gSaved;
int32_t gAudioEntity = -1;

const WeatherTraits& TraitsOf(WeatherType type) {
    // The remainder keeps the index inside the table for any value; None, as -1, lands on the last
    // entry.
    return kTraits[static_cast<size_t>(type) % std::size(kTraits)];
}

/// How much of the present blend has the trait.
template <typename Trait>
float ShareOf(Trait WeatherTraits::*trait) {
    // The flags count as 0 or 1 here. Halfway from Sunny to Cloudy, cloudy gives 0.5 and wind
    // gives 0.475, midway between 0.25 and 0.7.
    return Lerp<float>(TraitsOf(CWeatherCycle::oldType).*trait, TraitsOf(CWeatherCycle::newType).*trait,
                       CWeatherCycle::interpolation);
}

void StepHour() {
    using W = CWeatherCycle;
    const float fraction = CGameClock::GetHourFraction();
    // The fraction falls back only when a new hour starts, so a drop below the last stored value
    // marks the change. This is why the interpolation must be stored at the end of each step.
    if (fraction < W::interpolation) {
        W::oldType = W::newType;
        if (W::forcedType != WeatherType::None) {
            W::newType = W::forcedType;
        } else {
            // The index stands still while weather is forced, so the cycle later resumes where it
            // stopped. It advances before the lookup: after Init the first pick is entry 1, and
            // entry 63 is followed by entry 0.
            W::cycleIndex = static_cast<int32_t>((static_cast<uint32_t>(W::cycleIndex) + 1) % W::kCycleLength);
            W::newType = static_cast<WeatherType>(kCycle[W::cycleIndex]);
        }
    }
    W::interpolation = fraction;
}

/// A shorter strike was farther off, so its thunder comes later.
void EndStrike() {
    constexpr uint32_t kLongestStrike = 20;
    constexpr uint32_t kDelayPerFrame = 150;
    gLightning.running = false;
    gLightning.duration = std::min(CFrameTimer::frameCounter - gLightning.startFrame, kLongestStrike);
    // A strike of 5 frames thunders (20 - 5) * 150 = 2250 ms later, and one of 20 frames or more
    // has no delay. There is one slot, so a strike that ends while thunder is pending replaces it.
    gLightning.thunderTime = CFrameTimer::gameTime + (kLongestStrike - gLightning.duration) * kDelayPerFrame;
    CWeatherCycle::lightningFlash = false;
}

void UpdateLightning(int32_t drawn) {
    constexpr int32_t kStrikeChance = 200; // In 65,536, each frame.
    constexpr int32_t kGoOnBits = 0xE0;
    constexpr uint32_t kShortestFlashMs = 50;
    bool& flash = CWeatherCycle::lightningFlash;
    // Both ends of the blend must be Rainy, and the hourly table never has two such hours in a
    // row. Leaving this state puts out the flash but keeps thunder that is already due.
    if (CWeatherCycle::oldType != WeatherType::Rainy || CWeatherCycle::newType != WeatherType::Rainy ||
        CWeatherCycle::IsHidden()) {
        gLightning.running = flash = false;
        return;
    }

    if (!gLightning.running) {
        // About one frame in 328 starts a strike.
        if (drawn < kStrikeChance) {
            gLightning.running = flash = true;
            gLightning.startFrame = CFrameTimer::frameCounter;
            gLightning.lastToggleTime = CFrameTimer::gameTime;
        }
    } else if ((drawn & kGoOnBits) == 0) {
        EndStrike();
    } else if (CFrameTimer::gameTime - gLightning.lastToggleTime > kShortestFlashMs && flash != (Random_Next() & 1)) {
        flash = !flash;
        gLightning.lastToggleTime = CFrameTimer::gameTime;
    }
}

void UpdateThunder() {
    if (gLightning.thunderTime == 0 || CFrameTimer::gameTime <= gLightning.thunderTime) {
        return;
    }
    const uint32_t duration = gLightning.duration;
    CSoundFrontEnd::AddEntityEvent(gAudioEntity, eSoundEvent::Thunder, static_cast<float>(duration));
    // The cap of 20 on the duration keeps both casts in range: the longest strike gives 900 and
    // 120, one of 5 frames gives 300 and 90.
    CPad::StartVibration(0, static_cast<int16_t>(duration * 40 + 100), static_cast<uint8_t>(duration * 2 + 80));
    gLightning.thunderTime = 0;
}

float SunGlare(int32_t drawn) {
    float glare = CWeatherCycle::extraSunniness;
    if (glare > 0.0f) {
        // Full glare needs a sun direction z of at least 1/7; at or below zero the glare is gone.
        glare = std::clamp(glare * std::min(7.0f * gTimeCycle->GetSunDirection().z, 1.0f), 0.0f, 1.0f);
        if (!CScanLines::flashActive) {
            // The flicker dims the glare by up to 31 * 0.007, about 22 percent. It uses the low
            // five bits of the draw, apart from the three that decide whether a strike goes on.
            glare *= 1.0f - static_cast<float>(drawn & 31) * 0.007f;
        }
    }
    return glare;
}

float Darkness() {
    constexpr int kDawnHour = 6;
    constexpr int kDuskHour = 20;
    const float fraction = static_cast<float>(CGameClock::minutes) / CGameClock::kMinutesPerHour;
    if (CGameClock::hours == kDawnHour) {
        return 1.0f - fraction;
    }
    if (CGameClock::hours == kDuskHour) {
        return fraction;
    }
    // The dawn and dusk hours have already returned, so it does not matter whether the range
    // includes its ends. At 6:15 the darkness is 0.75, at 20:15 it is 0.25.
    return CGameClock::HourInRange(kDawnHour, kDuskHour) ? 0.0f : 1.0f;
}

// The order matters: background colour, glare, clipped wind and street lights read amounts set
// earlier in this function.
void DeriveAmounts(int32_t drawn) {
    using W = CWeatherCycle;
    W::wetness = ShareOf(&WeatherTraits::wet);
    // Rain follows the new type alone, so it jumps to 0.5 or 0 as the hour turns while wetness
    // blends gradually.
    W::rain = TraitsOf(W::newType).rainy ? 0.5f : 0.0f;
    // Rises over the first quarter of the hour, holds at 1 and falls over the last: 0.4 at both
    // 0.1 and 0.9.
    W::wetFogAmount = W::newType == WeatherType::WetFog
                          ? std::min({4.0f * W::interpolation, 4.0f - 4.0f * W::interpolation, 1.0f})
                          : 0.0f;
    W::cloudiness = ShareOf(&WeatherTraits::cloudy);
    W::fogginess = ShareOf(&WeatherTraits::foggy);
    W::backgroundColour = W::fogginess > 0.0f ? gFogColour.WithAlpha(0) : W::kClearBackground;
    W::extraSunniness = ShareOf(&WeatherTraits::glaring);
    W::sunGlare = SunGlare(drawn);
    W::wind = ShareOf(&WeatherTraits::wind);
    W::windClipped = std::min(W::wind, 1.0f);
    W::streetLights = std::max({Darkness(), W::wetness, W::fogginess, W::rain, W::wetFogAmount});
}

} // namespace

void CWeatherCycle::Init() {
    oldType = newType = WeatherType::ExtraSunny;
    forcedType = WeatherType::None;
    interpolation = 0.0f;
    cycleIndex = 0;
    lightDirection = kDefaultLightDirection;
    // A strike left running needs no reset here, because UpdateLightning ends it when it finds
    // ExtraSunny.
    gLightning.thunderTime = 0;

    gAudioEntity = CSoundFrontEnd::CreateEntity(eAudioEntityType::Weather);
    if (gAudioEntity >= 0) {
        CSoundFrontEnd::SetEntityActive(gAudioEntity, true);
    }
}

void CWeatherCycle::Update() {
    StepHour();
    // One number a frame serves the lightning and the flicker of the sun's glare.
    const int32_t drawn = Random_Next() & 0xFFFF;
    UpdateLightning(drawn);
    UpdateThunder();
    DeriveAmounts(drawn);
    if (!IsHidden()) {
        AddRainEffects();
    }
    if (IsClearWeather(newType) && gCurrentArea == 0 && !CutsceneRunning) {
        AddDistantSunnyParticle();
    }
}

void CWeatherCycle::ForceWeather(WeatherType type) {
    if (type == WeatherType::None || IsWeatherType(ToUnderlying(type))) {
        forcedType = type;
    }
}

void CWeatherCycle::ForceWeatherNow(WeatherType type) {
    if (IsWeatherType(ToUnderlying(type))) {
        // Setting both ends removes the blend, and the forced type keeps the next hour from
        // changing it.
        forcedType = oldType = newType = type;
    }
}

void CWeatherCycle::SaveState() {
    gSaved = {oldType, newType, interpolation, rain, wetFogAmount};
}

// The next Update derives rain and wet fog afresh. It also compares the restored interpolation
// with the clock, so a clock standing earlier in its hour counts as a new hour. The forced type
// and the cycle index are not part of the snapshot.
void CWeatherCycle::RestoreState() {
    oldType = gSaved.oldType;
    newType = gSaved.newType;
    interpolation = gSaved.interpolation;
    rain = gSaved.rain;
    wetFogAmount = gSaved.wetFogAmount;
}

bool CWeatherCycle::IsHidden() {
    return CAttributeZones::IsPlayerSheltered() || CAttributeZones::IsCameraSheltered() ||
           gTimeCycle->overrideAmount > 0.0f;
}
