// A bike's step of each frame. The order of its stages matters: most read what an earlier one left.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "effects/scenery/WindBlownLitter.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/PedState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/bike/Bike.h"
#include "vehicles/bike/BikeControlStep.h"
#include "world/PointerWatch.h"
#include "world/WorldGrid.h"
#include "world/collision/SurfaceGripTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kIgnitionFuseMs = 1000;
// The timer in BurnEngine grows by 20 ms for each unit of time step and must pass this value, not
// just reach it. At a time step of 1, 250 frames give exactly 5000 and the bike blows up on the
// next one.
constexpr float kBurnTimeMs = 5000.0f;
constexpr float kFireMsPerStep = 20.0f;
constexpr float kStandLean = -15.0f; ///< Degrees.
constexpr float kStandFork = 20.0f;  ///< Degrees.
constexpr float kFallenFork = 25.0f; ///< Degrees, for a bike lying on its side.
constexpr float kParkingSpeed = 0.005f;
constexpr float kTuckStart = 0.06f; ///< Seconds into the forward-lean pose.
constexpr float kTuckEnd = 0.14f;

// Clears what later stages and the drawing code expect to be fresh in each frame. With
// leanMatrixValid false, the next CalculateLeanMatrix rebuilds the matrix instead of returning the
// previous frame's. WarnedPeds must start clear, since UpdateControl warns peds near its end only
// if nothing has set the flag by then.
void BeginStep(CBike& bike) {
    bike.leanMatrixValid = false;
    bike.burnoutInput = false;
    bike.bikeFlags.Clear(BikeFlag::TuckBoost);
    bike.vehicleFlags.Clear(VehicleFlag::WarnedPeds);
    bike.stateFlags.Clear(VehicleStateFlag::OnMovingGround);
}

void CommonSteps(CBike& bike) {
    // The timer runs only while an action is pending, and the action is dropped on the step that
    // brings it to zero. A timer of 3 therefore lasts three steps.
    if (bike.pendingAction >= 0 && --bike.pendingActionTimer == 0) {
        bike.pendingAction = -1;
    }
    bike.UpdateAlarmTimer();
    const bool hasDriver = bike.driver != nullptr;
    // HadDriver still holds the previous step's answer here, so the fuse is lit only on the step
    // in which a driver first appears. Setting the flag before this test would keep the bomb from
    // ever starting.
    if (hasDriver && !bike.bikeFlags.Test(BikeFlag::HadDriver) && bike.bombType == eBombType::IgnitionArmed) {
        bike.bombTimer = kIgnitionFuseMs;
        bike.bombCulprit = bike.bombOwner;
        CSoundFrontEnd::AddEntityEvent(bike.audioHandle, eSoundEvent::IgnitionBombStarted);
    }
    bike.bikeFlags.Set(BikeFlag::HadDriver, hasDriver);
    CWindBlownLitter::StirNearVehicle(bike);
    bike.UpdateFade();
    // Cleared before the driving AI runs, so that the horn tests further on react to slowing in
    // this frame and not in an older one.
    bike.drivingAI.flags.Clear({DrivingFlag::SlowedForVehicle, DrivingFlag::SlowedForPed});
}

// Shifts the centre of mass with the rider and adds a pitching torque that grows with speed up to
// 0.1 units. A forward lean gives torque only with no wheel on the ground. A backward lean also
// works on the ground, unless the rider is braking there. Neutral lean puts the centre back at its
// handling value along the bike and adds no torque.
void ApplyLeanInput(CBike& bike) {
    const CBikeHandlingData& own = *bike.bikeHandling;
    const float lean = bike.leanInput;
    const float step = CFrameTimer::timeStep;
    const float speed = std::min(bike.moveSpeed.Length(), 0.1f);
    const bool anyLineDown = bike.wheelsOnGround > 0;
    float torque = 0.0f;
    if (lean >= 0.0f) {
        bike.centreOfMass.y = bike.handling->centreOfMass.y + lean * own.leanForwardShift;
        if (!anyLineDown) {
            torque = -(lean * bike.turnMass * own.leanForwardTorque * step * speed);
        }
    } else {
        bike.centreOfMass.y = bike.handling->centreOfMass.y + lean * own.leanBackShift;
        const bool braking = bike.brakePedal > 0.0f || bike.vehicleFlags.Test(VehicleFlag::Handbrake);
        if (!(braking && anyLineDown)) {
            // Gas strengthens the pull on the nose: from 0.3 with the pedal released to 1.0 at
            // full gas for DirtBikeB, and from 0.5 to 1.0 for other models.
            const float g =
                bike.modelIndex == FixedModel::DirtBikeB ? 0.3f + 0.7f * bike.gasPedal : 0.5f + 0.5f * bike.gasPedal;
            torque = -(lean * g * bike.turnMass * own.leanBackTorque * speed * step);
        }
    }
    if (torque != 0.0f) {
        // About the centre of mass where the lean has just put it.
        const CVector comPoint = bike.matrix.RotateVector(bike.centreOfMass);
        // The point lies one unit ahead of the centre of mass, so the force equals the torque. A
        // backward lean has a negative input, which the minus sign turns into an upward push that
        // lifts the nose.
        bike.AddTurnForceAtPoint(bike.GetUp() * torque, comPoint + bike.GetForward());
    }
}

/// Mud drags at the player's bike. Returns whether it is nearly stuck.
bool DragThroughMud(CBike& bike) {
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        // A spring ratio of 1 or more means that the line touches nothing. The first line that
        // does touch this surface group ends the loop, so the drag is applied once however many
        // wheels are in it.
        if (bike.springRatio[line] >= 1.0f ||
            CSurfaceGripTable::GripGroup(bike.wheelContacts[line].surfaceB) != AdhesionGroup::Sand) {
            continue;
        }
        CVector left = bike.moveSpeed - bike.GetUp() * DotProduct(bike.moveSpeed, bike.GetUp());
        bool slow = false;
        if (bike.gasPedal > 0.3f) {
            // With the gas open, the forward part is taken out, so the drag resists only sliding
            // sideways and does not hold the bike back along its own direction.
            left -= bike.GetForward() * DotProduct(left, bike.GetForward());
            slow = left.Length() < 0.3f;
        }
        // Scaling by mass makes the loss of speed the same for heavy and light bikes: 2 percent of
        // the remaining velocity for each unit of time step.
        bike.AddMoveForceClamped(left * (-0.02f * bike.mass * CFrameTimer::timeStep));
        return slow;
    }
    return false;
}

bool RiddenByPlayer(CBike& bike, bool& slowInMud) {
    bike.bikeFlags.Clear(BikeFlag::BeingMounted);
    const CPlayerPed* player = GetCurrentPlayerPed();
    // While the player is getting out or being pulled out, the pedals and the lean keep the values
    // they had. ApplyLeanInput comes after this because it reads the lean, gas and brake that the
    // controls set.
    if (player == nullptr || !IsAnyOf(player->state, ePedState::PulledOut, ePedState::GetOut)) {
        bike.ProcessPlayerControls(0);
    }
    ApplyLeanInput(bike);
    CPointerWatches::PrunePlayerWatches();
    if (CRemoteVehicle::fixedStepMode != 1 && bike.gasPedal >= 0.0f) {
        CWeaponSlot::DriveByFromBike(bike);
    }
    slowInMud = DragThroughMud(bike);
    return true;
}

void SetStill(CBike& bike, float brake, bool handbrake) {
    bike.brakePedal = brake;
    bike.vehicleFlags.Set(VehicleFlag::Handbrake, handbrake);
    bike.gasPedal = 0.0f;
    bike.hornState = 0;
}

/// A traffic bike that follows its lane without physics. Ends the step.
void RunOnRails(CBike& bike) {
    CDrivingAI::Update(bike);
    // The qualified call runs the base class's step. An unqualified one would come back to
    // CBike::UpdateControl and recurse.
    bike.CPhysical::UpdateControl();
    CDrivingAI::UpdateSteering(bike);
    // No wheel stage runs on this path, so the ground contacts are filled in by hand. The old rear
    // count has to be saved before it is overwritten.
    bike.wheelsOnGround = 2;
    bike.prevRearOnGround = bike.rearOnGround;
    bike.rearOnGround = 2;
    bike.handling->gearBox.ChooseGear(bike.currentGear, bike.drivingAI.currentSpeed * 0.02f);
    const float radius = 0.5f * bike.GetVehicleInfo().wheelScale;
    if (radius > 0.0f) {
        const float turn = CVehicle::WheelRotationStep(eWheelState::Rolling, bike.GetForward(), bike.moveSpeed, radius);
        for (float& rotation : bike.wheelRotation) {
            rotation += turn;
        }
    }
    if (bike.drivingAI.flags.TestAny({DrivingFlag::SlowedForVehicle, DrivingFlag::SlowedForPed})) {
        bike.UpdateRandomHorn();
    }
    if (bike.hornState > 0) {
        --bike.hornState;
    }
    // UpdateControl returns straight after this path, before its own clearing of these flags, so
    // they have to be cleared here as well.
    bike.stateFlags.Clear({VehicleStateFlag::CollisionTested, VehicleStateFlag::EngineRevving});
    bike.bikeFlags.Clear(BikeFlag::OneWheelPose);
}

/// Takes the controls of whoever rides, and says whether the bike keeps itself upright in this frame.
bool TakeRiderInput(CBike& bike, bool& slowInMud) {
    // Squared length against 0.01 means a speed below 0.1 units, which is 18 km/h at 180 km/h per
    // unit.
    const bool crawling = bike.moveSpeed.LengthSquared() < 0.01f;
    const bool onStand = bike.bikeFlags.Test(BikeFlag::OnStand);
    const bool holdBrake = bike.vehicleFlags.Test(VehicleFlag::BeingTakenOver);
    switch (bike.status) {
    case EntityStatus::Player:
        return RiddenByPlayer(bike, slowInMud);
    case EntityStatus::PlayerRemote:
        return true;
    case EntityStatus::Physics:
        CDrivingAI::Update(bike);
        CDrivingAI::ProcessPhysicsControl(bike);
        if (bike.drivingAI.flags.TestAny({DrivingFlag::SlowedForVehicle, DrivingFlag::SlowedForPed})) {
            bike.UpdateRandomHorn();
        }
        bike.bikeFlags.Clear(BikeFlag::OneWheelPose);
        if (holdBrake) {
            bike.HoldBrakes();
        } else {
            bike.bikeFlags.Clear(BikeFlag::BeingMounted);
        }
        return true;
    case EntityStatus::Abandoned: {
        // A riderless bike that still moves faster than a crawl rolls on without brakes. The
        // handbrake goes on once it is slow enough, or at once if it is on its stand.
        SetStill(bike, 0.0f, crawling || onStand);
        const bool ridden = bike.driver != nullptr || bike.numPassengers > 0;
        bike.riderLeanSideways = bike.riderLeanForwards = 0.0f;
        bike.bikeFlags.Clear(BikeFlag::OneWheelPose);
        if (holdBrake) {
            bike.HoldBrakes();
        }
        // Without this the bike is treated as riderless and may fall over. A rider or passenger
        // keeps it up unless it is on its stand. A takeover in progress or a leaveMarker of zero
        // or more does so in either case.
        return (!onStand && ridden) || holdBrake || bike.leaveMarker >= 0;
    }
    case EntityStatus::Wrecked:
        SetStill(bike, 0.05f, true);
        bike.steerAngle = 0.0f;
        bike.bikeFlags.Clear(BikeFlag::OneWheelPose);
        bike.riderLeanSideways = bike.riderLeanForwards = 0.0f;
        // The detonator call needs the owner, so it has to come before the pointer is cleared.
        CWeaponSlot::UseUpPlayerDetonator(bike.bombOwner);
        bike.bombOwner = nullptr;
        return false;
    case EntityStatus::PlayerDisabled:
        // The bike coasts until its speed falls below 0.1 units, and then gets full brake and the
        // handbrake together.
        SetStill(bike, crawling ? 1.0f : 0.0f, crawling);
        bike.steerAngle = 0.0f;
        bike.bikeFlags.Clear(BikeFlag::OneWheelPose);
        return true;
    default:
        return false;
    }
}

void CheckStand(CBike& bike) {
    // The limits are sines of the body's tilt: 0.35 is about 20 degrees to either side and 0.5 is
    // 30 degrees of pitch. The lean used for drawing plays no part here.
    if (bike.bikeFlags.Test(BikeFlag::OnStand) &&
        (std::abs(bike.GetRight().z) > 0.35f || std::abs(bike.GetForward().z) > 0.5f)) {
        bike.bikeFlags.Clear(BikeFlag::OnStand);
    }
}

/// Damps roll and pitch rates; a bike on one wheel keeps some pitch, so that it can hold its angle.
void DampTurning(CBike& bike) {
    const CVector right = bike.GetRight();
    const CVector ahead = bike.GetForward();
    // p is the pitch rate and r the roll rate. Turning about the up axis is not damped here.
    // Below, y and z are the shares of each rate kept per unit of time step, and x sets how
    // strongly a fast pitch is cut further.
    const float p = DotProduct(bike.turnSpeed, right);
    const float r = DotProduct(bike.turnSpeed, ahead);
    float x = 1.0f;
    float y = 0.9995f;
    const float z = 0.9f;
    if (bike.status == EntityStatus::Player) {
        const bool frontUp = bike.wheelContactTimer[0] <= 0.0f && bike.wheelContactTimer[1] <= 0.0f;
        const bool rearUp = bike.wheelContactTimer[2] <= 0.0f && bike.wheelContactTimer[3] <= 0.0f;
        if (frontUp) {
            x = 100.0f;
            // In a wheelie the nose's height is compared with the model's wheelie angle. At that
            // angle 0.9995 of the pitch rate is kept. A difference of 0.2 keeps 0.9495, and from
            // 0.28 on the cut stays at 0.07. With both wheels up, or the nose level or down, 0.98
            // is used.
            y = !rearUp && ahead.z > 0.0f
                    ? 0.9995f - std::min(0.25f * std::abs(bike.bikeHandling->wheelieAngleSine - ahead.z), 0.07f)
                    : 0.98f;
        } else if (rearUp) {
            x = 100.0f;
            if (ahead.z < 0.0f) {
                y = (0.9f + std::min(0.3f * std::abs(bike.bikeHandling->stoppieAngleSine - ahead.z), 0.1f)) * 0.9995f;
            }
        }
    }
    const float step = CFrameTimer::timeStep;
    // The power makes the damping independent of frame rate: two half steps multiply to the same
    // share as one whole step. For a pitch rate of 0.1, x = 1 divides the share by 1.01, while x =
    // 100 divides it by 2.
    const float dp = std::pow(y / (1.0f + x * p * p), step);
    const float dr = std::pow(z / (1.0f + 1000.0f * r * r), step);
    const CVector comPoint = bike.matrix.RotateVector(bike.centreOfMass);
    bike.AddTurnForceAtPoint(bike.GetUp() * (r * (1.0f - dr) * bike.turnMass), comPoint + right);
    // Negative, so that it takes that share away from the pitch rate instead of adding it.
    bike.AddTurnForceAtPoint(bike.GetUp() * (-p * (1.0f - dp) * bike.turnMass), comPoint + ahead);
    // The player's bike keeps the centre that ApplyLeanInput shifted. Others return to the
    // handling value, which also undoes the riderless height that UpdateControl sets. This comes
    // last because the forces above act about the current centre.
    if (bike.status != EntityStatus::Player) {
        bike.centreOfMass = bike.handling->centreOfMass;
    }
}

bool TryToRest(CBike& bike) {
    if (!IsAnyOf(bike.status, EntityStatus::Abandoned, EntityStatus::Wrecked) || bike.flags.Test(EntityFlag::Stuck) ||
        bike.bikeFlags.Test(BikeFlag::BeingMounted)) {
        return false;
    }
    return bike.ComeToRest();
}

void StandStill(CBike& bike) {
    bike.SkipPhysics();
    if (!bike.bikeFlags.Test(BikeFlag::OnStand)) {
        return;
    }
    const float step = CFrameTimer::timeStep;
    // The fork turns one degree per unit of time step, so from straight ahead it reaches its
    // parked angle of 20 degrees after 20 steps.
    bike.forkSteerAngle = std::min(bike.forkSteerAngle + DegToRad(1.0f) * step, DegToRad(kStandFork));
    // The clamp keeps a rounding error in the matrix from taking the sine outside the range of
    // asin, which would give a NaN.
    const float target = DegToRad(kStandLean) - std::asin(std::clamp(bike.GetRight().z, -1.0f, 1.0f));
    // Each unit of time step keeps 97 percent of the distance to the target, so about half of it
    // is left after 23 steps and the bike settles without a jerk.
    bike.leanAngle = Lerp(target, bike.leanAngle, std::pow(0.97f, step));
    bike.drawnLeanAngle = bike.leanAngle;
}

void FlopFrontWheel(CBike& bike) {
    const float step = DegToRad(0.5f) * CFrameTimer::timeStep;
    // The sign of the right vector's height tells which side the bike lies on, and the wheel turns
    // towards that side's limit. At half a degree per unit of time step, going from straight to 25
    // degrees takes 50 steps.
    if (bike.GetRight().z >= 0.0f) {
        bike.steerAngle = std::min(bike.steerAngle + step, DegToRad(kFallenFork));
    } else {
        bike.steerAngle = std::max(bike.steerAngle - step, -DegToRad(kFallenFork));
    }
}

/// The player's tuck into the forward-lean pose cuts the drag, and a well-timed one gives a push.
void Tuck(CBike& bike) {
    if (bike.status != EntityStatus::Player || !bike.driver) {
        return;
    }
    // Only the short stretch of the animation between the two times counts, so holding the pose
    // brings no lasting gain. The rider has to tuck again for another push.
    const CAnimAssoc* tuck = bike.driver->FindAnim(AnimId::BikeLeanForward);
    if (tuck == nullptr || tuck->blendAmount <= 0.5f || tuck->currentTime <= kTuckStart ||
        tuck->currentTime >= kTuckEnd) {
        return;
    }
    bike.airResistance *= 0.6f;
    if (bike.gasPedal > 0.5f && bike.ForwardSpeed() > 0.25f) {
        bike.AddMoveForceClamped(bike.GetForward() * (0.0016f * bike.mass * CFrameTimer::timeStep));
        bike.bikeFlags.Set(BikeFlag::TuckBoost);
    }
}

CVector FirePointOf(const CBike& bike, bool fromSeat) {
    return fromSeat ? CVector(0.0f, 1.2f, -0.4f)
                    : bike.GetVehicleInfo().positions[CarPosition::BackSeat] - CVector(0.0f, 0.0f, 0.3f);
}

void BurnEngine(CBike& bike) {
    // Health back above the limit resets the timer, so a bike that catches fire again gets the
    // full burning time. A wrecked bike also stops here and does not blow up a second time from
    // this timer.
    if (bike.health >= CVehicle::kBurningHealth || bike.IsWrecked()) {
        bike.engineFireTimer = 0.0f;
        return;
    }
    const bool fromSeat = GetCurrentPlayerVehicle() == &bike && gCamera.IsLookingForwardInCloseView();
    const CVector point = bike.matrix.TransformPoint(FirePointOf(bike, fromSeat));
    // One draw after the other, so that the random sequence does not depend on the compiler.
    CVector flames;
    if (fromSeat) {
        flames.z = Random_Between(0.01125f, 0.09f);
    } else {
        const float sideways = Random_Between(0.02025f, 0.09f);
        const float back = Random_Between(0.02025f, 0.18f);
        const float rise = Random_Between(0.00225f, 0.018f);
        flames = bike.GetRight() * sideways - bike.GetForward() * back + CVector(0.0f, 0.0f, rise);
    }
    CParticlePool::AddParticle(eParticleType::Flame, point, flames, {.size = 0.9f});
    CParticlePool::AddParticle(eParticleType::EngineSmokeThick, point, {}, {.size = 0.5f});
    CVector smoke = point;
    smoke.x += Random_Between(-0.5625f, 0.5625f);
    smoke.y += Random_Between(-0.5625f, 0.5625f);
    smoke.z += Random_Between(0.5625f, 2.25f);
    CParticlePool::AddParticle(eParticleType::FireSmoke, smoke, {});
    // Rounding down drops the fraction in every frame: a time step of 0.83 adds 16 ms rather than
    // 16.6, so the fire lasts slightly longer at such rates.
    bike.engineFireTimer += std::floor(CFrameTimer::timeStep * kFireMsPerStep);
    if (bike.engineFireTimer > kBurnTimeMs) {
        bike.BlowUp(bike.fireCulprit);
    }
}

void HoldStillWhenParked(CBike& bike, bool physicsRan) {
    if (bike.physicsFlags.Test(PhysicsFlag::Immovable)) {
        bike.moveSpeed = bike.turnSpeed = bike.moveFriction = bike.turnFriction = {};
        return;
    }
    const CVector& speed = bike.moveSpeed;
    // A wreck counts as idle whatever its pedals say, which matters because TakeRiderInput leaves
    // it with a brake of 0.05.
    const bool idle = (bike.driveForceSum == 0.0f && bike.brakePedal == 0.0f) || bike.IsWrecked();
    const bool creeping = std::max({std::abs(speed.x), std::abs(speed.y), std::abs(speed.z)}) < kParkingSpeed;
    if (physicsRan && idle && creeping) {
        bike.moveSpeed = {};
        // Only the turn about the vertical is stopped. Roll and pitch stay, so a bike that is
        // still tipping over can finish its fall.
        bike.turnSpeed.z = 0.0f;
    }
}

} // namespace

void CBike::UpdateControl() {
    BeginStep(*this);
    CommonSteps(*this);
    if (status == EntityStatus::Simple) {
        RunOnRails(*this);
        return;
    }
    bool slowInMud = false;
    const bool balancing = TakeRiderInput(*this, slowInMud);
    CheckStand(*this);
    if (balancing || bikeFlags.TestAny({BikeFlag::BeingMounted, BikeFlag::OnStand})) {
        DampTurning(*this);
    } else {
        // A riderless bike gets its own height for the centre of mass. The player's lean shift
        // along the bike is dropped at the same time.
        centreOfMass = {handling->centreOfMass.x, handling->centreOfMass.y, bikeHandling->riderlessComHeight};
    }

    bool resting = TryToRest(*this);
    if (WaitsForMovingGround()) {
        return;
    }
    // A bike on moving ground must go on with its physics to be carried along, so the decision to
    // rest is withdrawn and its counter starts again.
    if (stateFlags.Test(VehicleStateFlag::OnMovingGround)) {
        restCounter = 0;
        resting = false;
    }
    ApplyCollisionDamage(0.0f);

    // Taken before overlaps and physics change the velocity, because the wheel stage needs the
    // speed from the start of the step.
    const CVector speedBefore = moveSpeed;
    if (resting) {
        StandStill(*this);
    } else {
        if (!physicsFlags.Test(PhysicsFlag::Immovable) && !stateFlags.Test(VehicleStateFlag::CollisionTested)) {
            FreeFromOverlaps();
        }
        if (!balancing && !bikeFlags.TestAny({BikeFlag::BeingMounted, BikeFlag::OnStand})) {
            FlopFrontWheel(*this);
        }
        // Tuck multiplies the air resistance by 0.6 in place. Without saving and restoring it, the
        // drag would shrink further in each tucked frame: 0.6, then 0.36, and so on.
        const float drag = airResistance;
        Tuck(*this);
        CPhysical::UpdateControl();
        airResistance = drag;
        ProcessBuoyancy();
        RunBikeWheels(*this, balancing, slowInMud, speedBefore);
    }
    BurnEngine(*this);
    UpdateBombTimer();
    FinishBikeWheelContacts(*this);
    stateFlags.Clear({VehicleStateFlag::CollisionTested, VehicleStateFlag::EngineRevving});
    if (!vehicleFlags.Test(VehicleFlag::WarnedPeds)) {
        CDrivingAI::WarnPedsAhead(*this);
    }
    HoldStillWhenParked(*this, !resting);
    HoldBikeUpright(*this, balancing);
}
