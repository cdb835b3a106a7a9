/*
 * Fills a fresh DrivingControls each step and copies it to the vehicle's steering, pedals and
 * handbrake. A running temporary action in drivingAI decides first; without one the current
 * mission picks the steering routine. Road missions follow the lanes and slow for corners, lights
 * and obstacles, while direct ones head straight for a point. The routines also write back to
 * drivingAI, changing mission, style or temporary action, so what one step decides selects the
 * routine of the next. Vehicle speeds are per step and are converted to per-second values before
 * they are compared with cruiseSpeed.
 */
#include "traffic/DrivingAI.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/DrivingSupport.h"
#include "traffic/TrafficLightControl.h"
#include "vehicles/Boat.h"
#include "vehicles/Vehicle.h"
#include "world/physics/Physical.h"

#include <algorithm>
#include <cmath>

using namespace driving;

// Control values of computer drivers whose vehicles move under physics.

namespace {

// Steering values are heading differences in radians, positive to the left.
constexpr float kSteerLimit = 0.5f;
constexpr float kWideSteerLimit = 0.7f; ///< The tactical van's.
constexpr float kFastSteerLimit = 0.2f;
constexpr float kFastRoadSpeed = 0.45f; ///< Per step, above which a road follower steers gently.
constexpr float kWaitBrake = 0.2f;
constexpr float kReverseRollSpeed = 0.04f; ///< Forward per step above which a reverser brakes first.
constexpr float kReverseBrake = 0.5f;
constexpr float kReverseGas = -0.5f;
constexpr float kSwerveSteer = 0.15f;
constexpr float kSwerveBrake = 0.001f;
constexpr int32_t kSwerveBackMs = 1000;
constexpr float kStandBrake = 0.5f;
constexpr float kNextNodeDistance = 5.0f;
constexpr float kBeyondLaneDistance = 8.0f;
constexpr float kPastLaneCosine = 0.7f;
// CornerFactor has the inverse of this distance written out as 0.025, so the two must change
// together or the slowdown no longer starts smoothly from 1.
constexpr float kFarFromLane = 40.0f;
constexpr float kLeadShare = 0.4f;
constexpr float kHeadingSlack = 0.4f;
// Measured after the slack is taken off, so the lowest factor is reached 1.2 radians off the nose.
// The slope of 0.75 in HeadingFactor meets 0.4 exactly here: 1 - 0.75 * 0.8.
constexpr float kHeadingFar = 0.8f;
constexpr float kCornerSpeed = 12.0f; ///< Cruise speeds below this do not slow for corners.
constexpr float kHandbrakeSpeed = 0.3f;
constexpr float kHandbrakeTurn = 0.7f;
constexpr float kFullGasSpeed = 25.0f;
constexpr float kRamSideMargin = 0.2f;
constexpr float kRamReach = 2.0f;
constexpr float kRamReachPerSpeed = 12.0f;
constexpr uint32_t kRamMs = 250;
constexpr float kRamSpread = 0.00625f;
constexpr float kLeadSteps = 60.0f;
constexpr float kLeadSpeedCap = 0.13f;
constexpr float kInterceptReached = 5.0f;
constexpr float kStandLeaveDistance = 10.0f;
// Squares of speeds per step: 0.01 for the standing car here, 0.02 for its target below.
constexpr float kStandStillSquared = 0.0001f;
constexpr float kTargetStillSquared = 0.0004f;
constexpr float kBoatGunRange = 40.0f;
constexpr float kBoatGunSteer = 0.15f;

float SteerLimitOf(const CVehicle& vehicle) {
    return vehicle.modelIndex == FixedModel::TacticalVan ? kWideSteerLimit : kSteerLimit;
}

/// 0.4 when the point lies far off the nose, up to 1 (or 1.3 unclamped) when it lies straight ahead.
float HeadingFactor(float offNose, bool clampSlack) {
    // With 0.8 radians off the nose, a is 0.4 and the factor 0.7. Unclamped, a point dead ahead
    // gives a = -0.4 and so 1.3, which lets a car exceed its cruise speed on a straight run.
    float a = offNose - kHeadingSlack;
    if (clampSlack) {
        a = std::max(a, 0.0f);
    }
    return a > kHeadingFar ? 0.4f : 1.0f - 0.75f * a;
}

CVector PositionOf(const CEntity& entity) {
    return entity.GetPosition();
}

CVector2D VelocityOf(const CEntity& entity) {
    // The cast is valid only after IsPhysical; an entity without physics counts as standing still.
    return entity.IsPhysical() ? static_cast<const CPhysical&>(entity).moveSpeed.XY() : CVector2D();
}

void RunTimedAction(CVehicle& vehicle, DrivingControls& controls) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Read once before the switch, so an action that has run out still sets the controls for this
    // last step and is cleared afterwards.
    const bool over = HasPassed(ai.tempActionEndTime);
    switch (ai.tempAction) {
    case eTempAction::Wait:
        controls.brake = kWaitBrake;
        if (over) {
            ai.tempAction = eTempAction::None;
            // Both timers restart when the wait ends, so the time spent waiting is not left in
            // them.
            ai.stuckTimer = CFrameTimer::gameTime;
            ai.moveTimer = CFrameTimer::gameTime;
        }
        return;
    case eTempAction::Reverse: {
        // The mission runs on scratch controls, of which only the steering is used, mirrored
        // because the car backs up. Its side effects on drivingAI, such as a mission change or a
        // route advance, still take place.
        DrivingControls mission;
        CDrivingAI::SteerByMission(vehicle, mission);
        controls.steer = -mission.steer;
        // A car still rolling forward is braked first; reverse gas comes only once it has slowed
        // to 0.04 per step.
        if (vehicle.ForwardSpeed() > kReverseRollSpeed) {
            controls.brake = kReverseBrake;
        } else {
            controls.gas = kReverseGas;
        }
        if (over) {
            ai.tempAction = eTempAction::None;
            // A careful mission car that had to back up goes on in the avoiding style, so
            // SteerToPoint and FollowRoad look for a clear heading from then on.
            if (vehicle.creationType == eVehicleCreationType::Mission && ai.style == eDrivingStyle::Careful) {
                ai.style = eDrivingStyle::Avoiding;
            }
        }
        return;
    }
    case eTempAction::HandbrakeTurnLeft:
    case eTempAction::HandbrakeTurnRight:
    case eTempAction::HandbrakeStraight:
        controls.steer = ai.tempAction == eTempAction::HandbrakeTurnLeft    ? 1.0f
                         : ai.tempAction == eTempAction::HandbrakeTurnRight ? -1.0f
                                                                            : 0.0f;
        controls.handbrake = true;
        break;
    case eTempAction::TurnLeft:
    case eTempAction::TurnRight:
        controls.steer = ai.tempAction == eTempAction::TurnLeft ? 1.0f : -1.0f;
        controls.gas = 1.0f;
        break;
    case eTempAction::GoStraight:
        controls.gas = 0.5f;
        break;
    case eTempAction::SwerveRight:
    case eTempAction::SwerveLeft: {
        const float away = ai.tempAction == eTempAction::SwerveRight ? -kSwerveSteer : kSwerveSteer;
        // The negated Since is the time left. A swerve of 1500 ms steers away for 500 ms and then
        // back for the last 1000 ms; one shorter than a second only ever gets the steering back.
        const bool backToLane = -Since(ai.tempActionEndTime) < kSwerveBackMs;
        controls.steer = backToLane ? -away : away;
        controls.brake = kSwerveBrake;
        break;
    }
    default:
        // Reached when no timed action applies. It returns before the expiry check below, as the
        // end time means nothing here.
        CDrivingAI::SteerByMission(vehicle, controls);
        return;
    }
    if (over) {
        ai.tempAction = eTempAction::None;
    }
}

void Stand(DrivingControls& controls) {
    controls = {0.0f, 0.0f, kStandBrake, true};
}

/// Mission 3: at the player, or alongside his vehicle to push it.
void RamPlayer(CVehicle& vehicle, DrivingControls& controls) {
    CDrivingAI& ai = vehicle.drivingAI;
    // On foot, the player's own position is the aim. If he drives, randomSeed picks the manner:
    // bit 0 allows running alongside, bit 1 chooses the side, and the low byte spreads the aim
    // otherwise. The same car therefore keeps to the same manner from step to step.
    CVector aim = GetCurrentPlayerPosition();
    CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    if (playerVehicle != nullptr) {
        const CVector right = playerVehicle->GetRight();
        // Running alongside also needs both vehicles to point roughly the same way, within 60
        // degrees.
        if ((vehicle.randomSeed & 1) != 0 && DotProduct(vehicle.GetForward(), playerVehicle->GetForward()) > 0.5f) {
            // The two half widths less 0.2, so that the bodies would overlap slightly at the aim
            // and the car presses against the player. Half widths of 1.0 each give 1.8.
            const float side = HalfWidth(*playerVehicle) - kRamSideMargin + HalfWidth(vehicle);
            aim += right * ((vehicle.randomSeed & 2) != 0 ? side : -side);
            const float relative = (vehicle.moveSpeed - playerVehicle->moveSpeed).Length();
            // The reach grows with the speed difference: at 0.25 per step it is 2 + 12 * 0.25 = 5
            // units. The None test keeps a push or any other action already running from being
            // restarted.
            if (Distance2D(vehicle.GetPosition(), aim) < kRamReach + kRamReachPerSpeed * relative &&
                ai.tempAction == eTempAction::None) {
                // A car on the player's right turns left into him, and the other way round. The
                // action takes over from the next step; this step still ends in SteerToPoint.
                CDrivingAI::StartTempAction(
                    ai, (vehicle.randomSeed & 2) != 0 ? eTempAction::TurnLeft : eTempAction::TurnRight, kRamMs);
            }
        } else {
            // Shifts the aim sideways by -0.8 to about 0.79 units, so that several rammers do not
            // all make for the same spot.
            aim += right * (kRamSpread * static_cast<float>((vehicle.randomSeed & 0xFF) - 128));
        }
    }
    // The player's vehicle is handed over as the entity to ignore, since hitting it is the
    // purpose.
    CDrivingAI::SteerToPoint(vehicle, playerVehicle, controls, aim.x, aim.y);
}

/// Missions 5 and 18: at where the player or the escorted entity will be in 60 steps.
void Intercept(CVehicle& vehicle, DrivingControls& controls) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Set on every step, so another style given to the car does not last while it intercepts.
    ai.style = eDrivingStyle::Avoiding;
    const bool block = ai.mission == eDrivingMission::BlockPlayerDirect;
    // An escort whose target is gone leaves the controls as they came in and keeps its mission.
    if (!block && !ai.targetEntity) {
        return;
    }
    const CVector position = block ? GetCurrentPlayerPosition() : PositionOf(*ai.targetEntity);
    CVector2D velocity = block ? GetCurrentPlayerVelocity().XY() : VelocityOf(*ai.targetEntity);
    // Caps the lead at 0.13 * 60 = 7.8 units, however fast the target moves.
    if (velocity.Length() > kLeadSpeedCap) {
        velocity = velocity.Normalised() * kLeadSpeedCap;
    }
    const CVector2D aim = position.XY() + velocity * kLeadSteps;
    CDrivingAI::SteerToPoint(vehicle, nullptr, controls, aim.x, aim.y);
    // Measured to the lead point, whereas StandAtTarget measures its 10 units to the target itself
    // before it sends the car back to this routine.
    if (Distance(aim, vehicle.GetPosition().XY()) < kInterceptReached) {
        ai.mission = block ? eDrivingMission::BlockPlayerWaiting : eDrivingMission::EscortWaiting;
    }
}

void SteerAtEntity(CVehicle& vehicle, DrivingControls& controls) {
    const CEntity* entity = vehicle.drivingAI.targetEntity.Get();
    if (entity != nullptr) {
        const CVector at = entity->GetPosition();
        CDrivingAI::SteerToPoint(vehicle, entity, controls, at.x, at.y);
    }
}

void FollowRoadOrDriveOn(CVehicle& vehicle, DrivingControls& controls) {
    if (vehicle.drivingAI.flags.Test(DrivingFlag::DriveDirectly)) {
        controls = {0.0f, 1.0f, 0.0f, false};
    } else {
        CDrivingAI::FollowRoad(vehicle, controls);
    }
}

/// Gas towards the wanted speed `v` from the forward speed `f`, both per second.
void RoadPedals(float wanted, float forward, DrivingControls& controls) {
    const float difference = wanted - forward;
    // The second condition catches a car that should stand but rolls backwards: wanted 0 and
    // forward -1 give a difference of 1 and a gas of 0.25 against the roll. Otherwise a wanted
    // speed near zero means full brake.
    if (wanted >= 0.05f || difference >= 0.03f) {
        if (difference > 0.0f) {
            // Gas per unit of shortfall is halved from 2 units per second up: wanted 10 at speed 6
            // gives 4 * 0.125 = 0.5.
            controls.gas = std::min(difference * (forward >= 2.0f ? 0.125f : 0.25f), 1.0f);
            controls.brake = 0.0f;
        } else {
            controls.gas = 0.0f;
            controls.brake = std::min(-0.05f * difference, 0.5f);
        }
    } else {
        controls.brake = 1.0f;
        controls.gas = 0.0f;
    }
}

float ObstacleFactor(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    float factor = 1.0f;
    // The speed allowed by obstacles becomes a share of the cruise speed, because FollowRoad
    // multiplies by cruiseSpeed again. The zero test guards the division.
    if (IsAnyOf(ai.style, eDrivingStyle::Careful, eDrivingStyle::Hurried, eDrivingStyle::CarefulIgnoresLights) &&
        ai.cruiseSpeed != 0) {
        factor = CDrivingAI::ObstacleLimitedSpeed(vehicle) / static_cast<float>(ai.cruiseSpeed);
    }
    const bool obeysLights = IsAnyOf(ai.style, eDrivingStyle::Careful, eDrivingStyle::Hurried);
    // Only two styles obey lights, but a blocked next link stops every style.
    if ((obeysLights && CTrafficLightControl::CarMustStop(&vehicle, false)) ||
        CTrafficLightControl::NextLinkBlocked(vehicle)) {
        factor = 0.0f;
        // A stop at a light or blocked link restarts the stuck timer, so standing there is not
        // counted as being stuck.
        ai.stuckTimer = CFrameTimer::gameTime;
    }
    return factor;
}

float CornerFactor(const CDrivingAI& ai, float distance) {
    if (distance > kFarFromLane || static_cast<float>(ai.cruiseSpeed) < kCornerSpeed) {
        return 1.0f;
    }
    const LanePoint in = LaneOf(ai.incomingLink, ai.incomingDirection, ai.incomingLane);
    const LanePoint out = LaneOf(ai.outgoingLink, ai.outgoingDirection, ai.outgoingLane);
    // Bends of up to 0.1 radians do not slow the car at all.
    const float turn = std::max(std::abs(Wrap(HeadingOf(in.direction) - HeadingOf(out.direction))) - 0.1f, 0.0f);
    const float k = turn > 1.1f ? 0.6f : turn * 0.54545456f;
    // Falls linearly from 1 at 40 units to 1 - k at the lane point. A right-angle bend leaves 1.47
    // after the slack, so k is 0.6, and at 20 units the factor is 1 + 0.6 * (0.5 - 1) = 0.7.
    return 1.0f + k * (distance * 0.025f - 1.0f);
}

/// Whether the car has got far enough along to make for the next node.
bool ReadyForNextNode(const CVehicle& vehicle, const LanePoint& lane, float distance) {
    const CDrivingAI& ai = vehicle.drivingAI;
    if (distance < kNextNodeDistance || ai.incomingLink == ai.outgoingLink) {
        return true;
    }
    const LanePoint next = LaneOf(ai.outgoingLink, ai.outgoingDirection, ai.outgoingLane);
    const CVector2D w = next.position - lane.position;
    const CVector2D fromLane = vehicle.GetPosition().XY() - lane.position;
    // Within 8 units it is enough that the car has passed the lane point in the direction of the
    // next one.
    if (DotProduct(w, fromLane) > 0.0f && distance < kBeyondLaneDistance) {
        return true;
    }
    // Farther away, the car must lie within about 45 degrees of the line to the next lane point.
    // The length test avoids dividing by zero when two of the points coincide.
    const float lengths = w.Length() * fromLane.Length();
    return lengths > 0.0f && DotProduct(w, fromLane) / lengths > kPastLaneCosine;
}

} // namespace

void CDrivingAI::ProcessPhysicsControl(CVehicle& vehicle) {
    DrivingControls controls;
    RunTimedAction(vehicle, controls);
    vehicle.steerAngle = controls.steer;
    vehicle.gasPedal = controls.gas;
    vehicle.brakePedal = controls.brake;
    vehicle.vehicleFlags.Set(VehicleFlag::Handbrake, controls.handbrake);
}

void CDrivingAI::SteerByMission(CVehicle& vehicle, DrivingControls& controls) {
    using M = eDrivingMission;
    CDrivingAI& ai = vehicle.drivingAI;
    switch (ai.mission) {
    case M::None:
    case M::EmergencyAtScene:
    case M::StoppedCrewOut:
        return Stand(controls);
    case M::Cruise:
        if (CTrafficLightControl::NextLinkBlocked(vehicle)) {
            controls = {0.0f, 0.0f, 1.0f, true};
            return;
        }
        return FollowRoadOrDriveOn(vehicle, controls);
    case M::RamPlayerByRoad:
    case M::BlockPlayerByRoad:
    case M::GotoPointByRoad:
    case M::GotoPointExactByRoad:
    case M::FollowByRoad:
    case M::EscortByRoad:
        return FollowRoadOrDriveOn(vehicle, controls);
    case M::RamPlayerDirect:
        return RamPlayer(vehicle, controls);
    case M::BlockPlayerDirect:
    case M::EscortDirect:
        return Intercept(vehicle, controls);
    case M::BlockPlayerWaiting: {
        const CVector player = GetCurrentPlayerPosition();
        const CVector velocity = GetCurrentPlayerVelocity();
        return StandAtTarget(vehicle, controls, player.x, player.y, velocity.x, velocity.y);
    }
    case M::EscortWaiting:
        if (const CEntity* entity = ai.targetEntity.Get()) {
            const CVector2D velocity = VelocityOf(*entity);
            StandAtTarget(vehicle, controls, entity->GetPosition().x, entity->GetPosition().y, velocity.x, velocity.y);
        }
        return;
    case M::GotoPointDirect:
    case M::GotoPointExactDirect:
    case M::DriveToPointThenApproach:
        return SteerToPoint(vehicle, nullptr, controls, ai.target.x, ai.target.y);
    case M::ApproachPlayer: {
        const CVector player = GetCurrentPlayerPosition();
        return SteerToPoint(vehicle, nullptr, controls, player.x, player.y);
    }
    case M::FollowDirect:
        return SteerAtEntity(vehicle, controls);
    case M::GotoPointSimple:
        return SteerToPointSimple(vehicle, controls, ai.target.x, ai.target.y);
    case M::HeliToPoint:
        return FlyHeliToPoint(vehicle);
    case M::PoliceBoatChase:
        return PoliceBoatChase(vehicle, controls);
    case M::PlaneToPoint:
        return FlyPlaneToPoint(vehicle);
    case M::AlongsidePlayer:
        return KeepLevelWithPlayer(vehicle, controls);
    default:
        controls = {}; // Coasting, and the numbers without a mission, leave the controls at rest.
        return;
    }
}

void CDrivingAI::FollowRoad(CVehicle& vehicle, DrivingControls& controls) {
    CDrivingAI& ai = vehicle.drivingAI;
    const float limit = SteerLimitOf(vehicle);
    const CVector2D car = vehicle.GetPosition().XY();
    LanePoint lane = LaneOf(ai.incomingLink, ai.incomingDirection, ai.incomingLane);
    float distance = Distance(car, lane.position);
    if (ReadyForNextNode(vehicle, lane, distance)) {
        // A nonzero result ends the road part of the two point missions: they switch to their
        // direct form and steer at the target in this same step. Other missions ignore the result
        // and drive on.
        if (AdvanceToNextNode(vehicle) != 0 &&
            IsAnyOf(ai.mission, eDrivingMission::GotoPointByRoad, eDrivingMission::GotoPointExactByRoad)) {
            ai.mission = ai.mission == eDrivingMission::GotoPointExactByRoad ? eDrivingMission::GotoPointExactDirect
                                                                             : eDrivingMission::GotoPointDirect;
            SteerToPoint(vehicle, nullptr, controls, ai.target.x, ai.target.y);
            return;
        }
        // The advance moves the route on, so the lane and distance read above are out of date.
        lane = LaneOf(ai.incomingLink, ai.incomingDirection, ai.incomingLane);
        distance = Distance(car, lane.position);
    }
    // The aim lies before the lane point, against the lane's direction, so the car comes in lined
    // up with the lane. From 20 units away it is 8 units short, and it closes in on the lane point
    // as the car does.
    const CVector2D aim =
        distance > kFarFromLane ? lane.position : lane.position - lane.direction * (kLeadShare * distance);
    const float heading = HeadingOf(vehicle);
    float wanted = HeadingOf(aim - car);
    if (ai.style == eDrivingStyle::Avoiding) {
        wanted = FindClearHeading(vehicle, nullptr, wanted, heading);
    }
    // At speed the small limit also replaces the tactical van's wider one.
    const float steerLimit = SpeedOf(vehicle) > kFastRoadSpeed ? kFastSteerLimit : limit;
    controls.steer = std::clamp(Wrap(wanted - heading), -steerLimit, steerLimit);

    const float obstacles = ObstacleFactor(vehicle);
    const float facing = HeadingFactor(std::abs(Wrap(HeadingOf(lane.position - car) - heading)), true);
    const float corner = CornerFactor(ai, distance);
    // The strictest factor wins. Facing is clamped to 1, so a road follower is never asked for
    // more than its cruise speed.
    const float wantedSpeed = std::min({facing, corner, obstacles}) * static_cast<float>(ai.cruiseSpeed);
    RoadPedals(wantedSpeed, vehicle.ForwardSpeed() * kStepsToSeconds, controls);
    controls.handbrake = false;
}

void CDrivingAI::SteerToPoint(CVehicle& vehicle, const CEntity* ignore, DrivingControls& controls, float x, float y) {
    CDrivingAI& ai = vehicle.drivingAI;
    controls.handbrake = false;
    const float heading = HeadingOf(vehicle);
    const float direct = HeadingOf(CVector2D(x, y) - vehicle.GetPosition().XY());
    // The clear heading only steers; the speed below is judged by the direct heading, so a detour
    // round an obstacle does not itself slow the car.
    const float wanted =
        ai.style == eDrivingStyle::Avoiding ? FindClearHeading(vehicle, ignore, direct, heading) : direct;
    const float turn = Wrap(wanted - heading);
    const float speed = SpeedOf(vehicle);
    // The unclamped turn is tested, as the steering limit of 0.5 would hide turns of more than 0.7
    // radians.
    if (speed > kHandbrakeSpeed && std::abs(turn) > kHandbrakeTurn) {
        controls.handbrake = true;
    }
    const float factor = HeadingFactor(std::abs(Wrap(direct - heading)), false);
    const float forward = speed * kStepsToSeconds;
    // With cruise speed 20 and the point dead ahead the goal is 26; at 18 the shortfall of 8 gives
    // a gas of 0.8. From 25 units per second up, any shortfall gets full gas.
    const float difference = factor * static_cast<float>(ai.cruiseSpeed) - forward;
    const float limit = SteerLimitOf(vehicle);
    controls.steer = std::clamp(turn, -limit, limit);
    if (difference > 0.0f) {
        controls.gas = forward >= kFullGasSpeed ? 1.0f : std::min(difference * 0.1f, 1.0f);
        controls.brake = 0.0f;
    } else {
        controls.gas = 0.0f;
        controls.brake = std::min(-0.05f * difference, 0.5f);
    }
}

void CDrivingAI::StandAtTarget(CVehicle& vehicle, DrivingControls& controls, float x, float y, float speedX,
                               float speedY) {
    CDrivingAI& ai = vehicle.drivingAI;
    controls = {0.0f, 0.0f, 1.0f, true};
    // The controls stay at full brake for this step; the direct mission takes over in the next.
    if (Distance(CVector2D(x, y), vehicle.GetPosition().XY()) > kStandLeaveDistance) {
        ai.mission = ai.mission == eDrivingMission::EscortWaiting ? eDrivingMission::EscortDirect
                                                                  : eDrivingMission::BlockPlayerDirect;
        return;
    }
    if (ai.mission == eDrivingMission::EscortWaiting) {
        // An escorting pursuer stops for good only when both it and its target are practically at
        // rest.
        if (IsPursuer(vehicle) && vehicle.moveSpeed.LengthSquared2D() < kStandStillSquared &&
            CVector2D(speedX, speedY).LengthSquared() < kTargetStillSquared) {
            StopForGood(vehicle, false);
        }
        return;
    }
    // Counted before the test below, which reads timeBlockedByPlayer.
    CountTimeBlocked(vehicle, kRamSpeedLimit);
    if (PlayerVehicleHalted(kRamSpeedLimit, vehicle.timeBlockedByPlayer) && IsPursuer(vehicle)) {
        StopForGood(vehicle, false);
    }
}

void CDrivingAI::SteerToPointSimple(CVehicle& vehicle, DrivingControls& controls, float x, float y) {
    const CDrivingAI& ai = vehicle.drivingAI;
    const float heading = HeadingOf(vehicle);
    controls.steer =
        std::clamp(Wrap(HeadingOf(CVector2D(x, y) - vehicle.GetPosition().XY()) - heading), -kSteerLimit, kSteerLimit);
    const float cruise = static_cast<float>(ai.cruiseSpeed);
    const float difference = cruise - vehicle.moveSpeed.Length2D() * kStepsToSeconds;
    if (difference > 0.0f) {
        // Full gas until the speed is within a quarter of the cruise speed: 18 of 20 gives 4 * 2 /
        // 20 = 0.4. A cruise speed of 0 cannot reach this division, because the difference is then
        // never positive.
        controls.gas = std::min(4.0f * difference / cruise, 1.0f);
    } else {
        // Too fast a vehicle is slowed by light reverse gas, not by the brake, and the steering
        // changes sign with the gas.
        controls.gas = difference >= -5.0f ? -0.1f : -0.2f;
        controls.steer = -controls.steer;
    }
    controls.brake = 0.0f;
    controls.handbrake = false;
}

void CDrivingAI::PoliceBoatChase(CVehicle& vehicle, DrivingControls& controls) {
    const CDrivingAI& ai = vehicle.drivingAI;
    const CVector player = GetCurrentPlayerPosition();
    const float d = Distance(vehicle.GetPosition(), player);
    // Leads the player by 0.05 seconds per unit of distance, at most 2: one second at 20 units,
    // two from 40 on. The factor turns seconds into steps, since his velocity is per step.
    const CVector aim = player + GetCurrentPlayerVelocity() * (std::min(0.05f * d, 2.0f) * kStepsToSeconds);
    controls.steer = Wrap(HeadingOf((aim - vehicle.GetPosition()).XY()) - HeadingOf(vehicle));
    const float cruise = static_cast<float>(ai.cruiseSpeed);
    const float difference = cruise - vehicle.moveSpeed.Length2D() * kStepsToSeconds;
    controls.gas =
        difference > 0.0f ? std::min(4.0f * difference / cruise, 1.0f) : (difference >= -5.0f ? -0.1f : -0.2f);
    controls.brake = 0.0f;
    controls.handbrake = false;
    CBoat* boat = vehicle.AsBoat();
    if (boat != nullptr && vehicle.modelIndex == FixedModel::PoliceBoat && d < kBoatGunRange &&
        controls.steer < kBoatGunSteer) {
        CWeaponSlot::FireVehicleGuns(*boat);
    }
}

void CDrivingAI::KeepLevelWithPlayer(CVehicle& vehicle, DrivingControls& controls) {
    controls = {};
    const CPhysical* player = GetCurrentPlayerEntity();
    if (player == nullptr) {
        return;
    }
    // A tenth of his forward direction is added, so that a standing player still has a direction
    // to be judged by.
    const CVector2D v = player->moveSpeed.XY() + player->GetForward().XY() * 0.1f;
    const CVector2D r = Right2D(vehicle);
    float across = DotProduct(v, r);
    // Keeps the division for t defined when the player moves exactly parallel to this vehicle.
    if (across == 0.0f) {
        across = 0.01f;
    }
    const CVector2D offset = (vehicle.GetPosition() - player->GetPosition()).XY();
    // Steps until the player crosses the line along which this vehicle drives. A negative value
    // means that he is moving away from it, and the controls stay at rest.
    const float t = DotProduct(offset, r) / across;
    if (t < 0.0f) {
        return;
    }
    const CVector2D f = Forward2D(vehicle);
    const float u = DotProduct(vehicle.moveSpeed.XY(), f);
    // How far ahead of this vehicle he will be at that moment. If he is 12 ahead now and gains 0.1
    // per step while the vehicle does 0.4, then after 20 steps the gap is 12 + 2 - 8 = 6, giving a
    // gas of 0.6.
    const float gap = DotProduct(-offset, f) + t * DotProduct(v, f) - u * t;
    if (gap > 0.0f) {
        // Falling short means gas and overshooting means brake, with the handbrake from a gap of
        // about -9.5. A vehicle that is not moving forward backs up instead of braking.
        controls.gas = std::min(0.1f * gap, 1.0f);
    } else if (u > 0.0f) {
        controls.brake = std::min(-0.1f * gap, 1.0f);
        controls.handbrake = controls.brake > 0.95f;
    } else {
        controls.gas = std::max(0.1f * gap, -1.0f);
    }
}
