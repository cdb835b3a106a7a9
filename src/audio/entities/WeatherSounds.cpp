/*
 * Makes the thunder, rain and wind sounds, and the looping sound of effect emitters.
 * ProcessWeather runs the three weather sounds in turn; they are unplaced, so each sets its own
 * volume and adds the shared request directly. ProcessEmitter has a position and goes through
 * QueueAttenuated instead. The thunder counter and the distance to the nearest swaying building
 * persist between calls.
 */
#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/RotorWash.h"
#include "render/renderer/AttributeZones.h"
#include "world/Entity.h"

namespace {

constexpr uint16_t kThunderEvent = 183;
constexpr float kFullHeadroom = 20.0f;
constexpr float kWindRange = 75.0f;
// Lies far beyond kWindRange, so after a reset the wind stays silent until a nearer building is
// recorded.
constexpr float kNoSwayingBuilding = 999999.9f;

uint8_t gThunderCounter = 0; ///< 0 to 3.

// Leaves the volume to the caller. The release applies to looping sounds alone, and one-shots get
// 0.
void Unplaced(CSoundRequest& r, int32_t sample, int32_t counter, int32_t priority, uint8_t pan, bool looping,
              int32_t release) {
    r.sampleId = sample;
    r.bank = 0;
    r.counter = counter;
    r.priority = priority;
    r.frequency = CSampleManager::GetSampleFrequency(sample);
    r.is2D = true;
    r.pan = pan;
    r.loopCount = looping ? 0 : 1;
    r.restart = !looping;
    r.releaseFrames = looping ? release : 0;
    r.reflect = false;
    r.dopplerFactor = 0.0f;
}

void Thunder(CAudioManager& manager, float value) {
    CSoundRequest& r = manager.request;
    const bool loud = value >= 10.0f;
    // A value of 4 gives 73 and one of 12 gives 86. From 26 on the result passes 127, hence the
    // clamp before the cast below.
    int32_t volume = loud ? static_cast<int32_t>((value - 10.0f) * 3.0f) + 80 : static_cast<int32_t>(value * 2.0f) + 65;
    if (gCamera.m_headroom < kFullHeadroom) {
        volume /= 2;
    }
    // The increment below can leave 4 behind, so the wrap is made here before use: 0, 1, 2, 3, 0.
    if (gThunderCounter >= 4) {
        gThunderCounter = 0;
    }
    // The pan varies from 55 to 70, around the 63 that rain and wind use.
    Unplaced(r, loud ? 166 : 167, gThunderCounter++, 0, static_cast<uint8_t>((manager.random[2] & 15) + 55), false, 0);
    // Replaces the sample's own rate, which Unplaced has just filled in.
    r.frequency = static_cast<uint32_t>(3500 + manager.RandomVariation(700));
    r.volume = static_cast<uint8_t>(std::clamp(volume, 0, 127));
    manager.AddRequest();
}

void Rain(CAudioManager& manager) {
    if (!(CWeatherCycle::rain > 0.0f) ||
        (CAttributeZones::IsPlayerSheltered() && CAttributeZones::IsCameraSheltered())) {
        return;
    }
    CSoundRequest& r = manager.request;
    Unplaced(r, 258, 4, 1, 63, true, 30);
    r.volume = static_cast<uint8_t>(std::clamp(CWeatherCycle::rain * 25.0f, 0.0f, 127.0f));
    if (r.volume != 0) {
        manager.AddRequest();
    }
}

void Wind(CAudioManager& manager) {
    float pushX = 0.0f;
    float pushY = 0.0f;
    CRotorWash::GetPush(gCamera.m_matrix.position, pushX, pushY);
    const float distance = CEntity::nearestSwayingBuildingDistance;
    if (!(distance < kWindRange)) {
        return;
    }
    // The stronger axis of the rotor push, capped at 1, competes with the weather's wind, and the
    // larger one wins.
    const float e = std::max(std::min(std::max(std::fabs(pushX), std::fabs(pushY)) * 10.0f, 1.0f), CWeatherCycle::wind);
    if (e > 0.0f) {
        CSoundRequest& r = manager.request;
        Unplaced(r, 232, 5, 1, 63, true, 7);
        const float volume =
            e * 0.013333334f * (kWindRange - distance) * static_cast<float>(manager.random[1] % 10 + 45);
        r.volume = static_cast<uint8_t>(std::clamp(volume, 0.0f, 127.0f));
        if (r.volume != 0) {
            manager.AddRequest();
        }
    }
    // Clears the distance once used, so a building left behind does not keep the wind going.
    CEntity::nearestSwayingBuildingDistance = kNoSwayingBuilding;
}

} // namespace

void CAudioManager::ProcessWeather(int32_t index) {
    const CAudioEntity& entity = entities[static_cast<size_t>(index)];
    // Looks at the first event slot alone.
    if (entity.eventCount > 0 && entity.eventIds[0] == kThunderEvent) {
        Thunder(*this, entity.eventValues[0]);
    }
    Rain(*this);
    Wind(*this);
}

void CAudioManager::ProcessEmitter(void* emitter) {
    // The pointer arrives untyped and must refer to a CEffectEmitter.
    const auto* source = static_cast<const CEffectEmitter*>(emitter);
    const float squared = GetDistanceSquared(source->position);
    constexpr float kRange = 35.0f;
    if (squared >= kRange * kRange) {
        return;
    }
    request.distance = std::sqrt(squared);
    request.position = source->position;
    request.sampleId = 211;
    request.bank = 0;
    request.counter = 0;
    request.priority = 4;
    request.frequency = 15591;
    request.maxDistance = kRange;
    request.dopplerFactor = 2.0f;
    request.is2D = false;
    request.loopCount = 0;
    request.restart = false;
    request.releaseFrames = 3;
    request.reflect = false;
    EntitySounds::QueueAttenuated(40);
}
