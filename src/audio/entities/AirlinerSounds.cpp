/*
 * Chooses an airliner's flight phase from its distance along the flight path and its speed, then
 * queues the looping layers that make up that phase's sound. `ProcessAirliner` does the range
 * check, now and then redraws the shared damping, and calls one function per phase. Those
 * functions work out volumes and pitches and pass them to the layer helpers, which fill the
 * manager's single shared request and queue it before the next layer overwrites it. The layers
 * carry to different distances, so a far airliner is heard by its drone alone.
 */
#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "vehicles/Plane.h"

using namespace EntitySounds;

namespace {

constexpr float kAirlinerRange = 440.0f;
constexpr float kStereoRange = 240.0f;
constexpr float kTaxiSpeed = 0.103344f; ///< Units per frame; slower counts as standing.

uint8_t gDamping = 0; ///< Percent by which some airliner volumes are lowered.

enum class Phase : uint8_t { Standing = 0, Taxiing = 1, TakeOff = 2, Cruise = 3, Approach = 4, LandingRoll = 5 };

// The tests run in order along the path, each relying on the earlier ones having failed. With
// take-off at 1000 and landing at 5000, the plane is on the ground up to 1000, taking off to 1300,
// cruising to 4650, approaching to 5000 and rolling out after that.
Phase PhaseOf(float d, float takeOff, float landing, float speed) {
    if (d <= takeOff) {
        return speed > kTaxiSpeed ? Phase::Taxiing : Phase::Standing;
    }
    if (d <= takeOff + 300.0f) {
        return Phase::TakeOff;
    }
    if (d <= landing - 350.0f) {
        return Phase::Cruise;
    }
    if (d <= landing) {
        return Phase::Approach;
    }
    return speed > kTaxiSpeed ? Phase::LandingRoll : Phase::Standing;
}

/// Queues a positional loop when its volume comes out above 0.
void Loop(const VehicleAudioParams& params, int32_t sample, int32_t counter, uint32_t hz, float maxDistance,
          int32_t release, int32_t emitting) {
    CSoundRequest& r = gAudioManager.request;
    if (params.distance >= maxDistance) {
        return;
    }
    r.distance = params.distance;
    r.position = params.vehicle->GetPosition();
    SetLooping(r, counter, 1, 4.0f, maxDistance, release);
    r.sampleId = sample;
    r.frequency = hz;
    // The clamp must come before the narrowing cast: the fades may land slightly outside 0 to 127,
    // and -1 would turn into 255.
    QueueAttenuated(static_cast<uint8_t>(std::clamp(emitting, 0, 127)));
}

// Damping stays below 60, so at least about two fifths of the volume remains: 127 at 59 percent
// loses 74 and gives 53.
int32_t Damped(int32_t volume) {
    return volume - volume * gDamping / 100;
}

/// Loud near, half as loud far off; damped when near.
int32_t DistanceShaped(const VehicleAudioParams& params, float base) {
    // The value rises with distance, from half of `base` at 0 towards the whole at 180. Base 75
    // has a half of 37, giving 37 at distance 0 and 55 at 90, before damping. Damping stops at
    // about 126 units.
    const float g = params.distance / 180.0f;
    const int32_t half = static_cast<int32_t>(base / 2.0f);
    const int32_t v = half + static_cast<int32_t>(g * static_cast<float>(half));
    return g < 0.7f ? Damped(v) : v;
}

int32_t GroundWhine(const VehicleAudioParams& params) {
    // The same curve as `DistanceShaped` with base 75, written with ready-made constants: 37 at
    // distance 0, 55 at 90.
    const int32_t v = static_cast<int32_t>(params.distance * 0.20555556f) + 37;
    return params.distance / 180.0f < 0.7f ? Damped(v) : v;
}

/// False beyond the stereo range, where the rest of the phase is skipped.
bool Stereo(const VehicleAudioParams& params, int32_t emitting) {
    // The layers that callers queue after this one reach 180 units at most, so skipping them
    // beyond 240 loses nothing. The drone reaches 440 and is therefore queued before this call.
    if (params.distance >= kStereoRange) {
        return false;
    }
    const uint32_t hz = CSampleManager::GetSampleFrequency(210);
    for (int side = 0; side < 2; ++side) {
        CSoundRequest& r = gAudioManager.request;
        r.sampleId = 210;
        r.bank = 0;
        // Each side has its own counter, which keeps the two requests for one sample distinct; the
        // second also runs 200 Hz higher.
        r.counter = 5 + side;
        r.priority = 1;
        r.frequency = hz + (side == 0 ? 0u : 200u);
        r.is2D = true;
        r.pan = side == 0 ? 0 : 127;
        r.maxDistance = kStereoRange;
        r.distance = params.distance;
        r.dopplerFactor = 4.0f;
        r.loopCount = 0;
        r.restart = false;
        r.releaseFrames = 12;
        r.reflect = false;
        QueueAttenuated(static_cast<uint8_t>(std::clamp(emitting, 0, 127)));
    }
    return true;
}

void Drone(const VehicleAudioParams& p, int32_t volume) {
    Loop(p, 207, 0, CSampleManager::GetSampleFrequency(207), kAirlinerRange, 5, volume);
}

void Whine(const VehicleAudioParams& p, int32_t volume) {
    // Pitch climbs with distance, from 22,050 Hz at 0 to about 33,000 Hz at 180.
    Loop(p, 211, 1, static_cast<uint32_t>(p.distance * 60.833336f + 22050.0f), 180.0f, 4, volume);
}

void Roar(const VehicleAudioParams& p, int32_t volume, uint32_t hz) {
    Loop(p, 208, 3, hz, 180.0f, 4, volume);
}

void Turbine(const VehicleAudioParams& p, int32_t volume, uint32_t hz) {
    Loop(p, 212, 2, hz, 170.0f, 4, volume);
}

void OnGround(const VehicleAudioParams& p, float speed, bool rolling) {
    Drone(p, 20);
    Whine(p, GroundWhine(p));
    if (rolling) {
        // Maps speed to 0 to 1, from the taxi threshold up to about 0.7 units per frame. `rolling`
        // is set only above that threshold, so the factor is not negative.
        const float c = std::min((speed - kTaxiSpeed) * 1.6760077f, 1.0f);
        Roar(p, Damped(static_cast<int32_t>(c * 127.0f)), static_cast<uint32_t>(c * 6050.0f + 16000.0f));
    }
    Turbine(p, 18, 29500);
}

void Taxiing(const VehicleAudioParams& p, float speed) {
    const float c = std::min((speed - kTaxiSpeed) * 1.6760077f, 1.0f);
    Drone(p, 20);
    if (!Stereo(p, static_cast<int32_t>(c * 127.0f))) {
        return;
    }
    Whine(p, DistanceShaped(p, 75.0f - 75.0f * c));
    // The ramps meet their fixed values at 0.2, so nothing jumps there: 0.2 gives volume 127,
    // 22,050 Hz and 44,100 Hz. At 0.1 they give 63, 19,025 Hz and 36,800 Hz.
    const bool fast = c >= 0.2f;
    const int32_t r = fast ? 127 : static_cast<int32_t>(c * 635.0f);
    Roar(p, r - r * gDamping / 100, fast ? 22050u : static_cast<uint32_t>(c * 30250.0f + 16000.0f));
    Turbine(p, 18, fast ? 44100u : static_cast<uint32_t>(c * 73000.0f + 29500.0f));
}

// `b` is the distance past the take-off point, 0 to 300. Over it the drone grows from 20 to the
// 127 that `Cruise` uses, while the stereo pair and the turbine fade out.
void TakeOff(const VehicleAudioParams& p, float b) {
    Drone(p, static_cast<int32_t>(0.35666668f * b) + 20);
    if (!Stereo(p, static_cast<int32_t>(127.0f - 0.42333335f * b))) {
        return;
    }
    Roar(p, 127 - static_cast<int32_t>(1.27f * static_cast<float>(gDamping)), 22050);
    Turbine(p, static_cast<int32_t>(18.0f - 0.06f * b), 44100);
}

// `e` is the distance left to touch-down, so it falls from 350 to 0. The drone sinks from 127 to
// 20 and the turbine reaches 18 at 29,500 Hz, the values `OnGround` carries on with.
void Approach(const VehicleAudioParams& p, float e) {
    Drone(p, static_cast<int32_t>(0.30571428f * e) + 20);
    Whine(p, DistanceShaped(p, 75.0f - 0.21428572f * e));
    Roar(p, 127 - static_cast<int32_t>(1.27f * static_cast<float>(gDamping)), 22050);
    Turbine(p, static_cast<int32_t>(18.0f - 0.05142857f * e), static_cast<uint32_t>(e * 41.714287f + 29500.0f));
}

void Cruise(const VehicleAudioParams& p) {
    Drone(p, 127);
    Roar(p, 63 - static_cast<int32_t>(0.63f * static_cast<float>(gDamping)), 22050);
}

} // namespace

void CAudioManager::ProcessAirliner(VehicleAudioParams& params) {
    const CPlane* plane = params.vehicle->AsPlane();
    const CFlightPathManager* path = CPlane::GetFlightPath();
    if (plane == nullptr || path == nullptr || !VehicleWithin(params, kAirlinerRange)) {
        return;
    }
    const uint32_t period = random[0] % 6 + 3;
    // The damping is redrawn only on frames that divide by the random period and holds in between.
    // One value serves all airliners.
    if (frameCounter % period == 0) {
        gDamping = static_cast<uint8_t>(random[1] % 60);
    }
    // A plane index past the table reads the last entry instead of running off the array.
    const size_t index = std::min<size_t>(plane->planeIndex, CFlightPathManager::kNumPlanes - 1);
    const float d = path->planeDistance[index];
    const float takeOff = path->takeOffDistance;
    const float landing = path->touchDownDistance;
    const float speed = plane->speedPerFrame;
    switch (PhaseOf(d, takeOff, landing, speed)) {
    case Phase::Standing:
        OnGround(params, speed, false);
        break;
    case Phase::LandingRoll:
        OnGround(params, speed, true);
        break;
    case Phase::Taxiing:
        Taxiing(params, speed);
        break;
    case Phase::TakeOff:
        TakeOff(params, d - takeOff);
        break;
    case Phase::Cruise:
        Cruise(params);
        break;
    case Phase::Approach:
        Approach(params, landing - d);
        break;
    }
}
