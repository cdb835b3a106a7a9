/*
 * Turns the state of one vehicle into sound requests. ProcessVehicle gathers the measurements in a
 * VehicleAudioParams and picks a routine by vehicle type; that routine runs a chain of small
 * functions which test a condition, fill gAudioManager.request and queue it. The request is shared
 * by the whole chain, so a sound has to pass VehicleWithin for its distance and SetLooping or
 * SetOnce for its range before QueueAttenuated works out the volume. Wheeled vehicles carry state
 * between calls: the smoothed throttle moves on before the sounds that read it, and the previous
 * speed is stored after them.
 */
#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "base/FrameTimer.h"
#include "effects/sky/WeatherCycle.h"
#include "host/LevelState.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Boat.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDamageState.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"

using namespace EntitySounds;

namespace {

// Interiors in which other vehicles are heard; area 4 lets them sound only their events, sirens and crackle.
constexpr std::array<int32_t, 6> kVehicleAreas = {0, 4, 13, 14, 15, 16};
constexpr int32_t kRestrictedArea = 4;

// Brings the AI's currentSpeed of a Simple vehicle to the scale of moveSpeed, so 25 becomes 0.5.
constexpr float kSimpleSpeedScale = 0.02f;
// Largest change of the smoothed throttle in one call. Going from 0 to full takes 12 calls, and
// falling back to 0 takes 15.
constexpr float kThrottleRise = 0.09f;
constexpr float kThrottleFall = 0.07f;

// Models and vehicle indices with sounds of their own.
constexpr int32_t kRemoteModelA = 211;
constexpr int32_t kRemoteModelB = 212;
// These lists hold vehicle indices, counted from kFirstVehicleModel, whereas the remote models and
// kNoHornModel are compared with the full model index.
constexpr std::array<int32_t, 6> kBeeperIndices = {4, 8, 9, 31, 35, 49};
constexpr std::array<int32_t, 7> kAirBrakeIndices = {4, 8, 9, 31, 33, 35, 49};
constexpr int32_t kAlarmHornIndex = 18; ///< Its alarm plays at a pitch of its own.
constexpr int32_t kHornSirenIndexA = 8; ///< These sound their horn with the siren on.
constexpr int32_t kHornSirenIndexB = 24;
constexpr int32_t kNoHornModel = 154;

// Samples.
enum Sample : int32_t {
    kAirBrakesSample = 0,
    kDamageCrackleHeavySample = 71,
    // First of six consecutive samples; LooseDoors adds 0 to 5.
    kLooseDoorFirstSample = 108,
    kClunkSample = 153,
    kSkidGravelSample = 196,
    kDamageCrackleLightSample = 232,
    // RainOnRoof ORs a number from 0 to 3 into this value, which gives 72 to 75. That equals
    // adding only because the two low bits of 72 are clear, so a new value must be a multiple of
    // 4.
    kRainOnRoofFirstSample = 72,
    kReverseWhineGasSample = 260,
    kReverseWhineGearSample = 261,
    kReverseBeeperSample = 262,
    kWetRoadSample = 264,
    kAlarmHornSample = 277,
    kSkidRoadSample = 280,
    kSkidSandSample = 258,
    kTyreFlapSample = 303,
};

constexpr uint32_t kAlarmHornHz = 12668;
constexpr uint32_t kCrackleLightHz = 27000;
constexpr uint32_t kAlarmBeatMs = 750;
constexpr uint32_t kAlarmOnMs = 375;

bool IsPlayerVehicle(const CVehicle* vehicle) {
    return vehicle == FindPlayerVehicleForAudio();
}

bool IsQuiet(const CVehicle& vehicle) {
    return vehicle.stateFlags.Test(VehicleStateFlag::Drowning);
}

uint8_t QuietOr(const CVehicle& vehicle, uint8_t quiet, uint8_t loud) {
    return IsQuiet(vehicle) ? quiet : loud;
}

bool EngineOn(const CVehicle& vehicle) {
    return vehicle.vehicleFlags.Test(VehicleFlag::EngineOn);
}

bool Contains(std::span<const int32_t> list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Cars count their driven wheels on the ground, while bikes report the rear wheel alone. Anything
// else gives 0.
uint8_t DriveWheelsDown(const CVehicle& vehicle) {
    if (const CAutomobile* car = vehicle.AsCar()) {
        return car->drivenWheelsOnGround;
    }
    if (const CBike* bike = vehicle.AsBike()) {
        return bike->rearOnGround;
    }
    return 0;
}

uint8_t PreviousDriveWheelsDown(const CVehicle& vehicle) {
    if (const CAutomobile* car = vehicle.AsCar()) {
        return car->prevDrivenWheelsOnGround;
    }
    if (const CBike* bike = vehicle.AsBike()) {
        return bike->prevRearOnGround;
    }
    return 0;
}

// Sets up a sound that plays through once. The sample, frequency and distance are not touched, so
// callers may set those before or after, but maxDistance must be in place before QueueAttenuated.
void SetOnce(CSoundRequest& r, int32_t counter, int32_t priority, float doppler, float maxDistance, bool reflect) {
    r.counter = counter;
    r.priority = priority;
    r.dopplerFactor = doppler;
    r.maxDistance = maxDistance;
    r.loopCount = 1;
    r.releaseFrames = 0;
    r.restart = true;
    r.reflect = reflect;
    r.is2D = false;
    r.bank = 0;
}

// The vehicle must not be null. The gear box and the sound row can both come out null, which is
// why the sounds that use them test for it first.
VehicleAudioParams BuildParams(CVehicle* vehicle) {
    VehicleAudioParams params;
    params.vehicle = vehicle;
    params.vehicleType = static_cast<int32_t>(vehicle->vehicleType);
    params.distanceSquared = CAudioManager::GetDistanceSquared(vehicle->GetPosition());
    params.gearBox = vehicle->handling != nullptr ? &vehicle->handling->gearBox : nullptr;
    params.vehicleIndex = vehicle->modelIndex - kFirstVehicleModel;
    params.row = FindVehicleSoundRow(vehicle->modelIndex);
    // The speed is signed and negative when rolling backwards. Projecting onto the forward vector
    // leaves out sideways sliding; Simple vehicles take their speed from the AI instead.
    params.speed = vehicle->status == EntityStatus::Simple ? vehicle->drivingAI.currentSpeed * kSimpleSpeedScale
                                                           : DotProduct(vehicle->GetForward(), vehicle->moveSpeed);
    params.strain = vehicle->engineLoad;
    gAudioManager.request.position = vehicle->GetPosition();
    return params;
}

float MaxVelocity(const VehicleAudioParams& params) {
    return params.gearBox != nullptr ? params.gearBox->maxVelocity : 0.0f;
}

// Moves the smoothed throttle one limited step towards the pedal. The pedal's absolute value is
// used, so reversing counts as throttle too.
void FollowThrottle(CVehicle& vehicle) {
    auto* wheeled = vehicle.AsWheeled();
    if (wheeled == nullptr) {
        return;
    }
    const float target = std::fabs(vehicle.gasPedal);
    // With the throttle at 0.50 and the pedal at 1 the step is 0.09, giving 0.59; with the pedal
    // at 0 it is -0.07, giving 0.43. A gap smaller than the limits is closed exactly, so the value
    // does not overshoot.
    const float step = std::clamp(target - wheeled->smoothedThrottle, -kThrottleFall, kThrottleRise);
    wheeled->smoothedThrottle += step;
}

// Has to run after AirBrakes, which compares this stored speed with the new one.
void StorePreviousSpeed(VehicleAudioParams& params) {
    if (auto* wheeled = params.vehicle->AsWheeled()) {
        wheeled->previousSpeed = params.speed;
    }
}

// ---- Reverse whine, beeper, air brakes and clunk ----

void ReverseWhine(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    auto* wheeled = v.AsWheeled();
    if (!EngineOn(v) || wheeled == nullptr || params.gearBox == nullptr) {
        return;
    }
    // Either sign of reversing is enough: the pedal pressed backwards or the reverse gear engaged.
    // The range test comes last because it writes the distance into the shared request.
    if (!(v.gasPedal < 0.0f || v.currentGear == CGearBox::kReverseGear) || !VehicleWithin(params, 30.0f)) {
        return;
    }
    float b = 0.0f;
    // With driven wheels on the ground the whine follows the road speed as a share of the reverse
    // speed. In the air it follows the throttle.
    if (DriveWheelsDown(v) > 0) {
        b = std::fabs(SafeRatio(params.speed, params.gearBox->reverseSpeed));
    } else {
        // While the previous count still shows contact, the throttle is cut to 40 percent, so 0.9
        // drops to 0.36 and the pitch falls as the wheels leave the ground. The reduced value is
        // stored, so later readers in this pass see it too.
        if (PreviousDriveWheelsDown(v) != 0) {
            wheeled->smoothedThrottle *= 0.4f;
        }
        b = wheeled->smoothedThrottle;
    }
    CSoundRequest& r = gAudioManager.request;
    // The pedal takes precedence when both signs are present. The two variants have different
    // samples and counters.
    const bool byGas = v.gasPedal < 0.0f;
    r.sampleId = byGas ? kReverseWhineGasSample : kReverseWhineGearSample;
    SetLooping(r, byGas ? 61 : 62, 3, 3.0f, 30.0f, 5);
    // A b of 0.5 gives 10000 Hz and volume 12. Nothing limits b to 1 here, so the volume is capped
    // before the narrowing cast.
    r.frequency = static_cast<uint32_t>(b * 6000.0f + 7000.0f);
    QueueAttenuated(static_cast<uint8_t>(std::min(b * 24.0f, 127.0f)));
}

void ReverseBeeper(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    if (!EngineOn(v) || !(v.gasPedal < 0.0f) || !VehicleWithin(params, 50.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = kReverseBeeperSample;
    SetLooping(r, 12, 2, 3.0f, 50.0f, 3);
    // The entity index adds 0 to 1020 Hz in steps of 4, so that neighbouring vehicles can differ
    // in pitch: index 3 adds 300, and index 11 adds 1100 & 0x3FC, which is 76.
    r.frequency = CSampleManager::GetSampleFrequency(kReverseBeeperSample) +
                  (static_cast<uint32_t>(r.entityIndex * 100) & 0x3FCu);
    QueueAttenuated(QuietOr(v, 15, 60));
}

void AirBrakes(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    const auto* wheeled = v.AsWheeled();
    if (!EngineOn(v) || wheeled == nullptr) {
        return;
    }
    const float before = wheeled->previousSpeed;
    // True in the call where the speed drops through 0.025 in either direction. Going from 0.03 to
    // 0.01 fires; in the next call the stored speed is already 0.01, so the hiss does not repeat.
    const bool stopping = (before >= 0.025f && params.speed < 0.025f) || (before <= -0.025f && params.speed > -0.025f);
    if (!stopping || !VehicleWithin(params, 30.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = kAirBrakesSample;
    SetOnce(r, 13, 10, 0.0f, 30.0f, false);
    const uint32_t hz = CSampleManager::GetSampleFrequency(kAirBrakesSample);
    // The variation can be negative, so the sum is made in signed arithmetic. Its bound is a
    // sixteenth of the sample rate, for example 1000 at 16000 Hz.
    r.frequency = static_cast<uint32_t>(static_cast<int32_t>(hz) + gAudioManager.RandomVariation(hz >> 4));
    QueueAttenuated(static_cast<uint8_t>(gAudioManager.random[0] % 10 + 70));
}

void Clunk(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    const auto* wheeled = v.AsWheeled();
    // Loops for as long as the engine runs and the timer bomb is armed.
    if (!EngineOn(v) || wheeled == nullptr || wheeled->bombType != eBombType::TimerArmed ||
        !VehicleWithin(params, 40.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = kClunkSample;
    SetLooping(r, 35, 0, 2.0f, 40.0f, 3);
    r.frequency = CSampleManager::GetSampleFrequency(kClunkSample);
    QueueAttenuated(60);
}

// ---- Road and tyres ----

void WetRoadHiss(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    const auto* wheeled = v.AsWheeled();
    // A vehicle without wheel data counts as having four wheels down, so it is not silenced by the
    // test that follows.
    const int32_t wheelsDown = wheeled != nullptr ? wheeled->wheelsOnGround : 4;
    if (wheelsDown == 0 || params.gearBox == nullptr || params.speed == 0.0f || !VehicleWithin(params, 25.0f)) {
        return;
    }
    // The hiss reaches full strength at half the top speed: with a maximum of 1.0, a speed of 0.25
    // gives a share of 0.5.
    const float share = std::min(SafeRatio(std::fabs(params.speed), 0.5f * MaxVelocity(params)), 1.0f);
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = kWetRoadSample;
    SetLooping(r, 1, 3, 6.0f, 25.0f, 4);
    const float f = static_cast<float>(CSampleManager::GetSampleFrequency(kWetRoadSample));
    // The pitch rises by 2 percent per unit of distance, so at 10 units it is 1.2 times the sample
    // rate. This reads the distance that VehicleWithin has just stored.
    r.frequency = static_cast<uint32_t>(f + f * 0.02f * r.distance);
    QueueAttenuated(static_cast<uint8_t>(CWeatherCycle::wetness * 50.0f * share));
}

// Wheel numbering differs by kind: on cars 0 and 2 are the front pair and 1 and 3 the rear pair,
// while on bikes 0 is the front wheel and 1 the rear.
bool IsDrivenWheel(eDriveType drive, int wheel, bool bike) {
    switch (drive) {
    case eDriveType::FourWheel:
        return true;
    case eDriveType::Front:
        return bike ? wheel == 0 : (wheel == 0 || wheel == 2);
    case eDriveType::Rear:
        return bike ? wheel == 1 : (wheel == 1 || wheel == 3);
    default:
        return false;
    }
}

// Rates how strongly one wheel should be heard. It reads the gear box without a test, relying on
// TyreSkids to have rejected a null one.
float WheelSkidAmount(const VehicleAudioParams& params, int wheel, eWheelState state, float throttle, bool bike) {
    const float speedShare = std::min(SafeRatio(std::fabs(params.speed), MaxVelocity(params)), 1.0f);
    const eDriveType drive = params.gearBox->driveType;
    if (drive != eDriveType::FourWheel && drive != eDriveType::Front && drive != eDriveType::Rear) {
        return 0.0f;
    }
    // A wheel without drive is heard only when it skids; the throttle has no part in it.
    if (!IsDrivenWheel(drive, wheel, bike)) {
        return state == eWheelState::Skidding ? speedShare : 0.0f;
    }
    switch (state) {
    case eWheelState::Locked: {
        const float h = throttle > 0.4f ? (throttle - 0.4f) * 1.6666666f : throttle;
        // The speed counts for a locked wheel only above 0.04, so one that is nearly standing
        // still is rated by the throttle alone.
        return std::max(std::fabs(params.speed) > 0.04f ? speedShare : 0.0f, h);
    }
    case eWheelState::Skidding:
        return speedShare;
    case eWheelState::Spinning:
        // Stretches the throttle range 0.4 to 1 onto 0 to 1.25, so 0.7 gives 0.625. The result can
        // exceed 1, which makes a full wheelspin louder and higher than a full skid.
        return throttle > 0.4f ? (throttle - 0.4f) * 1.6666666f * 1.25f : 0.0f;
    default:
        return 0.0f;
    }
}

// Takes the strongest wheel rather than a sum, so the vehicle has a single skid sound. The
// template covers the differing array sizes of cars and bikes.
template <size_t N>
float LargestSkid(const VehicleAudioParams& params, const std::array<eWheelState, N>& states, float throttle,
                  bool bike) {
    // A spin about the vertical axis sets a floor for wheels that have lost grip: a turn speed of
    // 0.03 gives 0.6, and 0.05 or more gives 1.
    const float turn = std::min(std::fabs(params.vehicle->turnSpeed.z) * 20.0f, 1.0f);
    float largest = 0.0f;
    for (size_t wheel = 0; wheel < N; ++wheel) {
        // Rolling wheels are passed over before the floor is applied, so turning alone makes no
        // skid sound.
        if (states[wheel] == eWheelState::Rolling) {
            continue;
        }
        const float amount = WheelSkidAmount(params, static_cast<int>(wheel), states[wheel], throttle, bike);
        largest = std::max(largest, std::max(amount, turn));
    }
    return largest;
}

void TyreSkids(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    const auto* wheeled = v.AsWheeled();
    if (wheeled == nullptr || params.gearBox == nullptr || wheeled->wheelsOnGround == 0 ||
        !VehicleWithin(params, 40.0f)) {
        return;
    }
    const bool bike = v.IsBike();
    const float throttle = wheeled->smoothedThrottle;
    // Called for cars and bikes only, so whatever is not a bike is read as a car without a null
    // test.
    const float e = bike ? LargestSkid(params, v.AsBike()->wheelState, throttle, true)
                         : LargestSkid(params, v.AsCar()->wheelState, throttle, false);
    if (e <= 0.0f) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    // SetLooping leaves the sample and frequency alone, so the surface cases below can fill them
    // in afterwards.
    SetLooping(r, 3, 8, 3.0f, 40.0f, 3);
    uint8_t volume = static_cast<uint8_t>(e * 55.0f);
    // The first wheel contact picks the surface for the whole vehicle, whichever wheel is
    // skidding.
    switch (static_cast<int32_t>(wheeled->wheelContacts[0].surfaceB)) {
    case 3:
    case 4:
    case 18:
    case 19:
    case 33:
        r.sampleId = kSkidGravelSample;
        r.frequency = static_cast<uint32_t>(e * 2000.0f + 4000.0f);
        break;
    case 2:
    case 25:
        r.sampleId = kSkidSandSample;
        r.frequency = static_cast<uint32_t>(e * 13000.0f + 35000.0f);
        // This sample plays at a quarter of the volume. The integer division turns 1 to 3 into 0,
        // and then nothing is queued; an e of 1 gives 55 / 4 = 13.
        volume = static_cast<uint8_t>(volume / 4);
        if (volume == 0) {
            return;
        }
        break;
    default:
        r.sampleId = kSkidRoadSample;
        // Bikes screech 2000 Hz higher: an e of 0.5 gives 13500 Hz for a car and 15500 Hz for a
        // bike.
        r.frequency = static_cast<uint32_t>(e * 5000.0f + 11000.0f) + (bike ? 2000u : 0u);
        break;
    }
    QueueAttenuated(volume);
}

// A burst tyre counts only while its contact timer is above zero, so a wheel in the air does not
// flap. One such wheel is enough, and the search stops there.
bool HasBurstWheelDown(const CVehicle& v) {
    if (const CAutomobile* car = v.AsCar()) {
        for (int wheel = 0; wheel < 4; ++wheel) {
            if (car->damageState.GetWheelStatus(wheel) == eWheelStatus::Burst &&
                car->wheelContactTimer[static_cast<size_t>(wheel)] > 0.0f) {
                return true;
            }
        }
        return false;
    }
    if (const CBike* bike = v.AsBike()) {
        for (size_t wheel = 0; wheel < bike->tyreStatus.size(); ++wheel) {
            // Lines 0 and 1 are the front wheel, 2 and 3 the rear one.
            if (bike->tyreStatus[wheel] == eWheelStatus::Burst &&
                (bike->wheelContactTimer[wheel * 2] > 0.0f || bike->wheelContactTimer[wheel * 2 + 1] > 0.0f)) {
                return true;
            }
        }
    }
    return false;
}

void BurstTyreFlap(VehicleAudioParams& params) {
    if (!HasBurstWheelDown(*params.vehicle)) {
        return;
    }
    // Full strength comes at 30 percent of the top speed. With a maximum of 1.0, a speed of 0.15
    // gives 0.5, hence 10750 Hz and volume 50.
    const float c = std::min(SafeRatio(std::fabs(params.speed), 0.3f * MaxVelocity(params)), 1.0f);
    if (c <= 0.01f || !VehicleWithin(params, 30.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = kTyreFlapSample;
    SetLooping(r, 95, 5, 2.0f, 30.0f, 3);
    r.frequency = static_cast<uint32_t>(c * 5500.0f + 8000.0f);
    QueueAttenuated(static_cast<uint8_t>(c * 100.0f));
}

// ---- Horn, siren and alarm ----

bool AlarmRunning(const CVehicle& v) {
    // The timer has two resting values, 0 and kAlarmArmed; any other value means the alarm is
    // sounding, unless the vehicle is wrecked.
    return v.alarmTimer != 0 && v.alarmTimer != CVehicle::kAlarmArmed && !v.IsWrecked();
}

// Only the first listed vehicle other than the player's can match, so together with the player's
// own no more than two vehicles get past the test in SirenOrAlarm. The loop relies on the list
// ending with null.
bool IsNearestSounding(const CVehicle* vehicle) {
    for (int i = 0;; ++i) {
        CVehicle* sounding = CWorldGrid::GetSoundingVehicle(i);
        if (sounding == nullptr) {
            return false;
        }
        if (!IsPlayerVehicle(sounding)) {
            return sounding == vehicle;
        }
    }
}

// The alarm keeps its beat in the horn timer: on for the first half of every 750 ms.
bool AlarmBeatOn(CVehicle& v) {
    const uint32_t now = CFrameTimer::gameTime;
    // While the alarm runs, hornState holds the time at which the beat ends. Started at 1000 it
    // becomes 1750; the sound is on up to 1375, off from 1376, and a new beat starts at 1750.
    if (v.hornState <= now) {
        v.hornState = now + kAlarmBeatMs;
    }
    return v.hornState - now >= kAlarmOnMs;
}

void SirenOrAlarm(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    if (params.row == nullptr || (!IsPlayerVehicle(&v) && !IsNearestSounding(&v))) {
        return;
    }
    const bool alarm = AlarmRunning(v);
    if (!v.sirenOn && !alarm) {
        return;
    }
    // The beat is advanced only when an alarm runs, because it overwrites hornState. It comes
    // before the range test, so the beat keeps time out of earshot as well.
    if (alarm && !AlarmBeatOn(v)) {
        return;
    }
    if (!VehicleWithin(params, 110.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    int32_t counter = 5;
    if (v.IsSirenModel()) {
        if (v.status == EntityStatus::Abandoned) {
            return;
        }
        // For a siren model, a non-zero hornState swaps the siren for another sample under its own
        // counter. Horn stays silent for these vehicles while the siren is on, so this branch
        // takes its place. The two indices excluded here sound their normal horn instead.
        if (v.hornState != 0 && params.vehicleIndex != kHornSirenIndexA && params.vehicleIndex != kHornSirenIndexB) {
            r.sampleId = kAlarmHornSample;
            r.frequency = params.vehicleIndex == kAlarmHornIndex ? kAlarmHornHz
                                                                 : CSampleManager::GetSampleFrequency(kAlarmHornSample);
            counter = 60;
        } else {
            r.sampleId = params.row->sirenSample;
            r.frequency = static_cast<uint32_t>(params.row->sirenFrequency);
        }
    } else {
        // Models without a siren use their horn for the alarm.
        r.sampleId = params.row->hornSample;
        r.frequency = static_cast<uint32_t>(params.row->hornFrequency);
    }
    SetLooping(r, counter, 1, 0.0f, 110.0f, 5);
    QueueAttenuated(QuietOr(v, 20, 80));
}

void Horn(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    if (params.row == nullptr || v.modelIndex == kNoHornModel || v.hornState == 0) {
        return;
    }
    const bool hornSirenModel = params.vehicleIndex == kHornSirenIndexA || params.vehicleIndex == kHornSirenIndexB;
    if (v.IsSirenModel() && v.sirenOn && !hornSirenModel) {
        return;
    }
    // During an alarm hornState is a time rather than a pattern position, so it must not reach the
    // code below.
    if (AlarmRunning(v)) {
        return;
    }
    if (v.status != EntityStatus::Player) {
        constexpr uint32_t kPatternLength = 44;
        // For vehicles not driven by the player, hornState is a position in a 44-step pattern, and
        // larger values are cut to 44.
        v.hornState = std::min(v.hornState, kPatternLength);
        if (v.hornState == kPatternLength) {
            // At the start of the pattern one of eight rhythms is picked from the entity and frame
            // numbers: entity 5 in frame 14 gives 19 & 7 = 3.
            v.hornPattern = static_cast<uint8_t>((gAudioManager.request.entityIndex + gAudioManager.frameCounter) & 7);
        }
        if (!IsHornPatternOn(v.hornPattern, static_cast<int32_t>(v.hornState))) {
            return;
        }
    }
    if (!VehicleWithin(params, 40.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = params.row->hornSample;
    r.frequency = static_cast<uint32_t>(params.row->hornFrequency);
    SetLooping(r, 4, 2, 5.0f, 40.0f, 4);
    QueueAttenuated(QuietOr(v, 20, 80));
}

// ---- Damage, doors and rain ----

void DamageCrackle(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    constexpr float kCrackleHealth = 390.0f;
    if (v.IsWrecked() || v.health >= kCrackleHealth || !VehicleWithin(params, 30.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    // Health from kBurningHealth up to 390 gets the light crackle, and anything lower the heavy
    // one at double the volume.
    const bool light = v.health >= CVehicle::kBurningHealth;
    r.sampleId = light ? kDamageCrackleLightSample : kDamageCrackleHeavySample;
    r.frequency = light ? kCrackleLightHz : CSampleManager::GetSampleFrequency(kDamageCrackleHeavySample);
    SetLooping(r, 28, 7, 2.0f, 30.0f, 3);
    const uint8_t volume = light ? 30 : 60;
    // The quarter is an integer division, so a drowning vehicle crackles at 7 or 15.
    QueueAttenuated(IsQuiet(v) ? static_cast<uint8_t>(volume / 4) : volume);
}

void LooseDoors(VehicleAudioParams& params) {
    CAutomobile* car = params.vehicle->AsCar();
    if (car == nullptr || !VehicleWithin(params, 40.0f)) {
        return;
    }
    for (int door = 0; door < CarDoor::Count; ++door) {
        const CVehicleDoor& part = car->doors[static_cast<size_t>(door)];
        // A door is heard when its damage status says it swings, its swing state has another
        // value, and it still turns faster than 0.0035.
        if (car->damageState.GetDoorStatus(door) != eDoorStatus::Swinging || part.state == eDoorSwing::Swinging ||
            std::fabs(part.angularSpeed) <= 0.0035f) {
            continue;
        }
        CSoundRequest& r = gAudioManager.request;
        r.sampleId = kLooseDoorFirstSample + static_cast<int32_t>(gAudioManager.random[1] % 6);
        // The door number goes into the counter, so doors banging in the same pass have separate
        // ones.
        SetOnce(r, door + 6, 10, 1.0f, 40.0f, true);
        r.frequency = static_cast<uint32_t>(static_cast<int32_t>(CSampleManager::GetSampleFrequency(r.sampleId)) +
                                            gAudioManager.RandomVariation(1000));
        // The volume grows with the turning speed: 0.15 gives about 50, and from 0.3 on it stays
        // near 100.
        QueueAttenuated(static_cast<uint8_t>(std::min(std::fabs(part.angularSpeed), 0.3f) * 333.3333f));
    }
}

void RainOnRoof(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    // The rain is muted only when both the player and the camera are under cover.
    if (CWeatherCycle::rain <= 0.01f ||
        (CAttributeZones::IsPlayerSheltered() && CAttributeZones::IsCameraSheltered())) {
        return;
    }
    if (!VehicleWithin(params, 22.0f)) {
        return;
    }
    // Flips on each call that gets this far, so a drop is queued on every second one. Calls out of
    // range do not flip it.
    v.rainSoundDue = !v.rainSoundDue;
    if (!v.rainSoundDue) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    const uint32_t rnd = gAudioManager.random[1];
    r.sampleId = static_cast<int32_t>((rnd & 3) | kRainOnRoofFirstSample);
    const uint8_t counter = v.rainSoundCounter;
    v.rainSoundCounter = static_cast<uint8_t>(counter + 1);
    if (counter > 3 && counter < 255) {
        v.rainSoundCounter = 68;
    }
    SetOnce(r, counter, 9, 0.0f, 22.0f, false);
    // One random number serves both the sample and the pitch, which runs from 28000 to 31999 Hz.
    r.frequency = 28000 + rnd % 4000;
    QueueAttenuated(static_cast<uint8_t>(CWeatherCycle::rain * 30.0f));
}

// ---- By kind ----

// What a vehicle other than the player's keeps in the restricted interior.
void ProcessRestricted(CAudioManager& manager, VehicleAudioParams& params) {
    manager.ProcessVehicleEvents(params);
    SirenOrAlarm(params);
    DamageCrackle(params);
}

void ProcessCar(CAudioManager& manager, VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    // Comes first because the whine and skid sounds below read the smoothed throttle.
    FollowThrottle(v);
    if (v.modelIndex == kRemoteModelA || v.modelIndex == kRemoteModelB) {
        ProcessRemoteEngine(params);
        DamageCrackle(params);
    } else {
        switch (v.GetHandlingClass()) {
        case eHandlingClass::Heli:
            ProcessHelicopter(params);
            BurstTyreFlap(params);
            DamageCrackle(params);
            break;
        // Cars with these handling classes get no engine or tyre sounds here, only their events.
        case eHandlingClass::Boat:
        case eHandlingClass::Plane:
            break;
        default:
            // Goes ahead of the skids, since it may lower the smoothed throttle they use.
            ReverseWhine(params);
            if (CWeatherCycle::wetness > 0.0f) {
                WetRoadHiss(params);
            }
            TyreSkids(params);
            BurstTyreFlap(params);
            Horn(params);
            SirenOrAlarm(params);
            if (Contains(kBeeperIndices, params.vehicleIndex)) {
                ReverseBeeper(params);
            }
            if (Contains(kAirBrakeIndices, params.vehicleIndex)) {
                AirBrakes(params);
            }
            Clunk(params);
            ProcessComputerEngine(params);
            DamageCrackle(params);
            LooseDoors(params);
            break;
        }
    }
    manager.ProcessVehicleEvents(params);
    // Stays last, so that AirBrakes has seen the old speed before it is replaced.
    StorePreviousSpeed(params);
}

void ProcessBike(CAudioManager& manager, VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    FollowThrottle(v);
    if (CWeatherCycle::wetness > 0.0f) {
        WetRoadHiss(params);
    }
    // An abandoned bike makes no skid sounds, though its other sounds still run.
    if (v.status != EntityStatus::Abandoned) {
        TyreSkids(params);
    }
    Horn(params);
    SirenOrAlarm(params);
    Clunk(params);
    DamageCrackle(params);
    ProcessComputerEngine(params);
    BurstTyreFlap(params);
    manager.ProcessVehicleEvents(params);
    StorePreviousSpeed(params);
}

void HullSlap(VehicleAudioParams& params) {
    const CBoat* boat = params.vehicle->AsBoat();
    if (boat == nullptr || !(std::fabs(params.speed) > 0.0005f) || !boat->waterFlags.Test(BoatWaterFlag::Floating) ||
        !VehicleWithin(params, 50.0f)) {
        return;
    }
    // Runs from just above 0 to 0.7495. At the top this gives about 22050 Hz and volume 30.
    const float c = std::min(std::fabs(params.speed), 0.75f) - 0.0005f;
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = 18;
    SetLooping(r, 38, 3, 2.0f, 50.0f, 6);
    r.frequency = static_cast<uint32_t>(c * 8072.049f + 16000.0f);
    QueueAttenuated(static_cast<uint8_t>(c * 40.026688f));
}

void ProcessByKind(CAudioManager& manager, VehicleAudioParams& params) {
    switch (params.vehicle->vehicleType) {
    case eVehicleType::Car:
        // Cars and bikes return at once because their routines handle the vehicle events
        // themselves; breaking out instead would process the events twice.
        ProcessCar(manager, params);
        return;
    case eVehicleType::Bike:
        ProcessBike(manager, params);
        return;
    case eVehicleType::Boat:
        ProcessBoatEngine(params);
        HullSlap(params);
        break;
    case eVehicleType::Train:
        ProcessTrainRolling(params);
        break;
    case eVehicleType::Heli:
        ProcessHelicopter(params);
        break;
    case eVehicleType::Plane:
        // Other plane models have no engine sound here and go straight to their events.
        if (params.vehicle->modelIndex == FixedModel::PropellerPlane) {
            manager.ProcessPropellerPlane(params);
        } else if (params.vehicle->modelIndex == FixedModel::Airliner) {
            manager.ProcessAirliner(params);
        }
        break;
    case eVehicleType::Ferry:
        ProcessFerryEngine(params);
        break;
    default:
        break;
    }
    manager.ProcessVehicleEvents(params);
    if (params.vehicle->vehicleType == eVehicleType::Plane) {
        BurstTyreFlap(params);
    }
}

} // namespace

namespace EntitySounds {

// Compares squares, so a vehicle out of range costs no square root; one exactly at the radius is
// out. Success writes the distance and position to the shared request, so it must be called before
// a sound is queued.
bool VehicleWithin(VehicleAudioParams& params, float radius) {
    if (params.distanceSquared >= radius * radius) {
        return false;
    }
    gAudioManager.request.distance = TakeDistance(params.distanceComputed, params.distanceSquared, params.distance);
    gAudioManager.request.position = params.vehicle->GetPosition();
    return true;
}

// Expects distance and maxDistance in the request. Returns false, with nothing queued, when the
// attenuated volume is zero.
bool QueueAttenuated(uint8_t emittingVolume) {
    CSoundRequest& r = gAudioManager.request;
    r.volume = CAudioManager::ComputeVolume(emittingVolume, r.maxDistance, r.distance);
    if (r.volume == 0) {
        return false;
    }
    gAudioManager.AddRequest();
    return true;
}

// Counterpart of SetOnce for sounds that are renewed on each pass. It writes the flags even where
// they are plain defaults, since the shared request still holds the values of the sound before it.
void SetLooping(CSoundRequest& r, int32_t counter, int32_t priority, float doppler, float maxDistance,
                int32_t release) {
    r.counter = counter;
    r.priority = priority;
    r.dopplerFactor = doppler;
    r.maxDistance = maxDistance;
    r.loopCount = 0;
    r.releaseFrames = release;
    r.restart = false;
    r.reflect = false;
    r.is2D = false;
    r.bank = 0;
}

} // namespace EntitySounds

void CAudioManager::ProcessVehicle(CVehicle* vehicle) {
    const bool player = IsPlayerVehicle(vehicle);
    // The player's vehicle is heard in every area, while others need one of the listed ones.
    if (!player && !Contains(kVehicleAreas, gCurrentArea)) {
        return;
    }
    VehicleAudioParams params = BuildParams(vehicle);
    // Returns before RainOnRoof, so these vehicles get no rain either.
    if (!player && gCurrentArea == kRestrictedArea) {
        ProcessRestricted(*this, params);
        return;
    }
    ProcessByKind(*this, params);
    RainOnRoof(params);
}
