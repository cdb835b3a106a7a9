/*
 * Turns the state of toys, boats, helicopters, trains and ferries into looping engine sounds. Each
 * Process routine drops vehicles that are silent or out of range, then fills the one shared
 * gAudioManager.request through Looping, sets a pitch, and queues it with QueueAttenuated or
 * AddRequest. A vehicle with several loops reuses that request, so one loop must be queued before
 * the next is filled in. gCraft carries the player's pitch and volume between calls so that they
 * glide instead of jumping.
 */
#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Boat.h"
#include "vehicles/Train.h"
#include "vehicles/automobile/Automobile.h"

using namespace EntitySounds;

namespace {

/// What the player's boat and remote-controlled toy kept from the last frame.
struct PlayerCraftState {
    uint8_t boatVolume = 0;
    float boatFrequency = 2000.0f;    ///< Hz.
    float remoteFrequency = 22050.0f; ///< Hz.
};

// Nothing here resets this when the player changes craft, so a new boat glides on from the last
// boat's values.
PlayerCraftState gCraft;

bool IsPlayersVehicle(const CVehicle* vehicle) {
    return vehicle == FindPlayerVehicleForAudio();
}

void Looping(CSoundRequest& r, int32_t sample, int32_t bank, int32_t counter, int32_t priority, float doppler,
             float maxDistance, int32_t release) {
    SetLooping(r, counter, priority, doppler, maxDistance, release);
    r.sampleId = sample;
    r.bank = static_cast<uint8_t>(bank);
}

// Lands exactly on the target once the gap is smaller than the step: from 100 to 113 by 3 gives
// 103, from 112 gives 113. The step must not be negative, because std::clamp needs ordered bounds.
float StepTowards(float from, float to, float step) {
    return from + std::clamp(to - from, -step, step);
}

bool PropellerInWater(const CBoat& boat) {
    return boat.waterFlags.Test(BoatWaterFlag::PropellerInWater);
}

void BoatExtra(VehicleAudioParams& params) {
    CSoundRequest& r = gAudioManager.request;
    Looping(r, 173, 0, 39, 3, 2.0f, 160.0f, 7);
    // Detunes boats by entity index, so the pitch holds steady from call to call: index 1 gives
    // 6536, index 2 gives 6072. The 64-bit product keeps a large index from overflowing.
    r.frequency = static_cast<uint32_t>((static_cast<int64_t>(r.entityIndex) * 65536) % 1000 + 6000);
    QueueAttenuated(80);
    (void)params;
}

// Accompanies the rotor's run-up and stops at full speed. An r01 of 0.5 gives volume 52 and, for
// models other than the gunship, 7500 Hz. The negated comparison also turns away NaN.
void HelicopterWhine(VehicleAudioParams& params, float r01) {
    const CVehicle& v = *params.vehicle;
    if (!(r01 < 1.0f) || !v.vehicleFlags.Test(VehicleFlag::EngineOn) || !VehicleWithin(params, 30.0f)) {
        return;
    }
    const bool gunship = v.modelIndex == FixedModel::Gunship;
    CSoundRequest& r = gAudioManager.request;
    Looping(r, gunship ? 5592 : 42, gunship ? 30 : 0, 12, 1, 6.0f, 30.0f, 30);
    r.frequency = static_cast<uint32_t>(r01 * 3000.0f + (gunship ? 30000.0f : 6000.0f));
    QueueAttenuated(static_cast<uint8_t>(70.0f - 35.0f * r01));
}

} // namespace

namespace EntitySounds {

void ProcessRemoteEngine(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    if (!VehicleWithin(params, 35.0f)) {
        return;
    }
    float f = 0.0f;
    const bool remoteDriving = GetCurrentPlayerInfo().remoteVehicle.Get() != nullptr;
    if (IsPlayersVehicle(&v) || remoteDriving) {
        CPad& pad = CPad::Player();
        const float steer = std::fabs(static_cast<float>(pad.SteerX()));
        const float push =
            std::max({static_cast<float>(pad.BrakeValue()), 2.0f * steer, static_cast<float>(pad.AccelerateValue())});
        // A pedal value of 255 aims at 255 * 5 + 22050 = 23325 Hz, which takes 43 calls to reach
        // from 22050 at 30 Hz a call.
        f = StepTowards(gCraft.remoteFrequency, push * 5.0f + 22050.0f, 30.0f);
        gCraft.remoteFrequency = f;
    } else {
        f = std::max(v.gasPedal, v.brakePedal) * 255.0f * 5.0f + 22050.0f;
    }
    CSoundRequest& r = gAudioManager.request;
    Looping(r, 5565, 18, 2, 3, 3.0f, 35.0f, 4);
    r.frequency = static_cast<uint32_t>(f);
    QueueAttenuated(70);
}

void ProcessBoatEngine(VehicleAudioParams& params) {
    CVehicle& v = *params.vehicle;
    const CBoat* boat = v.AsBoat();
    const int32_t model = v.modelIndex;
    if (boat == nullptr || (model != 194 && model != 195 && model != 196) || v.IsWrecked() ||
        !VehicleWithin(params, 160.0f)) {
        return;
    }
    const bool player = IsPlayersVehicle(&v);
    float g = 0.0f;
    if (player) {
        CPad& pad = CPad::Player();
        g = static_cast<float>(std::max(pad.AccelerateValue(), pad.BrakeValue())) / 255.0f;
    } else {
        g = std::max(std::fabs(v.gasPedal), std::fabs(v.brakePedal));
    }
    const bool launch = model == 195;
    // At half throttle the launch aims at volume 63 and 4132 Hz, the other two models at 113 and
    // 12000 Hz. With the throttle closed the launch's target is 0, while the others idle at 100.
    int32_t volume = launch ? static_cast<int32_t>(127.0f * g) : 100 + static_cast<int32_t>(27.0f * g);
    float frequency = launch ? 3775.0f + static_cast<float>(static_cast<int32_t>(715.0f * g))
                             : 9000.0f + static_cast<float>(static_cast<int32_t>(6000.0f * g));
    // Raises 12000 Hz to 13500. This comes before the smoothing so that the player's boat glides
    // to the new pitch as the propeller leaves the water.
    if (!PropellerInWater(*boat)) {
        frequency = frequency * 9.0f / 8.0f;
    }
    if (player) {
        volume = static_cast<int32_t>(StepTowards(gCraft.boatVolume, static_cast<float>(volume), 3.0f));
        frequency = StepTowards(gCraft.boatFrequency, frequency, launch ? 15.0f : 100.0f);
        gCraft.boatVolume = static_cast<uint8_t>(std::clamp(volume, 0, 127));
        gCraft.boatFrequency = frequency;
    }
    const bool manned = player || v.HasPassengers() || v.driver;
    if (!manned) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    if (volume > 0) {
        Looping(r, launch ? 14 : 17, 0, 40, 3, 2.0f, 160.0f, 7);
        r.frequency = static_cast<uint32_t>(frequency);
        const uint8_t heard =
            CAudioManager::ComputeVolume(static_cast<uint8_t>(std::clamp(volume, 0, 127)), 160.0f, r.distance);
        // Tested before 50 is added; otherwise a boat too faint to hear would still play at 50.
        if (heard != 0) {
            r.volume = static_cast<uint8_t>(std::min(heard + 50, 127));
            gAudioManager.AddRequest();
        }
    }
    // The launch's idle chug runs whenever someone is aboard, even with the throttle closed.
    if (launch) {
        BoatExtra(params);
    }
}

void ProcessHelicopter(VehicleAudioParams& params) {
    const CVehicle& v = *params.vehicle;
    const CAutomobile* car = v.AsCar();
    const bool heli = v.vehicleType == eVehicleType::Heli;
    // A rotor speed of 0.22 counts as full, since 4.5454545 is 1 / 0.22, and 0.11 gives 0.5. The
    // Heli type is taken as always at full speed; a vehicle that is neither that type nor a car
    // gives 0 and stays silent.
    const float r01 = heli ? 1.0f : std::min((car != nullptr ? car->RotorSpeed() : 0.0f) * 4.5454545f, 1.0f);
    if (r01 == 0.0f || !VehicleWithin(params, 250.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    const float d = r.distance;
    // Silent up to 25, then rising by 5 per unit to meet the constant 75 at 40 without a step: at
    // distance 31 and full rotor it is 30.
    const float farVolume = d > 40.0f ? 75.0f * r01 : (d > 25.0f ? 5.0000005f * r01 * (d - 25.0f) : 0.0f);
    if (farVolume > 0.0f) {
        Looping(r, 199, 0, 88, 0, 6.0f, 250.0f, 5);
        r.frequency = CSampleManager::GetSampleFrequency(199);
        QueueAttenuated(static_cast<uint8_t>(farVolume));
    }
    if (d < 140.0f) {
        const float w = r01 >= 0.4f ? (r01 - 0.4f) * 1.6666666f : 0.0f;
        // Runs from 0, with the camera facing against the helicopter's heading, to 2, facing along
        // it. Over that range the first loop below falls from 127 to 0 and the second rises from
        // 63.5 to 127, both scaled by w.
        const float h = 1.0f + DotProduct(v.GetForward(), gCamera.m_matrix.forward);
        float a = std::min(std::fabs(v.GetUp().y) * 7000.0f, 1300.0f);
        if (IsPlayersVehicle(&v) && (CPad::Player().AccelerateValue() > 0 || CPad::Player().BrakeValue() > 0)) {
            a = 1300.0f;
        }
        const auto pitch = static_cast<uint32_t>(a + w * 16000.0f + 16000.0f);
        const bool gunship = v.modelIndex == FixedModel::Gunship;
        Looping(r, gunship ? 5590 : 37, gunship ? 30 : 0, 3, 0, 6.0f, 140.0f, 5);
        r.frequency = pitch;
        QueueAttenuated(static_cast<uint8_t>(std::clamp(static_cast<int32_t>((127.0f - 63.5f * h) * w), 0, 127)));
        Looping(r, gunship ? 5591 : 38, gunship ? 30 : 0, 1, 0, 6.0f, 140.0f, 5);
        r.frequency = pitch;
        QueueAttenuated(static_cast<uint8_t>(std::clamp(static_cast<int32_t>((63.5f + 31.75f * h) * w), 0, 127)));
    }
    if (!heli) {
        HelicopterWhine(params, r01);
    }
}

void ProcessTrainRolling(VehicleAudioParams& params) {
    const CTrain* train = params.vehicle->AsTrain();
    if (train == nullptr || train->isStopped || train->currentSpeed == 0.0f || !VehicleWithin(params, 140.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    Looping(r, 297, 0, 32, 2, 3.0f, 140.0f, 3);
    r.frequency = CSampleManager::GetSampleFrequency(297);
    QueueAttenuated(static_cast<uint8_t>(std::min(std::fabs(train->currentSpeed) * 4.901961f, 1.0f) * 70.0f));
}

void ProcessFerryEngine(VehicleAudioParams& params) {
    const CVehicle& v = *params.vehicle;
    // The ferry is double-ended: on one leg it runs stern first, against its forward axis.
    if (v.status == EntityStatus::FerryStopped || !(std::fabs(params.speed) > 0.0f) || !VehicleWithin(params, 70.0f)) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    // Both volumes fall with the squared distance and vanish at 70. At distance 35 this is 3675,
    // giving 22 and 33.
    const float near = 4900.0f - params.distanceSquared;
    Looping(r, 18, 0, 33, 5, 6.0f, 70.0f, 3);
    r.frequency = CSampleManager::GetSampleFrequency(18) + static_cast<uint32_t>((r.entityIndex * 100) % 987);
    r.volume = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(near * 0.006122449f), 0, 127));
    if (r.volume != 0) {
        gAudioManager.AddRequest();
    }
    Looping(r, 17, 0, 40, 3, 2.0f, 160.0f, 7);
    r.frequency = 12000;
    r.volume = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(near * 0.009183673f), 0, 127));
    if (r.volume != 0) {
        gAudioManager.AddRequest();
    }
}

} // namespace EntitySounds
