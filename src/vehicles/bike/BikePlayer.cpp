// The player's hands on the bike, and the horn of a computer rider held up in traffic.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "vehicles/bike/Bike.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStickRange = 128.0f;
constexpr uint32_t kHootFrames = 45;

/// Follows the stick by a share of the gap each frame.
float FollowStick(float current, int stick) {
    const float wanted = -static_cast<float>(stick) / kStickRange;
    return std::clamp(current + (wanted - current) * 0.2f * CFrameTimer::timeStep, -1.0f, 1.0f);
}

/// The wobbly ride of a drunk: it follows the game clock, so it repeats the same way every time.
void WobbleRide(CBike& bike) {
    if (!bike.vehicleFlags.Test(VehicleFlag::SteeringWobble)) {
        return;
    }
    const uint32_t now = CFrameTimer::gameTime;
    if ((now & 0x3000) != 0x3000) {
        bike.gasPedal = 1.0f;
    }
    if ((((now / 1024) + 6) & 12) != 12) {
        bike.brakePedal = 0.0f;
    }
    bike.vehicleFlags.Clear(VehicleFlag::Handbrake);
    bike.steerAngle += (now & 0x800) != 0 ? 0.08f : -0.03f;
}

} // namespace

void CBike::ProcessPlayerControls(int padIndex) {
    // While the player steers a remote-controlled vehicle, his own stays as it was.
    if (GetCurrentPlayerVehicle() == this && GetCurrentPlayerInfo().IsRemoteVehicleActive()) {
        return;
    }
    CPad& pad = CPad::PadByIndex(padIndex);
    vehicleFlags.Set(VehicleFlag::Handbrake, pad.ExitVehicleHeld() || pad.HandbrakeHeld());
    steerInput = FollowStick(steerInput, pad.SteerX());
    leanInput = FollowStick(leanInput, pad.SteerY());
    ReadPedals(pad);
    steerAngle = steerInput * std::abs(steerInput) * DegToRad(handling->steeringLock);
    WobbleRide(*this);
    StopIfControlsAreHeld();
}

void CBike::UpdateRandomHorn() {
    if ((alarmTimer != 0 && alarmTimer != kAlarmArmed && !IsWrecked()) || hornState != 0) {
        return;
    }
    if (randomHornTimer > 0) {
        --randomHornTimer;
        return;
    }
    const int32_t drawn = Random_Next();
    randomHornTimer = static_cast<uint16_t>(150 + drawn % 128);
    const int mood = drawn % 8;
    if (driver && !IsAnyOf(mood, 2, 3)) {
        driver->RequestSpeech(SpeechPhrase::AnnoyedDriver);
    }
    if (mood >= 2 && mood <= 5) {
        hornState = kHootFrames;
    }
}
