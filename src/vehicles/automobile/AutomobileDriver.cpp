// Who works the wheel, the pedals and the horn: the player, the computer or nobody.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Cheats.h"
#include "control/Pad.h"
#include "effects/sky/WeatherCycle.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarControlStep.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/SurfaceGripTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns whoever is in charge of a car into steering, pedal, brake and horn state. TakeDriverInput
// picks a path by the car's status: a player's car reads the pad through ProcessPlayerControls and
// then gets help in the air, on two wheels and in sand; a computer's car runs the driving AI; an
// abandoned, wrecked or disabled one lets go of everything. Its result is true when a player's car
// was dragged by sand. SoundHornAndSiren and UpdateRandomHorn share hornState, which works as an
// on/off switch for the player and as a countdown for others.
constexpr float kStickRange = CPadState::kStickRange;
// Compared with a squared length, so it stands for a speed of 0.1.
constexpr float kCrawlSpeedSquared = 0.01f;
constexpr float kSandDrag = 0.01f;
// UpdateRandomHorn loads this into hornState and SoundHornAndSiren takes off one per call, so a
// hoot lasts 45 calls.
constexpr uint32_t kHootFrames = 45;

namespace Wobble {
enum Pull : uint8_t { None = 0, Left = 1, Right = 2 };
}

bool HasWheelInSand(const CAutomobile& car) {
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        // A ratio below 1 means the wheel is touching. Without that test, a wheel in the air could
        // count by the surface it last stood on.
        if (car.springRatio[wheel] < 1.0f &&
            CSurfaceGripTable::GripGroup(car.wheelContacts[wheel].surfaceB) == AdhesionGroup::Sand) {
            return true;
        }
    }
    return false;
}

/// The player sits in this car, but his controls steer another.
bool IsPlayerBusyWithRemote(const CAutomobile& car) {
    return GetCurrentPlayerVehicle() == &car && GetCurrentPlayerInfo().IsRemoteVehicleActive();
}

/// A player who is leaving stops the car first, unless he is going to jump out.
bool IsPlayerLeaving(const CAutomobile& car) {
    if (!car.driver || !car.driver->IsPlayer()) {
        return false;
    }
    switch (car.driver->state) {
    case ePedState::PulledOut:
    case ePedState::Arrested:
        return true;
    case ePedState::GetOut:
        return !car.IsUprightAndMovingModerately();
    // The state alone is not enough here; the objective has to be leaving as well, or the brakes
    // stay free.
    case ePedState::AboutToGetOut:
        return car.driver->objective.current == ePedObjective::LeaveVehicle && !car.IsUprightAndMovingModerately();
    default:
        return false;
    }
}

/// The stick shifts the weight of a car that has been on two wheels for a while.
void BalanceOnTwoWheels(CAutomobile& car) {
    constexpr uint32_t kDelayMs = 500;
    constexpr uint32_t kBuildUpMs = 1000;
    const uint32_t time = GetCurrentPlayerInfo().stunts.airTime;
    if (time <= kDelayMs || car.HasFlightFlag()) {
        // Puts back the handling's own height, so that no shift is left over once the car is down
        // again.
        car.centreOfMass.z = car.handling->centreOfMass.z;
    } else if (car.GetUp().z > 0.0f) {
        // The sign follows the raised side, so the same stick direction acts alike whichever side
        // is up. After 1000 ms at full stick the shift is 500 * 0.002 = 1, which moves the centre
        // by 0.3 of the box's top height; from 1500 ms it stays at twice that.
        const float side = car.GetRight().z > 0.0f ? 0.002f : -0.002f;
        const float shift = static_cast<float>(std::min(time - kDelayMs, kBuildUpMs)) * side *
                            static_cast<float>(CPad::Player().SteerX()) / kStickRange;
        car.centreOfMass.z = car.handling->centreOfMass.z + car.GetActiveColModel().boundingBox.max.z * 0.3f * shift;
    }
}

/// Pushes along `direction` at the end of `lever`, unless the car already turns that way about `axis`.
void NudgeInAir(CAutomobile& car, int stick, const CVector& direction, const CVector& lever, const CVector& axis) {
    constexpr float kMaxRate = 0.02f;
    const float rate = DotProduct(axis, car.turnSpeed);
    if ((stick < 0 && rate < kMaxRate) || (stick > 0 && rate > -kMaxRate)) {
        // Capping the turn mass means that a car heavier than the cap gets no stronger push and so
        // turns more slowly.
        const float push = std::min(car.turnMass, CAutomobile::kMaxAssistedTurnMass) * 0.0007f *
                           static_cast<float>(stick) / kStickRange * CFrameTimer::timeStep;
        car.AddTurnForceAtPoint(direction * push, car.matrix.RotateVector(car.centreOfMass) + lever);
    }
}

void SteerInAir(CAutomobile& car) {
    if (car.wheelsOnGround != 0 || car.IsAircraft()) {
        return;
    }
    CPad& pad = CPad::Player();
    const bool coasting = pad.AccelerateValue() == 0;
    // The handbrake makes the sideways stick yaw the car; otherwise it rolls the car, but only off
    // the accelerator. Pitch comes on top of either while coasting. With the accelerator held and
    // no handbrake, the stick does nothing in the air.
    if (pad.HandbrakeHeld()) {
        NudgeInAir(car, pad.SteerX(), car.GetRight(), car.GetForward(), car.GetUp());
    } else if (coasting) {
        NudgeInAir(car, pad.SteerX(), car.GetRight(), car.GetUp(), car.GetForward());
    }
    if (coasting) {
        NudgeInAir(car, pad.SteerY(), car.GetUp(), car.GetForward(), car.GetRight());
    }
}

bool DragPlayerThroughSand(CAutomobile& car) {
    constexpr float kSkimSpeed = 0.3f; ///< Above this the car starts to ride on top of the sand.
    if (IsAnyOf(car.modelIndex, FixedModel::Tank, FixedModel::ToyCar) || !HasWheelInSand(car)) {
        return false;
    }
    // Leaves just the motion in the car's own plane, so the sand does not damp its bounce.
    CVector velocity = car.moveSpeed - car.GetUp() * DotProduct(car.moveSpeed, car.GetUp());
    float drag = kSandDrag;
    if (const float speed = velocity.Length(); speed <= kSkimSpeed) {
        car.autoFlags.Set(AutoFlag::OnSlipperyGround);
    } else {
        // The drag weakens at speed. At 0.2 the factor is 0.2 * 0.01 = 0.002; at 0.5 the velocity
        // is cut to 0.3 and the drag to 0.01 * 0.2, which makes 0.0006.
        velocity *= kSkimSpeed / speed;
        drag *= std::max(1.0f - 2.0f * speed, 0.2f);
    }
    if (car.handling->Has(HandlingFlag::GoodOnSand)) {
        drag *= 0.5f;
    }
    if (CWeatherCycle::wetness > 0.2f) {
        // Wet sand is firmer. The factor is 1 at wetness 0.2, so the drag does not jump at the
        // threshold, and falls to 0.2 at wetness 1.
        drag *= 1.2f - CWeatherCycle::wetness;
    }
    car.AddMoveForceClamped(velocity * (-car.mass * CFrameTimer::timeStep * drag));
    return true;
}

bool AssistPlayer(CAutomobile& car) {
    // Remote-controlled cars come through here too; the status test keeps drive-by weapons out of
    // them.
    if (car.status == EntityStatus::Player && CRemoteVehicle::fixedStepMode != 1) {
        CWeaponSlot::DriveByFromCar(car);
    }
    BalanceOnTwoWheels(car);
    SteerInAir(car);
    if (CCheats::waterDrivingOn) {
        car.FindGroundOnWater();
    }
    return DragPlayerThroughSand(car);
}

bool DriveByPlayer(CAutomobile& car) {
    // Returning here skips the air and sand help as well as the pad.
    if (IsPlayerLeaving(car)) {
        car.HoldBrakes();
        return false;
    }
    if (GetCurrentPlayerInfo().IsPlaying()) {
        car.ProcessPlayerControls(0);
    }
    return AssistPlayer(car);
}

bool DriveByRemote(CAutomobile& car) {
    car.CheckRemoteDetonation();
    // A car can have the remote status without being the player's current remote vehicle; it is
    // then driven like an ordinary player's car.
    if (GetCurrentPlayerInfo().remoteVehicle != &car) {
        return DriveByPlayer(car);
    }
    car.ProcessPlayerControls(0);
    return AssistPlayer(car);
}

void DriveByComputer(CAutomobile& car) {
    CDrivingAI::Update(car);
    CDrivingAI::ProcessPhysicsControl(car);
    car.HootIfBlocked();
    // Comes after the AI, whose pedal settings would otherwise replace the held brakes.
    if (car.vehicleFlags.Test(VehicleFlag::BeingTakenOver)) {
        car.HoldBrakes();
    }
    if (!IsAnyOf(car.modelIndex, FixedModel::RearEngineCar, FixedModel::ToyCar) && HasWheelInSand(car)) {
        car.autoFlags.Set(AutoFlag::OnSlipperyGround);
        // The lower bound on wetness stops a negative value from raising the drag. At wetness 0.4
        // the drag is 0.006, and at 1 it is 0.
        const float drag = kSandDrag * (1.0f - std::max(CWeatherCycle::wetness, 0.0f));
        car.AddMoveForceClamped(car.moveSpeed * (-drag * car.mass * CFrameTimer::timeStep));
    }
}

void LetGoOfControls(CAutomobile& car, float brake, bool handbrake) {
    car.brakePedal = brake;
    car.vehicleFlags.Set(VehicleFlag::Handbrake, handbrake);
    car.steerAngle = 0.0f;
    car.gasPedal = 0.0f;
    // A sounding alarm keeps its horn state; an alarm that is off or merely armed does not.
    if (car.alarmTimer == 0 || car.alarmTimer == CVehicle::kAlarmArmed) {
        car.hornState = 0;
    }
}

/// Holding the button sounds the horn; a short tap switches the siren.
void WorkSirenButton(CAutomobile& car) {
    const CPad& pad = CPad::Player();
    // Compares this frame, the last one and the oldest in the ring. Up, down, up is a tap and
    // flips the siren; down in all three is a hold and sounds the horn. Letting go after a long
    // hold finds the oldest still down, so the siren stays as it was.
    const bool now = pad.HornWasHeld(0);
    const bool before = pad.HornWasHeld(1);
    const bool longAgo = pad.HornWasHeld(CPad::kHornRingSize - 1);
    car.hornState = now && before && longAgo ? 1 : 0;
    if (!now && before && !longAgo) {
        car.sirenOn = !car.sirenOn;
    }
}

bool IsJumpingOut(const CPed* driver) {
    return driver != nullptr && driver->specialAnim != nullptr &&
           IsAnyOf(driver->specialAnim->animId, AnimId::CarRollOutLeft, AnimId::CarRollOutRight);
}

void WobbleSteering(CAutomobile& car) {
    constexpr float kPull = 0.05f;
    uint8_t& pull = car.playerControlState;
    if (!car.vehicleFlags.Test(VehicleFlag::SteeringWobble)) {
        pull = Wobble::None;
        return;
    }
    // From rest, 0 and 1 start a pull to the left and 2 and 3 one to the right, so six draws in
    // ten change nothing. A running pull ends on 0 or 1 and so lasts five calls on average.
    const int chance = Random_Below(10);
    if (pull == Wobble::None) {
        pull = chance <= 1 ? Wobble::Left : (chance <= 3 ? Wobble::Right : Wobble::None);
        return;
    }
    // ProcessPlayerControls computes the angle afresh before this, so the pulls do not add up from
    // call to call.
    car.steerAngle += pull == Wobble::Left ? kPull : -kPull;
    if (chance <= 1) {
        pull = Wobble::None;
    }
}

} // namespace

bool TakeDriverInput(CAutomobile& car) {
    const bool crawling = car.moveSpeed.LengthSquared() < kCrawlSpeedSquared;
    switch (car.status) {
    case EntityStatus::Player:
        return DriveByPlayer(car);
    case EntityStatus::RemoteControlled:
        return DriveByRemote(car);
    case EntityStatus::Physics:
        DriveByComputer(car);
        break;
    case EntityStatus::Abandoned:
        LetGoOfControls(car, crawling ? 0.2f : 0.0f, false);
        // LetGoOfControls sets the brake and handbrake itself, so the brakes must be held after
        // it.
        if (car.vehicleFlags.Test(VehicleFlag::BeingTakenOver)) {
            car.HoldBrakes();
        }
        break;
    case EntityStatus::Wrecked:
        LetGoOfControls(car, 0.05f, true);
        // The owner is cleared after use, so later calls for the same wreck pass null.
        CWeaponSlot::UseUpPlayerDetonator(car.bombOwner);
        car.bombOwner = nullptr;
        break;
    case EntityStatus::PlayerDisabled: {
        const bool stops = crawling || IsPlayerLeaving(car);
        LetGoOfControls(car, stops ? 1.0f : 0.0f, stops);
        break;
    }
    default:
        break;
    }
    return false;
}

void SoundHornAndSiren(CAutomobile& car, bool jumpsOnHorn) {
    if (car.status != EntityStatus::Player) {
        if (!car.IsAlarmSounding() && car.hornState > 0) {
            --car.hornState;
        }
    } else if (car.IsSirenModel()) {
        WorkSirenButton(car);
    } else if (!jumpsOnHorn && !CCheats::strongGripOn && !car.IsAlarmSounding()) {
        car.hornState = CPad::Player().HornHeld() ? 1 : 0;
    }
}

void CAutomobile::ProcessPlayerControls(int padIndex) {
    // Returns before touching anything, so the parked car keeps its last pedals and steering.
    if (IsPlayerBusyWithRemote(*this)) {
        return;
    }
    CPad& pad = CPad::PadByIndex(padIndex);
    // Held to get out, the exit button pulls the handbrake, unless the driver is diving out of a moving car.
    vehicleFlags.Set(VehicleFlag::Handbrake, pad.ExitVehicleHeld() ? !IsJumpingOut(driver) : pad.HandbrakeHeld());

    // Negated because a positive angle steers left.
    const float stick = -static_cast<float>(pad.SteerX()) / kStickRange;
    // Eases towards the stick: at time step 1, full stick from the centre gives 0.2, 0.36, then
    // 0.488. The clamp catches the overshoot when a step is longer than 5.
    steerInput = std::clamp(Lerp(steerInput, stick, 0.2f * CFrameTimer::timeStep), -1.0f, 1.0f);
    // Squared, for fine control about the centre.
    steerAngle = steerInput * std::abs(steerInput) * DegToRad(handling->steeringLock);

    ReadPedals(pad, modelIndex == FixedModel::WingedCar ? 0.3f : 1.0f);
    WobbleSteering(*this);
    StopIfControlsAreHeld();
}

void CAutomobile::UpdateRandomHorn() {
    if (IsAlarmSounding() || hornState != 0 || IsPlayerBusyWithRemote(*this)) {
        return;
    }
    if (randomHornTimer > 0) {
        --randomHornTimer;
        return;
    }
    const int32_t drawn = Random_Next();
    // One draw serves both the wait, 150 to 277 calls, and the mood. A draw of 5 waits 155 calls
    // and has mood 5, which both speaks and hoots; moods 2 and 3 just hoot, and 0, 1, 6 and 7 just
    // speak.
    randomHornTimer = static_cast<uint16_t>(drawn % 128 + 150);
    const int mood = drawn % 8;
    if (driver && !IsAnyOf(mood, 2, 3)) {
        driver->RequestSpeech(SpeechPhrase::AnnoyedDriver);
    }
    if (mood >= 2 && mood <= 5) {
        hornState = kHootFrames;
    }
}
