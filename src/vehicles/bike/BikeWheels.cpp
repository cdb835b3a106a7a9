// The forces between a bike and the road, and the lean that the drawn bike takes from them.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/Ped.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/bike/Bike.h"
#include "vehicles/bike/BikeControlStep.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/SurfaceGripTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a step's suspension hits into spring, damper, tyre and balance forces on a bike, and works
// out the lean and wheel heights it is drawn with. Two suspension lines serve each wheel, 0 and 1
// in front, 2 and 3 behind, and springRatio says how far each is pressed, 1 meaning no contact.
// RunBikeWheels goes from springs through effort, ground contact and steering to friction and
// lean. It leaves groundNormal and the contact timers for HoldBikeUpright. FinishBikeWheelContacts
// resets the ratios, so it has to come after the code that reads them.
constexpr float kContactMemory = 4.0f; ///< Time steps for which a line counts as down after it last touched.
// Takes the place of the pedal's brake effort while the handbrake holds the rear wheel.
constexpr float kLockingBrake = 20000.0f;
constexpr float kRollingSpeed = 0.01f;
constexpr float kSteepGround = 0.35f;  ///< Ground flatter than this pushes along its normal.
constexpr float kStandLean = -15.0f;   ///< Degrees, on the stand.
constexpr float kStandFork = 20.0f;    ///< Degrees, on the stand.
constexpr float kFootDownLean = 10.0f; ///< Degrees, at the full weight of the standing pose.

using Lines = CWheeledVehicle::PerLine<CVector>;

bool IsFrontLine(int line) {
    return line < 2;
}

int WheelOfLine(int line) {
    return IsFrontLine(line) ? BikeWheel::Front : BikeWheel::Rear;
}

bool IsBurst(const CBike& bike, int wheel) {
    return bike.tyreStatus[wheel] == eWheelStatus::Burst;
}

// first is the lower line of a pair, 0 for the front wheel or 2 for the rear. One running timer is
// enough to keep the wheel down.
bool HasTimer(const CBike& bike, int first) {
    return bike.wheelContactTimer[first] > 0.0f || bike.wheelContactTimer[first + 1] > 0.0f;
}

bool FrontDown(const CBike& bike) {
    return HasTimer(bike, 0);
}

bool RearDown(const CBike& bike) {
    return HasTimer(bike, 2);
}

bool IsPlayers(const CBike& bike) {
    return bike.status == EntityStatus::Player;
}

/// The share of the wheel's radius by which a line in sand sits lower, as a car's wheel does.
float SandSinkage(const CBike& bike, int line, float speed) {
    if (CSurfaceGripTable::GripGroup(bike.wheelContacts[line].surfaceB) != AdhesionGroup::Sand) {
        return 0.0f;
    }
    // Speed and wet ground both lessen the sinking, but never below 0.4 of the full amount. Dry
    // sand gives 0.35 at rest, 0.35 * 0.767 = 0.27 at speed 0.1, and the floor of 0.14 from about
    // speed 0.26 upwards.
    return 0.35f * std::max(1.0f - 2.3333333f * speed - 0.7f * CWeatherCycle::wetness, 0.4f);
}

/// A burst tyre sits on its rim now and then; both lines of the wheel take the first one's draw.
void MeasureSprings(CBike& bike) {
    const float speed = std::abs(bike.ForwardSpeed());
    bool onRim = false;
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        // Rewritten in place: on entry it is the share of the whole line above the hit, on exit
        // the share of the spring's travel still left. Running this twice on the same hits would
        // therefore give wrong ratios.
        float& ratio = bike.springRatio[line];
        const float length = bike.suspensionLineLength[line];
        const float travel = bike.suspensionTravel[line];
        if (IsBurst(bike, WheelOfLine(line)) && line % 2 == 0) {
            // The range drawn from widens with speed while the 100 stays fixed, so the rim is felt
            // less often the faster the bike goes. The range is 98 at rest and 118 at speed 0.5.
            onRim = Random_Scaled(98 + SaturatingCast<int16_t>(speed * 40.0f)) < 100;
        } else if (line % 2 == 0) {
            // Without this reset a burst front tyre's draw would carry over to a sound rear wheel.
            onRim = false;
        }
        const float sink = (onRim ? 0.3f : 0.0f) + SandSinkage(bike, line, speed);
        // Sinking takes away compression, so the wheel sits lower. With length 0.5, travel 0.3 and
        // an entry ratio of 0.7, compression is 0.15 and the new ratio 0.5; on the rim, 0.3 * 0.2
        // comes off, which leaves 0.09 and a ratio of 0.7.
        const float compression = (1.0f - ratio) * length - sink * (length - travel);
        // Capped at 1 where sinking outweighs the hit, so the line then counts as not touching.
        // There is no lower cap: compression beyond the travel gives a negative ratio. A line
        // without travel is treated as untouched, which also avoids dividing by zero.
        ratio = travel > 0.0f ? std::min(1.0f - compression / travel, 1.0f) : 1.0f;
    }
}

void NoteGroundKind(CBike& bike, int line) {
    const int wheel = WheelOfLine(line);
    const SurfaceKind ground = bike.wheelContacts[line].surfaceB;
    const bool sand = IsAnyOf(ground, SurfaceKind::Sand, SurfaceKind::Beach);
    // Both lines of a wheel write the same entry, so when both touch, the ground under the second
    // one decides.
    bike.wheelOnSoftGround[wheel] = sand;
    bike.wheelSkidKind[wheel] =
        sand ? eSkidKind::SandNarrow
             : (IsAnyOf(ground, SurfaceKind::Grass, SurfaceKind::Mud) ? eSkidKind::Mud : eSkidKind::Rubber);
}

void MeasureContactSpeeds(CBike& bike, const Lines& points, Lines& speeds) {
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        speeds[line] = bike.GetPointSpeed(points[line]);
        if (WatchedPtr<CEntity>& ground = bike.wheelGroundEntity[line]) {
            if (const CPhysical* body = ground->AsPhysical()) {
                speeds[line] -= body->GetPointSpeed(bike.wheelGroundOffset[line]);
            }
            ground = nullptr;
        }
    }
}

// Pushes with all the springs first, then measures the contact speeds, then damps, so that the
// dampers work on speeds taken after the springs. The forces array carries each line's spring
// force over to its damper. An offset in points is filled in just for lines that touch in this
// step.
void ApplySuspension(CBike& bike, Lines& points, Lines& speeds) {
    const CHandlingData& handling = *bike.handling;
    const CVector down = -bike.GetUp();
    CWheeledVehicle::PerLine<float> forces{};
    MeasureSprings(bike);
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        if (bike.springRatio[line] < 1.0f) {
            CCollisionContact& contact = bike.wheelContacts[line];
            points[line] = contact.point - bike.GetPosition();
            const float bias = IsFrontLine(line) ? handling.suspensionBias : 1.0f - handling.suspensionBias;
            // A normal's z of 0.35 is a slope of about 70 degrees. On anything steeper, such as a
            // wall, the spring works along the bike's own down axis instead, and the damping loop
            // below has to make the same choice.
            const CVector push = contact.normal.z > kSteepGround ? -contact.normal : down;
            bike.ApplySpringCollision(push, points[line], contact.normal, forces[line], handling.suspensionForce,
                                      bike.springRatio[line], bias);
            NoteGroundKind(bike, line);
        }
    }
    MeasureContactSpeeds(bike, points, speeds);
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        if (bike.springRatio[line] < 0.99999f) {
            const CVector& normal = bike.wheelContacts[line].normal;
            bike.ApplySpringDampening(normal.z > kSteepGround ? -normal : down, points[line], speeds[line],
                                      handling.suspensionDamping, forces[line]);
        }
    }
    MeasureContactSpeeds(bike, points, speeds);
}

// Works out the drive, brake and grip figures that both wheels share, then clears the ground
// counts for CountLinesOnGround to fill again.
BikeEffort WorkOutEffort(CBike& bike, float forwardSpeed) {
    CHandlingData& handling = *bike.handling;
    BikeEffort effort;
    // Reads rearOnGround as the previous step left it, so this has to come before the reset
    // further down.
    effort.drive = handling.gearBox.ProcessGear(bike.gasPedal, bike.currentGear, forwardSpeed, nullptr, nullptr,
                                                bike.rearOnGround != 0, eEngineBoost::None) /
                   bike.accelerationDivisor;
    // Adds up the size of the drive for as long as there is some, forwards or in reverse. A single
    // step without drive starts the sum again from zero.
    bike.driveForceSum = effort.drive == 0.0f ? 0.0f : bike.driveForceSum + std::abs(effort.drive);
    effort.brake = handling.brakeDeceleration * bike.brakePedal * CFrameTimer::timeStep;
    // Riders other than the player whose handling has this flag keep the shares that BikeEffort
    // starts with.
    const bool even = handling.Has(HandlingFlag::AiIgnoresBias) &&
                      !IsAnyOf(bike.status, EntityStatus::Player, EntityStatus::RemoteControlled);
    if (!even) {
        // The shares are doubled so that an even bias of 0.5 gives each wheel 1. A brake bias of
        // 0.6 gives 1.2 in front and 0.8 behind.
        effort.frontBrake = 2.0f * handling.brakeBias;
        effort.rearBrake = 2.0f * (1.0f - handling.brakeBias);
        effort.frontGrip = 2.0f * handling.tractionBias;
        effort.rearGrip = 2.0f - 2.0f * handling.tractionBias;
    }
    effort.traction = bike.tractionScale * 0.001f * handling.tractionMultiplier;
    // Saved before the clearing below, so that a change of rear contact between two steps can
    // still be seen.
    bike.prevRearOnGround = bike.rearOnGround;
    bike.wheelsOnGround = 0;
    bike.rearOnGround = 0;
    return effort;
}

// Refreshes the contact timers and, from the lines that count as down, the number on the ground
// and the mean ground normal. The steering and friction steps ask the timers whether a wheel is
// down, so they have to run after this.
void CountLinesOnGround(CBike& bike) {
    CVector normalSum;
    int count = 0;
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        float& timer = bike.wheelContactTimer[line];
        if (bike.springRatio[line] < 1.0f) {
            timer = kContactMemory;
        } else {
            // A line that has just lifted goes on counting for a moment, which bridges short hops.
            // At a time step of 1 the timer runs 3, 2, 1 and the line still counts; on the fourth
            // step it reaches 0 and is left out.
            timer -= CFrameTimer::timeStep;
            if (timer <= 0.0f) {
                timer = 0.0f;
                continue;
            }
        }
        // Counts lines, not wheels, so it can reach 4 on a bike.
        ++bike.wheelsOnGround;
        if (!IsFrontLine(line)) {
            bike.rearOnGround = 1;
        }
        normalSum += bike.wheelContacts[line].normal;
        ++count;
    }
    if (count == 0) {
        // In the air the ground is taken to be level, so code that reads groundNormal still gets a
        // usable direction.
        bike.groundNormal = {0.0f, 0.0f, 1.0f};
        return;
    }
    bike.groundNormal = normalSum / static_cast<float>(count);
    // Keeps the mean normal roughly on the bike's own upper side, so a bike lying upside down gets
    // it reversed.
    if (DotProduct(bike.groundNormal, bike.GetUp()) < -0.5f) {
        bike.groundNormal = -bike.groundNormal;
    }
}

/// At speed the player's front wheel turns no further than its grip can use.
void TurnFrontWheel(CBike& bike, float forwardSpeed, float traction) {
    const float step = CFrameTimer::timeStep;
    // On the stand the fork eases over by 1.5 degrees a time step and stops at 20, which takes
    // about 14 steps from straight ahead.
    if (!IsPlayers(bike) && bike.bikeFlags.Test(BikeFlag::OnStand) && !bike.bikeFlags.Test(BikeFlag::BeingMounted)) {
        bike.forkSteerAngle = std::min(bike.forkSteerAngle + DegToRad(1.5f) * step, DegToRad(kStandFork));
        return;
    }
    if (std::abs(bike.moveSpeed.x) < 0.01f && std::abs(bike.moveSpeed.y) < 0.01f && bike.steerAngle == 0.0f) {
        // Almost at rest and with no steering, the fork drifts back to straight, losing 4 percent
        // a step. Raising to the power of the step keeps that rate the same at any frame rate.
        bike.forkSteerAngle *= std::pow(0.96f, step);
        return;
    }
    float k = 1.0f;
    if (IsPlayers(bike) && forwardSpeed > kRollingSpeed && FrontDown(bike)) {
        const CCollisionContact& ground = bike.wheelContacts[0];
        float grip = traction * 4.0f * bike.bikeHandling->steerGripFactor *
                     CSurfaceGripTable::SurfaceGrip(SurfaceKind::TyreTread, ground.surfaceB);
        if (IsAnyOf(CSurfaceGripTable::GripGroup(ground.surfaceB), AdhesionGroup::Loose, AdhesionGroup::Sand)) {
            grip *= bike.bikeHandling->looseGroundGripFactor;
        }
        // The usable angle shrinks with the square of the speed and is taken as a share of the
        // steering lock. With grip 0.02 and a lock of 35 degrees, speed 0.5 gives asin(0.08),
        // about 4.6 degrees, so k is 0.13. At speed 0.1 the quotient is 2, which the clamp brings
        // to 1 to keep asin defined, and k ends at 1.
        k = std::asin(std::clamp(grip / Square(forwardSpeed), -1.0f, 1.0f)) / DegToRad(bike.handling->steeringLock);
        // Steering with the same sign as the lean may use twice the angle. The lean is the one the
        // previous step left, as UpdateLean runs later.
        if (bike.steerAngle * bike.drawnLeanAngle > 0.0f) {
            k *= 2.0f;
        }
        k = std::min(k, 1.0f);
    }
    bike.forkSteerAngle = k * bike.steerAngle;
}

// Lowers the factor handed to ProcessBikeWheel while the braking wobble is running. The phase it
// tests comes from the previous step, because WobbleUnderBraking runs after the friction.
float WobbleSurfaceFactor(const CBike& bike, const CCollisionContact& contact) {
    if (bike.brakeWobblePhase <= 0.0f) {
        return 1.0f;
    }
    switch (CSurfaceGripTable::GripGroup(contact.surfaceB)) {
    case AdhesionGroup::Hard:
        return 0.9f;
    case AdhesionGroup::Road:
        return 0.7f;
    case AdhesionGroup::Loose:
        return 0.9f;
    default:
        return 1.0f;
    }
}

float TyreGrip(const CBike& bike, int line, float traction, int wheel) {
    // Works on a copy, so that naming the tyre as the first surface for the grip lookup leaves the
    // bike's stored contact as it was.
    CCollisionContact contact = bike.wheelContacts[line];
    contact.surfaceA = SurfaceKind::TyreTread;
    float grip = CSurfaceGripTable::SurfaceGrip(contact) * traction;
    if (IsPlayers(bike)) {
        grip *= CSurfaceGripTable::WetGripFactor(contact.surfaceB);
    }
    return IsBurst(bike, wheel) ? grip * 0.6f : grip;
}

/// The wheel's own axes, from a forward direction laid onto the ground.
void AxesOnGround(const CVector& forward, const CVector& normal, CVector& ahead, CVector& across) {
    // Takes the part of forward that points into the ground away, leaving a direction along the
    // surface. The fallback serves a wheel pointing straight along the normal, where nothing would
    // be left to normalise.
    ahead = (forward - normal * DotProduct(forward, normal)).NormalisedOr({1.0f, 0.0f, 0.0f});
    across = CrossProduct(ahead, normal).NormalisedOr({1.0f, 0.0f, 0.0f});
}

// Changes just the state that is kept, after ProcessBikeWheel has already dealt with the forces.
void KeepOutOfMud(eWheelState& state, bool slowInMud) {
    if (slowInMud && IsAnyOf(state, eWheelState::Spinning, eWheelState::Skidding)) {
        state = eWheelState::Rolling;
    }
}

void FrontWheelFriction(CBike& bike, const BikeEffort& effort, const Lines& points, const Lines& speeds,
                        bool slowInMud) {
    if (!FrontDown(bike)) {
        // Off the ground the wheel runs down by itself, keeping 0.95 of its spin at each call.
        bike.wheelSpinRate[BikeWheel::Front] *= 0.95f;
        bike.wheelRotation[BikeWheel::Front] += bike.wheelSpinRate[BikeWheel::Front];
        return;
    }
    const int line = bike.wheelContactTimer[0] > 0.0f ? 0 : 1;
    const CCollisionContact& contact = bike.wheelContacts[line];
    // The front wheel pushes along its steered direction, which is how turning the fork turns the
    // bike. This needs the fork angle that TurnFrontWheel has just set.
    const CVector steered = CMatrix::RotationAbout(bike.GetUp(), bike.forkSteerAngle).RotateVector(bike.GetForward());
    WheelLoad load;
    AxesOnGround(steered, contact.normal, load.forward, load.right);
    load.contactSpeed = speeds[line];
    load.contactPoint = points[line];
    // A fixed number of wheels, rather than bike.wheelsOnGround, which counts lines.
    load.wheelsOnGround = BikeWheel::Count;
    load.wheel = BikeWheel::Front;
    load.brake = effort.brake * effort.frontBrake;
    load.grip = TyreGrip(bike, line, effort.traction, BikeWheel::Front) * effort.frontGrip;
    load.burst = IsBurst(bike, BikeWheel::Front);
    eWheelState& state = bike.wheelState[BikeWheel::Front];
    bike.ProcessBikeWheel(load, WobbleSurfaceFactor(bike, contact), !RearDown(bike), state);
    KeepOutOfMud(state, slowInMud);
}

void RearWheelFriction(CBike& bike, const BikeEffort& effort, const Lines& points, const Lines& speeds,
                       bool slowInMud) {
    const int wheel = BikeWheel::Rear;
    const bool handbrake = bike.vehicleFlags.Test(VehicleFlag::Handbrake);
    if (!RearDown(bike)) {
        float& rate = bike.wheelSpinRate[wheel];
        // In the air the handbrake stops the rear wheel dead. Forward drive winds the spin down
        // towards -2, so negative is the forward sense, and reverse drive winds it up to 2 at half
        // that rate. Without drive the spin stays as it is.
        if (handbrake) {
            rate = 0.0f;
        } else if (effort.drive > 0.0f) {
            rate = std::max(rate - 0.2f, -2.0f);
        } else if (effort.drive < 0.0f) {
            rate = std::min(rate + 0.1f, 2.0f);
        }
        bike.wheelRotation[wheel] += rate;
        return;
    }
    const int line = bike.wheelContactTimer[2] > 0.0f ? 2 : 3;
    const CCollisionContact& contact = bike.wheelContacts[line];
    WheelLoad load;
    AxesOnGround(bike.GetForward(), contact.normal, load.forward, load.right);
    load.contactSpeed = speeds[line];
    load.contactPoint = points[line];
    load.wheelsOnGround = BikeWheel::Count;
    load.wheel = wheel;
    load.drive = effort.drive;
    load.burst = IsBurst(bike, wheel);
    const float traction = effort.traction;
    float grip = traction;
    const int padMode = static_cast<int>(CPad::Player().ControlMode);
    // In control modes 2 and 3 the handbrake locks the wheel even at a standstill. In the others
    // the bike has to be moving, or the burnout and pedal branches get their turn.
    if (handbrake && (padMode == 2 || padMode == 3 || std::abs(bike.ForwardSpeed()) > kRollingSpeed)) {
        load.brake = kLockingBrake;
        // Locking the wheel ends any loss of grip left over from a burnout.
        bike.rearGripRecovery = 1.0f;
    } else if (bike.burnoutInput) {
        load.brake = 0.0f;
        // With no brake and no grip the wheel is free to spin, and the side push at its contact
        // point swings the tail round according to the steering.
        grip = 0.0f;
        bike.AddTurnForceAtPoint(bike.GetRight() * (bike.steerAngle * -0.003f * bike.turnMass), points[line]);
    } else {
        load.brake = effort.brake * effort.rearBrake;
        if (bike.rearGripRecovery < 1.0f && bike.gasPedal > 0.75f) {
            // After a burnout, hard throttle keeps the rear loose until the grip is back. The side
            // push fades with it: at a recovery of 0 the factor is -0.003, as in the burnout
            // itself, at 0.6 it is -0.0012, and at 1 it would be 0.
            grip = traction * bike.rearGripRecovery;
            bike.AddTurnForceAtPoint(bike.GetRight() *
                                         ((0.003f * bike.rearGripRecovery - 0.003f) * bike.steerAngle * bike.turnMass),
                                     points[line]);
        }
    }
    load.grip = TyreGrip(bike, line, grip, wheel) * effort.rearGrip;
    eWheelState& state = bike.wheelState[wheel];
    bike.ProcessBikeWheel(load, WobbleSurfaceFactor(bike, contact), false, state);
    KeepOutOfMud(state, slowInMud);
}

void RecoverRearGrip(CBike& bike) {
    const float step = CFrameTimer::timeStep;
    // Grip drains while the wheel really spins, from full to none in 500 time steps, and comes
    // back in 200. The state is the one RearWheelFriction has just stored, so a spin that
    // slowInMud turned into rolling drains nothing.
    if (bike.burnoutInput && bike.wheelState[BikeWheel::Rear] == eWheelState::Spinning) {
        bike.rearGripRecovery = std::max(bike.rearGripRecovery - 0.002f * step, 0.0f);
    } else if (bike.rearGripRecovery < 1.0f) {
        bike.rearGripRecovery = std::min(bike.rearGripRecovery + 0.005f * step, 1.0f);
    }
}

// Follows the blend of the standing pose, so the bike tips over as the foot goes down: half
// blended gives 5 degrees. Without a rider or that animation the answer is 0.
float FootDownLean(const CBike& bike) {
    const CAnimAssoc* still = bike.driver ? bike.driver->FindAnim(AnimId::BikeStill) : nullptr;
    return still != nullptr ? still->blendAmount * DegToRad(kFootDownLean) : 0.0f;
}

void UpdateLean(CBike& bike, bool balancing, const CVector& speedBefore) {
    const float step = CFrameTimer::timeStep;
    const float footDown = FootDownLean(bike);
    if (balancing || bike.bikeFlags.Test(BikeFlag::BeingMounted)) {
        bike.groundRight = CrossProduct(bike.GetForward(), bike.groundNormal).NormalisedOr({1.0f, 0.0f, 0.0f});
        // On the ground the lean follows the sideways change of speed since speedBefore, which is
        // why this runs after the tyre forces. In the air it follows the steering alone.
        float u = bike.wheelsOnGround > 0 ? DotProduct(bike.groundRight, bike.moveSpeed - speedBefore)
                                          : step * -0.004f * bike.steerAngle / DegToRad(bike.handling->steeringLock);
        // Makes u the sine of the wanted lean. At a step of 1, a sideways change of 0.002 gives
        // 0.25, about 14.5 degrees; in the air, full lock gives a sine of 0.5, or 30 degrees,
        // before the limit. The floor of 0.5 stops a very short step from blowing the quotient up.
        u /= std::max(step, 0.5f) * 0.008f;
        const float limit = bike.bikeHandling->maxLeanSine * (IsBurst(bike, BikeWheel::Front) ? 0.6f : 1.0f);
        u = std::clamp(u, -limit, limit);
        const float keep = std::pow(bike.bikeHandling->leanDamping, step);
        // Moves part of the way to the target and keeps the rest of the old lean: with a damping
        // of 0.9, a step of 1 closes a tenth of the gap.
        bike.leanAngle = (std::asin(std::clamp(u, -1.0f, 1.0f)) - footDown) * (1.0f - keep) + bike.leanAngle * keep;
    } else if (bike.bikeFlags.Test(BikeFlag::OnStand)) {
        // Takes off the body's own sideways tilt, so the drawn bike rests at the same angle on a
        // slope as on level ground.
        const float target = DegToRad(kStandLean) - footDown - std::asin(std::clamp(bike.GetRight().z, -1.0f, 1.0f));
        bike.leanAngle = Lerp(target, bike.leanAngle, std::pow(0.97f, step));
    } else {
        bike.leanAngle *= std::pow(0.95f, step);
    }
    bike.drawnLeanAngle = bike.leanAngle;
}

/// Touching in this frame, not only lately: the wobble pushes at the ground that the front wheel meets now.
bool Touches(const CBike& bike, int line) {
    return bike.springRatio[line] < 1.0f;
}

void WobbleUnderBraking(CBike& bike, float forwardSpeed, const Lines& points) {
    const bool frontTouches = Touches(bike, 0) || Touches(bike, 1);
    if (!frontTouches || bike.brakePedal - bike.gasPedal <= 0.9f || forwardSpeed <= 0.02f ||
        bike.vehicleFlags.Test(VehicleFlag::Handbrake)) {
        // Starting from zero again means that each new spell of hard braking builds up its wobble
        // from nothing.
        bike.brakeWobblePhase = 0.0f;
        return;
    }
    bike.brakeWobblePhase += (0.1f + 0.1f * Random_Float()) * CFrameTimer::timeStep;
    // The wobble is over four times stronger with the rear wheel touching as well than with the
    // front wheel alone.
    const float c = Touches(bike, 2) || Touches(bike, 3) ? 0.03f : 0.007f;
    // Has to be a line that touches now, since ApplySuspension fills in points for no other.
    const int line = Touches(bike, 0) ? 0 : 1;
    bike.AddTurnForceAtPoint(bike.GetRight() * (std::sin(bike.brakeWobblePhase) * c * bike.turnMass * 0.2f),
                             points[line]);
}

void EaseWheelHeights(CBike& bike) {
    const CCollisionArray<CCollisionLine>& lines = bike.GetColModel().lines;
    // The lines are read by number up to 3 below, so a model with fewer than four of them keeps
    // its wheel heights.
    if (lines.size() < static_cast<size_t>(CWheeledVehicle::kNumLines)) {
        return;
    }
    for (const int wheel : {BikeWheel::Front, BikeWheel::Rear}) {
        const int first = wheel == BikeWheel::Front ? 0 : 2;
        // The lower ratio is the more compressed spring, so the wheel is drawn where the higher
        // ground holds it.
        const int line = bike.springRatio[first] <= bike.springRatio[first + 1] ? first : first + 1;
        const float target = lines[line].start.z - bike.suspensionTravel[line] * bike.springRatio[line];
        // Closes three quarters of the gap at each call, so a wheel 0.08 away is 0.02 away
        // afterwards.
        bike.wheelHeight[wheel] += (target - bike.wheelHeight[wheel]) * 0.75f;
    }
}

void UpdateHorn(CBike& bike) {
    if (!IsPlayers(bike)) {
        // For other riders the state is a countdown, one lower at each call; for the player it is
        // simply on or off.
        if (bike.hornState > 0) {
            --bike.hornState;
        }
    } else {
        bike.hornState = CPad::Player().HornHeld() ? 1 : 0;
    }
}

} // namespace

// Runs one step of the wheels, in an order the parts rely on: gears read the old rear contact
// before it is counted again, steering and friction need the new timers, and the lean needs the
// speed that the friction leaves. The hit ratios must be fresh, as the suspension converts them in
// place.
void RunBikeWheels(CBike& bike, bool balancing, bool slowInMud, const CVector& speedBefore) {
    Lines points{};
    Lines speeds{};
    ApplySuspension(bike, points, speeds);
    const float forwardSpeed = bike.ForwardSpeed();
    const BikeEffort effort = WorkOutEffort(bike, forwardSpeed);
    CountLinesOnGround(bike);
    TurnFrontWheel(bike, forwardSpeed, effort.traction);
    if (bike.handling->Has(HandlingFlag::RearAxleFirst)) {
        RearWheelFriction(bike, effort, points, speeds, slowInMud);
        FrontWheelFriction(bike, effort, points, speeds, slowInMud);
    } else {
        FrontWheelFriction(bike, effort, points, speeds, slowInMud);
        RearWheelFriction(bike, effort, points, speeds, slowInMud);
    }
    RecoverRearGrip(bike);
    UpdateLean(bike, balancing, speedBefore);
    WobbleUnderBraking(bike, forwardSpeed, points);
    EaseWheelHeights(bike);
    // With reverse throttle a spinning rear wheel is recorded as rolling. This comes after
    // RecoverRearGrip, which still sees the spin.
    if (bike.wheelState[BikeWheel::Rear] == eWheelState::Spinning && bike.gasPedal < 0.0f) {
        bike.wheelState[BikeWheel::Rear] = eWheelState::Rolling;
    }
    UpdateHorn(bike);
}

// Turns the bike towards upright and, for the player, helps to hold a wheelie or stoppie. It
// relies on the groundNormal and contact timers that CountLinesOnGround set.
void HoldBikeUpright(CBike& bike, bool balancing) {
    const float step = CFrameTimer::timeStep;
    const CBikeHandlingData& own = *bike.bikeHandling;
    const CVector ahead = bike.GetForward();
    const CVector comPoint = bike.matrix.RotateVector(bike.centreOfMass);
    if (balancing || bike.bikeFlags.TestAny({BikeFlag::BeingMounted, BikeFlag::OnStand})) {
        // The sine of the sideways tilt against the ground, 0 when upright. The push along the up
        // axis acts one unit to the right of the centre of mass, so it rolls the bike back; a tilt
        // of 0.2 while balancing gives -0.02 times turnMass.
        const float s = std::clamp(DotProduct(bike.GetRight(), bike.groundNormal), -1.0f, 1.0f);
        bike.AddTurnForceAtPoint(bike.GetUp() * (s * (balancing ? -0.1f : -0.15f) * bike.turnMass),
                                 comPoint + bike.GetRight());
        if (balancing) {
            bike.bikeFlags.Clear(BikeFlag::OnStand);
        }
    }
    if (!IsPlayers(bike)) {
        return;
    }
    // The pitch help grows with speed up to 0.1 and is nothing at a standstill.
    const float speed = std::min(bike.moveSpeed.Length(), 0.1f);
    // Past the window round the target the correction fades out again, so a bike far off its angle falls.
    const auto pitchTowards = [&](float target, float below, float belowFade, float stability) {
        // The gap between the wanted and the present sine of the nose angle, positive when the
        // nose is too low. A target of 0.5 with the nose at 0.3 gives 0.2, which the fade turns
        // into 0.1; from a gap of 0.3 nothing is left.
        float t = target - ahead.z;
        if (t > 0.15f) {
            t = std::max(0.3f - t, 0.0f);
        }
        // The same fade for a nose that is too high. With the wheelie's -0.08 and -0.14, a gap of
        // -0.1 becomes -0.04, and past -0.14 there is no push.
        if (t < below) {
            t = std::min(belowFade - t, 0.0f);
        }
        bike.AddTurnForceAtPoint(bike.GetUp() * (t * 0.5f * stability * step * bike.turnMass * speed),
                                 comPoint + ahead);
    };
    const auto steerOnOneWheel = [&](float k) {
        bike.AddTurnForceAtPoint(bike.GetRight() * (k * bike.forkSteerAngle * own.wheelieSteer * bike.turnMass),
                                 comPoint + ahead);
    };
    // Goes by the timers, so a wheel has to be off the ground for a few steps before the help
    // begins. With both wheels up neither branch runs.
    if (!FrontDown(bike) && RearDown(bike) && ahead.z > 0.0f) {
        pitchTowards(own.wheelieAngleSine, -0.08f, -0.14f, own.wheelieStability);
        steerOnOneWheel(step * 0.5f);
    } else if (!RearDown(bike) && FrontDown(bike) && ahead.z < 0.0f) {
        pitchTowards(own.stoppieAngleSine, -0.15f, -0.3f, own.stoppieStability);
        // Steering in a stoppie grows with speed and is full from 0.2; at 0.1 it is half.
        steerOnOneWheel(std::min(5.0f * bike.moveSpeed.Length(), 1.0f) * 0.5f * step);
    }
}

// Compares the spring ratios with the previous step's for bump sounds, rumble and the camera, then
// makes them ready for new hits.
void FinishBikeWheelContacts(CBike& bike) {
    const float speedSquared = bike.moveSpeed.LengthSquared();
    const bool fast = speedSquared > 0.04f;
    const bool makesBumps = IsAnyOf(bike.status, EntityStatus::Player, EntityStatus::Physics);
    float bump = 0.0f;
    float rumble = 0.0f;
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        const float rise = bike.prevSpringRatio[line] - bike.springRatio[line];
        // A positive rise means the spring has been pressed further since the last step. Taking
        // just the first line of each wheel gives one sound for a bump, not two. A ratio going
        // from 0.9 to 0.5 gives a rise of 0.4 and a volume of 0.2.
        if (fast && makesBumps && (line == 0 || line == 2) && rise > 0.3f) {
            const eSoundEvent sound =
                IsBurst(bike, WheelOfLine(line)) ? eSoundEvent::FlatTyreBump : eSoundEvent::WheelBump;
            CSoundFrontEnd::AddEntityEvent(bike.audioHandle, sound, rise * 0.5f);
            bump = std::max(bump, rise);
        } else if (!fast && IsPlayers(bike)) {
            rumble = CWheeledVehicle::RaiseRumble(rumble, bike.wheelContacts[line].surfaceB);
        }
        if (IsPlayers(bike)) {
            gCamera.m_suspensionWorking = std::abs(rise) > 0.05f;
        }
    }
    // The copy has to come before the refill, or the next step would have nothing to compare with.
    // A ratio of 1 stands for no contact until a new hit lowers it.
    bike.prevSpringRatio = bike.springRatio;
    bike.springRatio.fill(1.0f);
    // Speed must be above 0.1 here, while bumps need more than 0.2, so surface rumble is felt
    // between the two and bumps above.
    if (IsPlayers(bike) && CPad::Player().ControlsEnabled() && speedSquared > 0.01f && (bump > 0.0f || rumble > 0.0f)) {
        bike.VibratePad(bump, rumble);
    }
}
