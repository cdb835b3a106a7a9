/*
 * Works out the engine sound of a running vehicle for one pass. ProcessComputerEngine derives a
 * load and a pitch from speed, gear and wheel contact, then queues a driving or idle loop, or
 * hands the player's vehicle to PlayerEngine. That routine chooses between released, revving,
 * driving and gear change, using the pedals and gPlayerEngine, which carries gear, rev counter and
 * earlier inputs from pass to pass. Gear changes play directly on a reserved channel, while the
 * other engine sounds go through the request queue. Entering a vehicle only asks for a reset,
 * which the next PlayerEngine call carries out.
 */
#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "control/Pad.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/VehicleFlags.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"

using namespace EntitySounds;

namespace {

constexpr float kEngineRange = 37.0f;
constexpr int32_t kDetuneModulus = 1000;
// At or above this pedal value, or this load for a Simple vehicle, the driving sample replaces the
// idle one.
constexpr float kIdlePedal = 0.02f;
constexpr float kStrainLimit = 1.0f;
constexpr int32_t kHalfPitchBank = 8; ///< Its engines sound an octave lower.
constexpr int32_t kMaxRev = 800;
// Floor of the counter while revving. It stays above 0 because 0 tells PlayerEngine that the
// engine is not revving at all.
constexpr int32_t kMinRev = 3;
constexpr int kPadFull = 150; ///< Accelerator value below which the engine is not pushed hard.
// Accelerator value below which the rev counter falls instead of rising.
constexpr int kPadRevving = 220;
constexpr float kReversingSpeed = -0.001f; ///< Forward speed, units per step, below which the car is reversing.

// Models whose engine has no gears to hear: one pitch for the whole speed range.
bool IsGearlessModel(int32_t model) {
    return model == 203 || model == 204 || model == 206;
}

// Vehicle indices whose pushed engine rises more slowly.
bool IsSlowRevIndex(int32_t index) {
    return index == 75 || index == 79 || index == 80;
}

// Samples that play at half their pitch.
bool IsHalfPitchSample(int32_t sample) {
    return sample == 89 || sample == 64;
}

/// The player's engine: one for the whole game, reset when he takes control of a vehicle.
struct PlayerEngineState {
    // Acted on by the next PlayerEngine call, which clears it by rebuilding the whole state.
    bool resetRequest = false;
    int16_t previousAccelerator = 0;
    // The gear the sound is in. It climbs with each gear change heard and may differ from the
    // vehicle's own gear.
    uint8_t currentGear = 1;
    bool previousHandbrake = false;
    bool previousStrain = false;
    int32_t revCounter = 0; ///< 0 to 800.
    // Stays true after the sample has run out, until StopGearChange or Revving clears it or the
    // state is reset; GearChange therefore asks the channel itself whether it still plays.
    bool gearChangePlaying = false;
    // Flips on each PushedDriving pass and is carried over a reset.
    bool channelToggle = false;
};

PlayerEngineState gPlayerEngine;

bool IsPlayersVehicle(const CVehicle* vehicle) {
    return vehicle == FindPlayerVehicleForAudio();
}

// A bike answers for its rear wheel alone. Any vehicle that is neither car nor bike gives 0 and is
// treated as off the ground.
int32_t DriveWheelsDown(const CVehicle& v) {
    if (const CAutomobile* car = v.AsCar()) {
        return car->drivenWheelsOnGround;
    }
    if (const CBike* bike = v.AsBike()) {
        return bike->rearOnGround;
    }
    return 0;
}

int32_t PreviousDriveWheelsDown(const CVehicle& v) {
    if (const CAutomobile* car = v.AsCar()) {
        return car->prevDrivenWheelsOnGround;
    }
    if (const CBike* bike = v.AsBike()) {
        return bike->prevRearOnGround;
    }
    return 0;
}

// The tests fix the wheel order: a car's front wheels are 0 and 2 and its rear wheels 1 and 3,
// while a bike has 0 in front and 1 behind. A front-driven car with wheels 0 and 1 spinning counts
// 1.
template <size_t N>
int32_t SpinningDriven(const std::array<eWheelState, N>& states, eDriveType drive, bool bike) {
    int32_t count = 0;
    for (size_t wheel = 0; wheel < N; ++wheel) {
        const int w = static_cast<int>(wheel);
        const bool driven = drive == eDriveType::FourWheel ||
                            (drive == eDriveType::Front && (bike ? w == 0 : (w == 0 || w == 2))) ||
                            (drive == eDriveType::Rear && (bike ? w == 1 : (w == 1 || w == 3)));
        if (driven && states[wheel] == eWheelState::Spinning) {
            ++count;
        }
    }
    return count;
}

float SpinAdd(const VehicleAudioParams& params) {
    const CVehicle& v = *params.vehicle;
    // A vehicle held at an exact standstill by the handbrake gets a high load before the model,
    // status or wheels are looked at.
    if (v.vehicleFlags.Test(VehicleFlag::Handbrake) && params.speed == 0.0f) {
        return 0.9f;
    }
    if (IsGearlessModel(v.modelIndex) || v.status == EntityStatus::Simple) {
        return 0.0f;
    }
    const bool bike = v.IsBike();
    const eDriveType drive = params.gearBox->driveType;
    const int32_t spinning = bike ? SpinningDriven(v.AsBike()->wheelState, drive, true)
                                  : SpinningDriven(v.AsCar()->wheelState, drive, false);
    const bool four = drive == eDriveType::FourWheel;
    // Four-wheel drive halves the share of each wheel because twice as many can count. With all
    // driven wheels spinning the result is 0.2 in every case, such as 4 * 0.05 or 2 * 0.1 for a
    // car.
    const float each = bike ? (four ? 0.1f : 0.2f) : (four ? 0.05f : 0.1f);
    return each * static_cast<float>(spinning);
}

/// The engine's load and pitch while the driven wheels touch the ground.
float LoadOnGround(const VehicleAudioParams& params, int32_t e, float& frequency) {
    const CVehicle& v = *params.vehicle;
    const CGearBox& box = *params.gearBox;
    const float throttle = v.AsWheeled()->smoothedThrottle;
    float l = SpinAdd(params);
    const float m = box.maxVelocity;
    float c = 0.0f;
    // Gear is used as an index into the gear table, so it is limited first.
    const int32_t gear = std::clamp<int32_t>(v.currentGear, 0, CGearBox::kMaxForwardGears);
    // Without a top speed the load stays 0, and the divisions below are not reached.
    if (m > 0.0f) {
        if (IsGearlessModel(v.modelIndex)) {
            c = std::min(std::fabs(params.speed / m), 1.0f);
        } else {
            float t = params.speed - box.gears[static_cast<size_t>(gear)].changeDownVelocity;
            if (gear > 0) {
                // Speed above the change-down point, as a share of top speed, fills the load two
                // and a half times as fast. With top speed 1, change-down at 0.2 and speed 0.4, t
                // is 0.5.
                t = std::min(t / m * 2.5f, 1.0f);
                // When pulling away without wheel spin the speed is still low, so most of the
                // weight moves to the throttle and the engine answers the pedal. Simple vehicles
                // are left out and follow speed alone.
                if (l == 0.0f && v.status != EntityStatus::Simple && params.speed < box.gears[1].changeUpVelocity) {
                    l = 0.7f;
                }
                // Blends speed and throttle by l. With t = 0.5, l = 0.2 and full throttle, c = 0.4
                // + 0.19 = 0.59.
                c = t * (1.0f - l) + 0.95f * l * throttle;
            } else {
                // In gear 0 the load falls as t grows towards the reverse speed: halfway there it
                // is 0.5.
                c = std::min(1.0f - std::fabs(SafeRatio(t, box.reverseSpeed)), 1.0f);
            }
        }
    }
    if (gear > 0) {
        // Gear 3 at load 0.5 gives 9000 + 3600 + 14000 = 26600 Hz. The step uses e and not gear,
        // since for a gearless model e is the number of gears.
        frequency = c * 18000.0f + static_cast<float>(e) * 1200.0f + 14000.0f;
    } else {
        frequency = v.IsBike() ? 22050.0f : c * 13000.0f + 14000.0f;
    }
    return c;
}

float LoadInAir(const VehicleAudioParams& params, int32_t e, float& frequency) {
    auto* wheeled = params.vehicle->AsWheeled();
    // The throttle is cut only while the last contact is still on record, so it drops on leaving
    // the ground and not throughout the jump. The cut is written to the vehicle itself, not to a
    // copy.
    if (PreviousDriveWheelsDown(*params.vehicle) != 0) {
        wheeled->smoothedThrottle *= 0.4f;
    }
    const float c = wheeled->smoothedThrottle;
    frequency = c * 18000.0f + static_cast<float>(e) * 1200.0f + 14000.0f;
    return c;
}

// ---- The player's engine ----

struct PlayerEngineFrame {
    VehicleAudioParams* params = nullptr;
    int accelerator = 0;     ///< 0 to 255.
    int brake = 0;           ///< 0 to 255.
    bool wheelsDown = false; ///< Some driven wheel touches.
    bool justLeftGround = false;
    bool strained = false;
    bool handbrake = false;
    float slopePitch = 0.0f;  ///< p, Hz.
    float strainPitch = 0.0f; ///< k, Hz.
    float normalSpeed = 0.0f; ///< n, 0 to 1.
    int32_t shift = 0;        ///< Bank 8 halves every pitch.
    int32_t bankBase = 0;     ///< First sample of the engine's group.
    EnginePair pair;
};

// Negative pitches are raised to 0 first, because converting a negative float to an unsigned
// integer is undefined. The shift then halves the pitch for bank 8: 22050 becomes 11025.
uint32_t Shifted(const PlayerEngineFrame& f, float hz) {
    return static_cast<uint32_t>(std::max(hz, 0.0f)) >> f.shift;
}

/// Whether a quiet vehicle's engine sound drops to a quarter; the revving keeps its full level.
enum class QuietRule : uint8_t { Quarter = 0, None = 1 };

uint8_t PlayerVolume(const PlayerEngineFrame& f, int32_t emitting, QuietRule quiet) {
    CSoundRequest& r = gAudioManager.request;
    // Out of range the result is 0, and the caller still queues its request at that volume.
    if (f.params->distanceSquared >= kEngineRange * kEngineRange) {
        return 0;
    }
    r.distance = TakeDistance(f.params->distanceComputed, f.params->distanceSquared, f.params->distance);
    // An emitting volume of 127 drops to 31 on a drowning vehicle, unless the caller asked for no
    // reduction.
    if (quiet == QuietRule::Quarter && f.params->vehicle->stateFlags.Test(VehicleStateFlag::Drowning)) {
        emitting = std::min(emitting / 4, 63);
    }
    return CAudioManager::ComputeVolume(static_cast<uint8_t>(std::clamp(emitting, 0, 127)), kEngineRange, r.distance);
}

void QueuePlayerEngine(const PlayerEngineFrame& f, int32_t sample, int32_t bank, int32_t counter, float hz,
                       int32_t emitting, bool looping, QuietRule quiet = QuietRule::Quarter) {
    CSoundRequest& r = gAudioManager.request;
    r.position = f.params->vehicle->GetPosition();
    r.sampleId = sample;
    r.bank = static_cast<uint8_t>(bank);
    r.counter = counter;
    r.priority = 0;
    r.frequency = Shifted(f, hz);
    r.dopplerFactor = 6.0f;
    r.maxDistance = kEngineRange;
    r.is2D = false;
    r.loopCount = looping ? 0 : 1;
    r.releaseFrames = looping ? 8 : 0;
    r.restart = !looping;
    r.reflect = false;
    // PlayerVolume also writes the request's distance, so it has to run before the request is
    // added.
    r.volume = PlayerVolume(f, emitting, quiet);
    gAudioManager.AddRequest();
}

// Touches the channel only while a gear change is marked as playing, so the states may call it on
// any pass.
void StopGearChange() {
    if (gPlayerEngine.gearChangePlaying) {
        CSampleManager::StopChannel(CAudioManager::kPlayerEngineChannel);
        gPlayerEngine.gearChangePlaying = false;
    }
}

float SlopePitch(const VehicleAudioParams& params) {
    const CVehicle& v = *params.vehicle;
    float p = 0.0f;
    if (params.speed != 0.0f) {
        // Vertical over forward speed serves as the slope. Climbing lowers the pitch and
        // descending raises it, by 3000 Hz at most: a slope of 0.1 gives -1500.
        const float slope = v.moveSpeed.z / params.speed;
        p = slope > 0.0f ? -std::min(slope, 0.2f) * 15000.0f : -std::max(slope, -0.2f) * 15000.0f;
        // Reversing makes the speed negative and turns the sign of the ratio; negating the result
        // keeps climbing on the lower side.
        if (params.speed < kReversingSpeed) {
            p = -p;
        }
    }
    if (const CBike* bike = v.AsBike()) {
        constexpr float kWheeliePitch = 1400.0f;
        if (bike->bikeFlags.Test(BikeFlag::OneWheelPose)) {
            p += kWheeliePitch;
        }
        // The absolute value makes a lean to either side raise the pitch alike; 0.5 radians adds
        // about 2400 Hz, and an upright bike nothing.
        p += std::fabs(std::sin(bike->leanAngle)) * 5000.0f;
    }
    return p;
}

void ReadPlayerFrame(PlayerEngineFrame& f, VehicleAudioParams& params, const EnginePair& pair) {
    CVehicle& v = *params.vehicle;
    f.params = &params;
    f.pair = pair;
    // Otherwise both pedals stay 0, and PlayerEngine treats the accelerator as released.
    if (CMusicManager::IsPlayerInRadioVehicle()) {
        CPad& pad = CPad::Player();
        f.accelerator = pad.AccelerateValue();
        f.brake = pad.BrakeValue();
    }
    f.wheelsDown = DriveWheelsDown(v) > 0;
    f.justLeftGround = !f.wheelsDown && PreviousDriveWheelsDown(v) > 0;
    f.strained = params.strain > kStrainLimit;
    f.handbrake = v.vehicleFlags.Test(VehicleFlag::Handbrake);
    f.slopePitch = SlopePitch(params);
    // The factor of 2 makes this reach 1 at half the top speed; at 0.3 of top speed it is 0.6.
    f.normalSpeed = std::clamp(SafeRatio(2.0f * params.speed, params.gearBox->maxVelocity), 0.0f, 1.0f);
    f.strainPitch = std::min(params.strain, 1.0f) * 2500.0f;
    f.shift = params.row->engineBank == kHalfPitchBank ? 1 : 0;
    const int32_t bank = params.row->engineBank;
    // A bank outside the group table gives 0 instead of reading past its ends.
    f.bankBase = bank >= 0 && bank < CSampleManager::kGroupCount ? SampleGroupStart[bank] : 0;
}

/// The engine falls back to its idle with the accelerator released.
void AcceleratorReleased(PlayerEngineFrame& f) {
    VehicleAudioParams& params = *f.params;
    CVehicle& v = *params.vehicle;
    auto* wheeled = v.AsWheeled();
    float level = 0.0f;
    if (params.speed >= kReversingSpeed) {
        // An accelerator already up on the last pass means plain idling. The other branch runs
        // once, on the pass where it is let go, and ends any gear change or revving.
        if (gPlayerEngine.previousAccelerator == 0) {
            level = f.normalSpeed;
        } else {
            StopGearChange();
            gPlayerEngine.revCounter = 0;
            // With grip and no strain the level follows speed. An almost still vehicle whose
            // throttle is above 0.2 follows the fading throttle instead, so the engine dies away
            // and does not cut off.
            if (f.wheelsDown && !f.strained && !f.handbrake &&
                (params.speed >= 0.01f || wheeled->smoothedThrottle <= 0.2f)) {
                level = f.normalSpeed;
            } else {
                wheeled->smoothedThrottle *= 0.6f;
                level = IsGearlessModel(v.modelIndex) ? 0.0f : wheeled->smoothedThrottle;
            }
            // A one-shot from the engine's own group marks letting go at any real level. Level 0.5
            // gives 2368 + 19000 = 21368 Hz at volume 11 + 40 = 51.
            if (level > 0.05f) {
                const float over = level - 0.05f;
                QueuePlayerEngine(f, f.bankBase + 2, params.row->engineBank, 63,
                                  static_cast<float>(static_cast<int32_t>(over * 5263.158f) + 19000),
                                  std::min(static_cast<int32_t>(over * 26.31579f) + 40, 127), false);
            }
        }
    } else {
        StopGearChange();
        level = wheeled->smoothedThrottle;
        if (f.wheelsDown && !f.strained && !f.handbrake) {
            level = v.IsBike() ? 0.0f : std::min(SafeRatio(params.speed, params.gearBox->reverseSpeed), 1.0f);
        }
        // Negative levels are cut off here, and the result is stored back as the vehicle's
        // throttle.
        level = std::max(level, 0.0f);
        wheeled->smoothedThrottle = level;
    }
    // Each released case ends in the idle loop. A higher level raises the pitch and lowers the
    // loudness: 0.5 gives 27050 Hz at volume 107.
    QueuePlayerEngine(f, f.pair.idleSample, 0, 52, static_cast<float>(static_cast<int32_t>(level * 10000.0f) + 22050),
                      127 - static_cast<int32_t>(level * 40.0f), true);
    // Keeps the sound's gear in step with the vehicle while the pedal is up. Gear 0 counts as 1,
    // because the sound has no reverse gear.
    gPlayerEngine.currentGear = v.currentGear == 0 ? 1 : v.currentGear;
}

int32_t PlayerGear(const VehicleAudioParams& params) {
    return IsGearlessModel(params.vehicle->modelIndex) ? params.gearBox->numGears : params.vehicle->currentGear;
}

// True holds the engine in the driving loop; only when every test fails does GearChange take over.
// In gears 0 and 1 the vehicle must also have gained at least 0.01 in speed, while from gear 2 up
// the brake alone is asked for.
bool KeepsDriving(const PlayerEngineFrame& f, int32_t g) {
    const bool brake = f.brake > 0;
    const auto* wheeled = f.params->vehicle->AsWheeled();
    const bool noRise = f.params->speed - wheeled->previousSpeed < 0.01f;
    return f.accelerator < kPadFull || !f.wheelsDown || f.strained || f.handbrake ||
           (g > 1 ? brake : (brake || noRise));
}

void PushedDriving(PlayerEngineFrame& f) {
    VehicleAudioParams& params = *f.params;
    CVehicle& v = *params.vehicle;
    auto* wheeled = v.AsWheeled();
    float level = 0.0f;
    float base = 0.0f;
    float p = f.slopePitch;
    float k = f.strainPitch;
    const bool launch = wheeled->burnoutInput;
    // With the brake off, a burnout counts like good grip, even when the wheels are strained or
    // off the ground.
    if (f.brake == 0 && (launch || (f.wheelsDown && !f.strained && !f.handbrake))) {
        level = f.normalSpeed;
        base = f.normalSpeed * 8000.0f + 16000.0f;
    } else {
        if (f.justLeftGround) {
            // For the player this follows the cut to 0.4 that LoadInAir made earlier in the same
            // pass, so a full throttle ends at 0.24.
            wheeled->smoothedThrottle *= 0.6f;
        }
        // Comparing with the last pass limits the cut to the moment the handbrake or the strain
        // begins. Without that the throttle would shrink on each pass until nothing was left.
        if (f.wheelsDown &&
            ((f.handbrake && !gPlayerEngine.previousHandbrake) || (f.strained && !gPlayerEngine.previousStrain))) {
            wheeled->smoothedThrottle *= 0.6f;
        }
        level = wheeled->smoothedThrottle;
        // At throttle 0.5 the pitch base is 26500 Hz, or 21500 for the slowly rising indices.
        base = IsSlowRevIndex(params.vehicleIndex) ? level * 15000.0f + 14000.0f : level * 25000.0f + 14000.0f;
        // The pitch follows the throttle here, so the slope and strain shifts are left out.
        p = 0.0f;
        k = 0.0f;
    }
    QueuePlayerEngine(f, f.pair.drivingSample, 0, 2, base + k + p, static_cast<int32_t>(level * 25.0f) + 80, true);
    const bool wasZero = !gPlayerEngine.channelToggle;
    gPlayerEngine.channelToggle = !gPlayerEngine.channelToggle;
    // A gear change still sounding is stopped only when the toggle was off, so it may overlap the
    // driving loop for one pass.
    if (wasZero && gPlayerEngine.gearChangePlaying &&
        CSampleManager::IsChannelPlaying(CAudioManager::kPlayerEngineChannel)) {
        StopGearChange();
    }
}

void StartGearChange(const PlayerEngineFrame& f) {
    constexpr int32_t channel = CAudioManager::kPlayerEngineChannel;
    CVehicle& v = *f.params->vehicle;
    const int32_t bank = f.params->row->engineBank;
    // If the channel cannot be set up, nothing starts and the vehicle is not marked as revving.
    if (!CSampleManager::InitialiseChannel(channel, f.bankBase, bank)) {
        return;
    }
    CSampleManager::StartChannel(channel);
    v.stateFlags.Set(VehicleStateFlag::EngineRevving);
}

// Declared ahead because GearChange hands over to it after the last change.
void Revving(PlayerEngineFrame& f, int32_t g);

/// Places the gear change at the car, at full volume, at the pitch of the gear being left.
void ApplyGearChange(const PlayerEngineFrame& f) {
    constexpr int32_t channel = CAudioManager::kPlayerEngineChannel;
    const VehicleAudioParams& params = *f.params;
    const CVector listener = CAudioManager::WorldToListener(params.vehicle->GetPosition());
    CSampleManager::SetChannelPosition(channel, listener.x, listener.y, listener.z);
    CSampleManager::SetChannelPan(channel, CAudioManager::ComputePan(listener, kEngineRange));
    CSampleManager::SetChannelVolume(channel, 127);
    // A gear without an entry adds 0, which leaves 22050 Hz plus slope and strain.
    const float pitch = static_cast<float>(FindGearChangePitch(gPlayerEngine.currentGear).value_or(0));
    CSampleManager::SetChannelFrequency(channel, Shifted(f, f.slopePitch + f.strainPitch + pitch + 22050.0f));
}

void GearChange(PlayerEngineFrame& f, int32_t g) {
    constexpr int32_t channel = CAudioManager::kPlayerEngineChannel;
    VehicleAudioParams& params = *f.params;
    CVehicle& v = *params.vehicle;
    // Runs on each pass, before any of the returns below, so a change already playing keeps
    // following the moving vehicle.
    ApplyGearChange(f);
    if (!gPlayerEngine.gearChangePlaying) {
        gPlayerEngine.gearChangePlaying = true;
        if (!(g == 2 && gPlayerEngine.currentGear == 1)) {
            // Starts from the gear below the current one, and never below 1: in gear 3 the first
            // change heard is the one leaving gear 2.
            gPlayerEngine.currentGear = static_cast<uint8_t>(std::max(g - 1, 1));
        }
        StartGearChange(f);
        // Setting up the channel took the sample's own pitch and an unplaced source: the change is set again.
        ApplyGearChange(f);
        return;
    }
    if (CSampleManager::IsChannelPlaying(channel)) {
        return;
    }
    // One gear below the top there is no further change to play, and steady revving takes over.
    // With five gears this happens when the sound's gear reaches 4.
    if (gPlayerEngine.currentGear >= params.gearBox->numGears - 1) {
        // Set to a value other than 0 before the call, because that is what sends later passes to
        // Revving. Revving may clear it again at once.
        gPlayerEngine.revCounter = 1;
        v.stateFlags.Set(VehicleStateFlag::EngineRevving);
        Revving(f, g);
        return;
    }
    // Until then each finished change starts the next, so a held accelerator climbs through the
    // gears by ear.
    ++gPlayerEngine.currentGear;
    StartGearChange(f);
    ApplyGearChange(f);
}

void Revving(PlayerEngineFrame& f, int32_t g) {
    VehicleAudioParams& params = *f.params;
    CVehicle& v = *params.vehicle;
    gPlayerEngine.gearChangePlaying = false;
    // For geared models revving needs a firm pedal, grip, no brake and a gear no more than one
    // below the top. If one of these fails the counter returns to 0, and the next pass chooses
    // another state.
    if (!IsGearlessModel(v.modelIndex) && (f.brake > 0 || f.accelerator < kPadFull || !f.wheelsDown || f.strained ||
                                           f.handbrake || g < params.gearBox->numGears - 1)) {
        gPlayerEngine.revCounter = 0;
        return;
    }
    const float previous = v.AsWheeled()->previousSpeed;
    // Easing off or losing speed counts down by one a pass, any other case up by one. At 27 Hz a
    // step the limit of 800 gives 21600 + 22050 = 43650 Hz before slope and strain.
    if (f.accelerator < kPadRevving || previous - params.speed > 0.001f) {
        gPlayerEngine.revCounter = std::max(gPlayerEngine.revCounter - 1, kMinRev);
    } else {
        gPlayerEngine.revCounter = std::min(gPlayerEngine.revCounter + 1, kMaxRev);
    }
    QueuePlayerEngine(f, f.bankBase + 1, params.row->engineBank, 64,
                      f.slopePitch + f.strainPitch + static_cast<float>(gPlayerEngine.revCounter * 27 + 22050), 127,
                      true, QuietRule::None);
}

void PlayerEngine(VehicleAudioParams& params, const EnginePair& pair) {
    CVehicle& v = *params.vehicle;
    if (gPlayerEngine.resetRequest) {
        const bool toggle = gPlayerEngine.channelToggle;
        gPlayerEngine = PlayerEngineState{};
        // The toggle alone outlives the reset; the request flag is cleared with everything else.
        gPlayerEngine.channelToggle = toggle;
    }
    PlayerEngineFrame f;
    ReadPlayerFrame(f, params, pair);
    const int32_t model = v.modelIndex;
    if (model >= 203 && model <= 206 && model != 205) {
        gPlayerEngine.currentGear = params.gearBox->numGears;
        if (f.handbrake) {
            // With the handbrake on, the accelerator reads as released, and as released on the
            // last pass too, so the engine idles without the letting-go sound.
            f.accelerator = 0;
            gPlayerEngine.revCounter = 0;
            gPlayerEngine.previousAccelerator = 0;
        } else {
            // Set afresh on each pass, so Revving leaves the counter at 2 or 3. The pitch
            // therefore hardly moves: 22104 or 22131 Hz before slope and strain.
            gPlayerEngine.revCounter = 1;
        }
    }
    const int32_t g = PlayerGear(params);
    // The order of these tests decides the state: a released pedal wins over everything, a running
    // rev counter over driving, and a gear change is what remains.
    if (f.accelerator < 1) {
        AcceleratorReleased(f);
    } else if (gPlayerEngine.revCounter != 0) {
        Revving(f, g);
    } else if (KeepsDriving(f, g)) {
        PushedDriving(f);
    } else {
        GearChange(f, g);
    }
    // Stored last, because the states above compare this pass with the one before.
    gPlayerEngine.previousAccelerator = static_cast<int16_t>(f.accelerator);
    gPlayerEngine.previousHandbrake = f.handbrake;
    gPlayerEngine.previousStrain = f.strained;
}

// ---- Computer-driven engines ----

void ComputerEngineRequest(VehicleAudioParams& params, float c, float frequency, int32_t emitting) {
    CVehicle& v = *params.vehicle;
    CSoundRequest& r = gAudioManager.request;
    // Simple vehicles are judged by their load, the others by the gas pedal.
    const bool pushed = v.status == EntityStatus::Simple ? c >= kIdlePedal : v.gasPedal >= kIdlePedal;
    if (pushed) {
        r.sampleId = params.row->engineSample;
        r.counter = 2;
    } else {
        const std::optional<EnginePair> pair = FindEnginePair(params.row->engineBank);
        if (!pair) {
            return; // Banks without an idle pair have no idle sound.
        }
        r.sampleId = pair->idleSample;
        r.counter = 52;
        // The idle sample has its own pitch scale, so the frequency passed in is replaced: load
        // 0.5 gives 27050 Hz.
        frequency = c * 10000.0f + 22050.0f;
    }
    // The entity index shifts the pitch so that neighbours with the same sample differ: index 23
    // adds 2300 % 1000 = 300 Hz. Halving comes afterwards and halves the shift too.
    uint32_t hz = static_cast<uint32_t>(std::max(frequency, 0.0f)) +
                  static_cast<uint32_t>((r.entityIndex * 100) % kDetuneModulus);
    if (IsHalfPitchSample(r.sampleId)) {
        hz /= 2;
    }
    r.frequency = hz;
    r.bank = 0;
    r.priority = 3;
    r.dopplerFactor = 6.0f;
    r.maxDistance = kEngineRange;
    r.loopCount = 0;
    r.releaseFrames = 8;
    r.restart = false;
    r.reflect = false;
    r.is2D = false;
    if (v.stateFlags.Test(VehicleStateFlag::Drowning)) {
        emitting /= 4;
    }
    // Distance and position must already be in the shared request; ProcessComputerEngine sets them
    // just before calling.
    QueueAttenuated(static_cast<uint8_t>(std::clamp(emitting, 0, 127)));
}

bool PlayerUses(const CVehicle* vehicle) {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return ped != nullptr && ped->vehicle.Get() == vehicle;
}

} // namespace

namespace EntitySounds {

void ProcessComputerEngine(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    // The load and throttle code uses the row and the wheeled vehicle without checking them, so
    // both are tested here.
    if (params.row == nullptr || v.AsWheeled() == nullptr || !v.vehicleFlags.Test(VehicleFlag::EngineOn)) {
        return;
    }
    const bool player = IsPlayersVehicle(&v);
    // The player's vehicle is not dropped for distance, so its gear and rev state keeps moving on.
    if (params.distanceSquared >= kEngineRange * kEngineRange && !player && !PlayerUses(&v)) {
        return;
    }
    // The gear change plays on its own channel, outside the queue, so it has to be stopped by hand
    // on a wreck.
    if (player && v.IsWrecked()) {
        CSampleManager::StopChannel(CAudioManager::kPlayerEngineChannel);
        return;
    }
    const int32_t e =
        IsGearlessModel(v.modelIndex) && params.gearBox != nullptr ? params.gearBox->numGears : v.currentGear;
    float c = 0.0f;
    // Stands as it is when there is no gear box: pitch from the gear alone, at volume 90.
    float frequency = static_cast<float>(e) * 1200.0f + 14000.0f;
    int32_t emitting = 90;
    if (params.gearBox != nullptr) {
        // The player's vehicle goes through this too. PlayerEngine does not take the load or
        // pitch, but it reads the throttle that LoadInAir may have cut.
        c = DriveWheelsDown(v) > 0 ? LoadOnGround(params, e, frequency) : LoadInAir(params, e, frequency);
        emitting = c >= 0.75f ? 105 : static_cast<int32_t>(90.0f + 20.0f * c);
    }
    if (player && params.gearBox != nullptr) {
        // A bank without a pair leaves the player's engine without a sound here; there is no fall
        // back to the computer-driven request.
        if (const std::optional<EnginePair> pair = FindEnginePair(params.row->engineBank)) {
            PlayerEngine(params, *pair);
        }
        return;
    }
    gAudioManager.request.distance = TakeDistance(params.distanceComputed, params.distanceSquared, params.distance);
    gAudioManager.request.position = v.GetPosition();
    ComputerEngineRequest(params, c, frequency, emitting);
}

} // namespace EntitySounds

void CAudioManager::NotePlayerEnteredVehicle() {
    // Only marks the request, and only once the manager is initialised; the state itself changes
    // when PlayerEngine next runs.
    if (initialised) {
        gPlayerEngine.resetRequest = true;
    }
}

void CAudioManager::NotePlayerLeftVehicle() {
    // Leaving changes nothing here: the engine state is set afresh when the player next takes a vehicle.
}
