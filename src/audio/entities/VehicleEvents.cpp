/*
 * Plays the sounds of vehicle events such as doors, bumps, crashes and shots. ProcessVehicleEvents
 * walks the events recorded for the current entity, and OneEvent finds the kVehicleEvents row
 * whose range holds the event and calls its routine. Most routines only choose sample, counter,
 * volume and pitch and leave the range test and queueing to Play. The sounds go through one shared
 * request, so a field that one sound sets stays for the next unless it is overwritten. gCounters
 * keeps rotation and hold-off state between calls.
 */
#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "control/Pad.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"

using namespace EntitySounds;

namespace {

/// Counters of the vehicle events, shared by all vehicles.
struct VehicleEventCounters {
    // These four numbers start at the low end of the ranges passed to NextRotating, such as 82 for
    // the bumps' 82 to 84. If a range changes, its start value here must change with it.
    uint8_t bump = 82;
    uint8_t tyreBurst = 91;
    uint8_t crash = 41;
    uint8_t weapon = 53;
    bool rotorSecond = false;   ///< Event 31 alternates its counter.
    bool fallSecond = false;    ///< The falling sample alternates.
    uint32_t bikeFallGuard = 0; ///< Manager frame before which event 164 is not heard again.
};

VehicleEventCounters gCounters;

// The routines fill this by position, so the order of the fields is part of the contract: swapping
// two of them would compile and silently change the sounds. Values left off the end give a
// one-shot without reflection.
struct EventSound {
    int32_t sample = 0;
    int32_t counter = 0;
    int32_t volume = 0; ///< Emitting.
    uint32_t frequency = 0;
    float range = 0.0f; ///< Radius and max distance.
    int32_t priority = 0;
    float doppler = 0.0f;
    bool reflect = false;
    bool looping = false;
    int32_t release = 0;
};

// Reads an entry of the manager's table and draws nothing new, so two calls with the same k in one
// routine see the same number. The index is not checked; callers here pass 0 to 4.
uint32_t Rnd(int k) {
    return gAudioManager.random[static_cast<size_t>(k)];
}

// The sum is signed and 64 bits wide so that a downward variation larger than hz ends at 0 instead
// of wrapping to a huge frequency: 100 with a variation of -300 gives 0.
uint32_t Spread(uint32_t hz, int32_t bound) {
    return static_cast<uint32_t>(std::max<int64_t>(static_cast<int64_t>(hz) + gAudioManager.RandomVariation(bound), 0));
}

uint32_t SampleHz(int32_t sample) {
    return CSampleManager::GetSampleFrequency(sample);
}

// Writes the playback fields afresh for each sound because the request is shared. For instance,
// is2D must be cleared here, since WeaponFire sets it for its close-range pair. A loop gets
// loopCount 0 and a release time, a one-shot gets loopCount 1 and restart. Volumes outside 0 to
// 127 are clamped, so callers may pass a computed value as it is.
void Play(VehicleAudioParams& params, const EventSound& s) {
    if (!VehicleWithin(params, s.range)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = s.sample;
    r.bank = 0;
    r.counter = s.counter;
    r.priority = s.priority;
    r.frequency = s.frequency;
    r.maxDistance = s.range;
    r.dopplerFactor = s.doppler;
    r.is2D = false;
    r.loopCount = s.looping ? 0 : 1;
    r.restart = !s.looping;
    r.releaseFrames = s.looping ? s.release : 0;
    r.reflect = s.reflect;
    QueueAttenuated(static_cast<uint8_t>(std::clamp(s.volume, 0, 127)));
}

int32_t DoorSample(const VehicleAudioParams& params, bool closed) {
    constexpr std::array<int32_t, 4> kClosed = {230, 227, 298, 0};
    constexpr std::array<int32_t, 4> kOpened = {231, 228, 299, 0};
    // A vehicle without a row uses kind 0, and the clamp keeps the kind inside both tables. Kind
    // 1, for example, gives 227 for closing and 228 for opening.
    const int32_t kind = std::clamp(params.row != nullptr ? params.row->doorKind : 0, 0, 3);
    return closed ? kClosed[static_cast<size_t>(kind)] : kOpened[static_cast<size_t>(kind)];
}

// Also accepts the vehicle the player's ped refers to, in case that differs from the one
// FindPlayerVehicleForAudio returns. Without a player ped only the first comparison counts.
bool PlayerControls(const CVehicle* vehicle) {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return vehicle == FindPlayerVehicleForAudio() || (ped != nullptr && ped->vehicle.Get() == vehicle);
}

void WeaponFire(VehicleAudioParams& params) {
    const int32_t model = params.vehicle->modelIndex;
    const bool heavy = model == 199 || model == 213 || model == 214 || model == 216;
    constexpr float kRange = 120.0f;
    // Must come before the distance is read below, where it chooses between one positioned shot
    // and the close pair.
    if (!VehicleWithin(params, kRange)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    if (!heavy) {
        Play(params, {305, NextRotating(gCounters.weapon, 53, 57), static_cast<int32_t>(Rnd(2) % 15 + 65),
                      Spread(SampleHz(305), static_cast<int32_t>(SampleHz(305) >> 4)), kRange, 3, 0.0f, true});
        return;
    }
    // Model 213 has two weapons' sounds: 266 only when the player controls it and the handbrake is
    // not held, otherwise 216 like the other heavy models.
    const bool cannon = model == 213 && !CPad::Player().HandbrakeHeld() && PlayerControls(params.vehicle);
    const int32_t sample = cannon ? 266 : 216;
    const uint32_t hz = Spread(SampleHz(216), static_cast<int32_t>(SampleHz(216) >> 4));
    // The switch lies at 0.2 * 120 = 24 units. The pitch was drawn once above, so both halves of
    // the close pair run at the same speed and stay together.
    if (r.distance >= 0.2f * kRange) {
        Play(params, {sample, NextRotating(gCounters.weapon, 53, 57), 127, hz, kRange, 2, 0.0f, true});
        return;
    }
    // Close by, the shot is heard as a pair of samples, one on each side.
    for (int side = 0; side < 2; ++side) {
        r.sampleId = sample + side;
        r.bank = 0;
        r.counter = NextRotating(gCounters.weapon, 53, 57);
        r.priority = 2;
        r.frequency = hz;
        r.maxDistance = kRange;
        r.dopplerFactor = 0.0f;
        r.is2D = true;
        r.pan = side == 0 ? 0 : 127;
        r.loopCount = 1;
        r.restart = true;
        r.releaseFrames = 0;
        // Only the left half is reflected, so one shot does not ask for two reflections.
        r.reflect = side == 0;
        QueueAttenuated(127);
    }
}

void CollisionImpact(VehicleAudioParams& params, float value) {
    constexpr float kSilentImpulse = 150.0f;
    constexpr float kLoudestImpulse = 800.0f;
    if (value <= kSilentImpulse) {
        return;
    }
    // Lies above 0 and at most 650, which maps to volumes up to about 35 and pitches from 6000 to
    // about 13000 Hz. An impulse of 475 leaves 325, giving volume 17 and about 9500 Hz. Just above
    // the threshold the volume still truncates to 0: 160 leaves 10, or 0.5.
    const float over = std::min(value, kLoudestImpulse) - kSilentImpulse;
    Play(params, {15 + static_cast<int32_t>(Rnd(0) & 1), NextRotating(gCounters.crash, 41, 45),
                  static_cast<int32_t>(over * 0.053846154f), static_cast<uint32_t>(over * 10.769231f + 6000.0f), 60.0f,
                  5, 2.0f});
}

void PedStruck(VehicleAudioParams& params, float value) {
    // Volume grows at one and a half times the scaled value until it saturates. A value of 10
    // gives 63 * 3 = 189 and volume 94; 14 gives 88 * 3 = 264, past the limit, so 127. A value of
    // 0.1 truncates to 0 and plays nothing.
    int32_t t = static_cast<int32_t>(std::min(value, 20.0f) * 6.35f) * 3;
    t = t < 256 ? t / 2 : 127;
    if (t == 0) {
        return;
    }
    Play(params, {169, 50, t, Spread(SampleHz(169), static_cast<int32_t>(SampleHz(169) >> 4)), 40.0f, 1, 0.0f});
}

/// The rotor speed of a car with helicopter handling; 0 for other vehicles.
float RotorValue(const CVehicle& v) {
    const CAutomobile* car = v.AsCar();
    return car != nullptr ? car->RotorSpeed() : 0.0f;
}

// The Heli handling class gets the fixed pitch its caller passes, with no variation. Other
// vehicles use the sample's own rate, varied with a bound of a thirty-second of it.
uint32_t DoorHz(const VehicleAudioParams& params, int32_t sample, uint32_t rotorClassHz) {
    if (params.vehicle->GetHandlingClass() == eHandlingClass::Heli) {
        return rotorClassHz;
    }
    return Spread(SampleHz(sample), static_cast<int32_t>(SampleHz(sample) >> 5));
}

// Adding the event number gives each door in the row its own counter, so two doors shutting in the
// same pass do not share one. DoorOpened does the same with another offset.
void DoorClosed(VehicleAudioParams& params, int32_t event, float) {
    const int32_t sample = DoorSample(params, true);
    Play(params, {sample, event + 22, static_cast<int32_t>(Rnd(2) % 5 + 122), DoorHz(params, sample, 28062), 50.0f, 3,
                  0.0f, true});
}

void DoorOpened(VehicleAudioParams& params, int32_t event, float) {
    const int32_t sample = DoorSample(params, false);
    Play(params, {sample, event + 10, static_cast<int32_t>(Rnd(1) % 10 + 117), DoorHz(params, sample, 23459), 50.0f, 3,
                  0.0f, true});
}

void WindscreenCracked(VehicleAudioParams& params, int32_t, float) {
    Play(params, {186, 68, static_cast<int32_t>(Rnd(1) % 30 + 80), SampleHz(186), 40.0f, 5, 0.0f});
}

/// Both bumps take the pitch of the plain bump; a bike's light wheels sound an octave higher.
uint32_t BumpHz(const VehicleAudioParams& params) {
    const uint32_t hz = Spread(SampleHz(300), static_cast<int32_t>(SampleHz(300) >> 4));
    return params.vehicle->IsBike() ? hz * 2 : hz;
}

void WheelBump(VehicleAudioParams& params, int32_t, float value) {
    // A value of 0.05 becomes 5 and volume 20; 0.2 becomes 20, then 80, and is capped at 40.
    const int32_t volume = std::min((static_cast<int32_t>(value * 100.0f) & 63) * 4, 40);
    Play(params, {300, NextRotating(gCounters.bump, 82, 84), volume, BumpHz(params), 25.0f, 6, 2.0f});
}

void FlatTyreBump(VehicleAudioParams& params, int32_t, float value) {
    // Scaled differently from the plain bump and allowed to be louder: 0.25 becomes 15 and volume
    // 30, while 0.5 becomes 30, then 60, and is capped at 50. Both bumps draw on the same rotating
    // counter.
    const int32_t volume = std::min((static_cast<int32_t>(value * 60.0f) & 127) * 2, 50);
    Play(params, {302, NextRotating(gCounters.bump, 82, 84), volume, BumpHz(params), 25.0f, 6, 2.0f});
}

void TyreBurst(VehicleAudioParams& params, int32_t, float) {
    Play(params, {301, NextRotating(gCounters.tyreBurst, 91, 93), static_cast<int32_t>(Rnd(4) % 10 + 117),
                  Spread(SampleHz(301), 2000), 45.0f, 2, 0.0f});
}

void EngineStart(VehicleAudioParams& params, int32_t, float) {
    // Other handling classes make no sound for this event.
    if (params.vehicle->GetHandlingClass() == eHandlingClass::Car) {
        Play(params, {95, 33, 60, SampleHz(95), 30.0f, 1, 2.0f, true});
    }
}

void LightBroken(VehicleAudioParams& params, int32_t, float) {
    // The pitch centres on nine tenths of the sample's rate, and the variation is bounded by an
    // eighth of that lowered rate.
    const uint32_t base = static_cast<uint32_t>(0.9f * static_cast<float>(SampleHz(187)));
    Play(params, {187, 37, static_cast<int32_t>(Rnd(4) % 10 + 30), Spread(base, static_cast<int32_t>(base / 8)), 30.0f,
                  5, 0.0f});
}

void SuspensionKick(VehicleAudioParams& params, int32_t event, float) {
    const bool high = event == static_cast<int32_t>(eSoundEvent::SuspensionKickHigh);
    Play(params, {288, 51, static_cast<int32_t>(Rnd(0) % 15 + 55), high ? Spread(15600, 1950) : Spread(13118, 1639),
                  35.0f, 5, 0.0f});
}

void SuspensionWhine(VehicleAudioParams& params, int32_t, float) {
    Play(params, {289, 86, static_cast<int32_t>(Rnd(0) % 15 + 55), SampleHz(288), 35.0f, 5, 0.0f, false, true, 7});
}

void SuspensionCreak(VehicleAudioParams& params, int32_t, float) {
    Play(params, {274, 87, static_cast<int32_t>(Rnd(1) % 15 + 55),
                  Spread(SampleHz(274), static_cast<int32_t>(SampleHz(274) >> 3)), 35.0f, 5, 0.0f});
}

void Impact(VehicleAudioParams& params, int32_t, float value) {
    CollisionImpact(params, value);
}

// Opening and closing share one sound and one counter; the event number is not used.
void TrainDoors(VehicleAudioParams& params, int32_t, float) {
    Play(params, {0, 59, static_cast<int32_t>(Rnd(1) % 20 + 70), Spread(11025, 1000), 35.0f, 5, 5.0f});
}

void TurretTurn(VehicleAudioParams& params, int32_t, float value) {
    // The cap keeps the volume from passing 127 and the pitch from passing about 12000 Hz. Half of
    // it, 0.0192, gives 18 + 90 = 108 and about 10500 Hz.
    const float turn = std::min(value, 0.0384f);
    Play(params, {290, 79, static_cast<int32_t>(turn * 963.5416f) + 90,
                  static_cast<uint32_t>(turn * 78125.0f + 9000.0f), 40.0f, 2, 2.0f, false, true, 3});
}

void BombTick(VehicleAudioParams& params, int32_t, float) {
    Play(params, {21, 80, 60, SampleHz(21), 30.0f, 3, 0.0f, true});
}

void PlaneTouchDown(VehicleAudioParams& params, int32_t, float) {
    Play(params, {209, 81, static_cast<int32_t>(Rnd(4) % 25 + 75), SampleHz(209), 180.0f, 2, 0.0f});
}

/// Heard only while the rotor turns at between a fifth and all of its full speed.
void RotorBladePass(VehicleAudioParams& params, int32_t, float) {
    const float rotor = RotorValue(*params.vehicle);
    const float share = rotor * 4.5454545f;
    if (share < 0.2f || share == 1.0f) {
        return;
    }
    // Flipped only after the speed test, so skipped passes do not disturb the alternation between
    // counters 89 and 90. The volume then sinks as the rotor speeds up: at 0.11, half of full
    // speed, it is about 35 at about 20000 Hz, and it reaches 0 near 0.22.
    gCounters.rotorSecond = !gCounters.rotorSecond;
    const auto hz = static_cast<uint32_t>(rotor * 36363.637f + 16000.0f);
    Play(params, {41, gCounters.rotorSecond ? 89 : 90, static_cast<int32_t>(70.0f - 318.18182f * rotor),
                  Spread(hz, static_cast<int32_t>(hz >> 5)), 35.0f, 2, 0.0f});
}

void WeaponFired(VehicleAudioParams& params, int32_t, float) {
    WeaponFire(params);
}

void BulletHit(VehicleAudioParams& params, int32_t, float) {
    // Picks one of the samples 23 to 28. The entity index chooses the random entry, so vehicles
    // hit in the same frame can sound different. ProcessVehicleEvents has already refused negative
    // indices, which keeps the entry within 0 to 4.
    const int32_t sample = 23 + static_cast<int32_t>(Rnd(gAudioManager.request.entityIndex % 5) % 6);
    Play(params, {sample, 34, static_cast<int32_t>(Rnd(3) % 20 + 90),
                  Spread(SampleHz(sample), static_cast<int32_t>(SampleHz(sample) >> 5)), 40.0f, 7, 0.0f});
}

void BombArmed(VehicleAudioParams& params, int32_t, float) {
    Play(params, {9, 36, 50, SampleHz(9), 50.0f, 0, 0.0f, true});
}

/// A loudspeaker speaks without a pedestrian, from the vehicle.
void Loudspeaker(VehicleAudioParams& params, int32_t event, float) {
    // Hands over the distance already worked out for this vehicle, with a null pedestrian. The
    // copies back afterwards let later events of the same pass use what the call left there.
    AudioDistance speaker{params.distanceComputed, params.distanceSquared, params.distance, nullptr};
    gAudioManager.request.position = params.vehicle->GetPosition();
    gAudioManager.RequestPedComment(speaker, event);
    params.distanceComputed = speaker.distanceComputed;
    params.distance = speaker.distance;
}

void BikeFall(VehicleAudioParams& params, int32_t, float) {
    constexpr uint32_t kGuardFrames = 6;
    // Heard at frame 100, the guard becomes 106 and the next fall can sound at 107. The guard is
    // shared, so a second bike falling in between is silent too, and it is set even if Play then
    // finds the vehicle out of range.
    if (gAudioManager.frameCounter > gCounters.bikeFallGuard) {
        gCounters.bikeFallGuard = gAudioManager.frameCounter + kGuardFrames;
        Play(params, {287, 15, static_cast<int32_t>(Rnd(4) % 20 + 90), Spread(16000, 1000), 40.0f, 1, 0.0f, true});
    }
}

void Fall(VehicleAudioParams& params, int32_t, float) {
    // Flips before Play tests the range, so falls out of earshot also advance the alternation. The
    // first one uses sample 237.
    gCounters.fallSecond = !gCounters.fallSecond;
    Play(params, {gCounters.fallSecond ? 237 : 238, 48, static_cast<int32_t>(Rnd(4) % 20 + 55), Spread(16000, 6000),
                  40.0f, 1, 0.0f, true});
}

void HitPed(VehicleAudioParams& params, int32_t, float value) {
    PedStruck(params, value);
}

void HeavyHorn(VehicleAudioParams& params, int32_t, float) {
    Play(params, {50, 72, 120, 18000, 120.0f, 1, 0.0f});
}

using EventFn = void (*)(VehicleAudioParams& params, int32_t event, float value);

/// Events first to last (inclusive) play through one routine.
struct VehicleEventRow {
    eSoundEvent first = eSoundEvent::None;
    eSoundEvent last = eSoundEvent::None;
    EventFn play = nullptr;
};

using E = eSoundEvent;

// Each row relies on the enumerators from first to last being consecutive, so inserting an
// unrelated event between two of them would give it that row's sound. Ranges must not overlap,
// because the search stops at the first match. A new event needs a row here to be heard.
constexpr VehicleEventRow kVehicleEvents[] = {
    {E::BonnetClosed, E::RearRightDoorClosed, DoorClosed},
    {E::BonnetOpened, E::RearRightDoorOpened, DoorOpened},
    {E::WindscreenCracked, E::WindscreenCracked, WindscreenCracked},
    {E::WheelBump, E::WheelBump, WheelBump},
    {E::FlatTyreBump, E::FlatTyreBump, FlatTyreBump},
    {E::TyreBurst, E::TyreBurst, TyreBurst},
    {E::EngineStart, E::EngineStart, EngineStart},
    {E::LightBroken, E::LightBroken, LightBroken},
    {E::SuspensionKickHigh, E::SuspensionKickLow, SuspensionKick},
    {E::SuspensionWhine, E::SuspensionWhine, SuspensionWhine},
    {E::SuspensionCreak, E::SuspensionCreak, SuspensionCreak},
    {E::HullSplash, E::HullSplash, Impact},
    {E::TrainDoorsOpen, E::TrainDoorsClose, TrainDoors},
    {E::TurretTurn, E::TurretTurn, TurretTurn},
    {E::BombTick, E::BombTick, BombTick},
    {E::PlaneTouchDown, E::PlaneTouchDown, PlaneTouchDown},
    {E::RotorBladePass, E::RotorBladePass, RotorBladePass},
    {E::WeaponFired, E::WeaponFired, WeaponFired},
    {E::BulletHitVehicle, E::BulletHitVehicle, BulletHit},
    {E::TimerBombArmed, E::IgnitionBombStarted, BombArmed},
    {E::HeliLoudspeaker, E::BoatLoudspeaker, Loudspeaker},
    {E::VehicleSplash, E::VehicleSplash, BikeFall},
    {E::VehicleRanOverPed, E::VehicleRanOverPed, Fall},
    {E::VehicleHitPed, E::VehicleHitPed, HitPed},
    {E::HeavyHorn, E::HeavyHorn, HeavyHorn},
};

// An event that no row covers is passed over silently.
void OneEvent(VehicleAudioParams& params, int32_t event, float value) {
    for (const VehicleEventRow& row : kVehicleEvents) {
        if (event >= static_cast<int32_t>(row.first) && event <= static_cast<int32_t>(row.last)) {
            row.play(params, event, value);
            return;
        }
    }
}

} // namespace

void CAudioManager::ProcessVehicleEvents(VehicleAudioParams& params) {
    const int32_t index = request.entityIndex;
    if (index < 0 || index >= kMaxEntities) {
        return;
    }
    const CAudioEntity& entity = entities[static_cast<size_t>(index)];
    // The second bound keeps the reads inside the event arrays even if the count were larger.
    // Events play in the order they were stored, each id paired with the value at the same
    // position.
    for (uint8_t i = 0; i < entity.eventCount && i < CAudioEntity::kMaxEvents; ++i) {
        OneEvent(params, entity.eventIds[i], entity.eventValues[i]);
    }
}

// Two loops on separate counters: the drone carries to 200 and the propeller only to 90, so from
// farther away the drone is heard alone. Play tests each range by itself.
void CAudioManager::ProcessPropellerPlane(VehicleAudioParams& params) {
    EventSound drone{97, 52, 80, 12500, 200.0f, 3, 4.0f, false, true, 8};
    Play(params, drone);
    EventSound propeller{98, 2, 80, 25000, 90.0f, 3, 4.0f, false, true, 4};
    Play(params, propeller);
}
