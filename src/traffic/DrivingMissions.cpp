/*
 * Decides once a frame what a computer driver does next. `Update` sets the police's chase speed,
 * lets the present mission run its own rule, and then applies a row of corrections for cars that
 * are stuck, overturned or badly placed. Many missions come in pairs, by road and direct, and
 * distance to the target swaps one for the other. The outcome is left in the vehicle's driving
 * state, mainly mission, cruise speed and temporary action, and in its status, for the steering
 * code to act on. Corrections that run later overwrite the temporary actions of earlier ones, so
 * their order matters.
 */
#include "traffic/DrivingAI.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/Fires.h"
#include "peds/Ped.h"
#include "peds/SpeechPhrase.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/AccidentList.h"
#include "traffic/DrivingSupport.h"
#include "traffic/LiftBridge.h"
#include "traffic/TrafficLightControl.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace driving;

// The per-frame mission update of computer drivers, and the setters through which others give them orders.

namespace {

constexpr float kPoliceFarDistance = 50.0f; ///< Police switch back to the roads only beyond this.
constexpr float kFarMargin = 5.0f;          ///< Others, beyond the target radius plus this.
constexpr float kBlockSpeedLimit = 0.04f;
// At this rate the limit below is reached after about 150 time steps of standing still.
constexpr float kBlockedCounterRate = 16.666666f; ///< Counter units per time step.
constexpr uint16_t kBlockedCounterLimit = 2501;
constexpr float kStopNearPlayer = 10.0f;
// Tanks whose seed is not above this do not stop beside the player but keep coming.
constexpr int kTankSeedThreshold = 10000;
constexpr uint32_t kShortReverseMs = 50;
constexpr uint32_t kRamReverseMs = 800;
constexpr float kArrivalDistance = 3.0f;
constexpr float kExactArrivalDistance = 1.0f;
constexpr float kEmergencyScene = 20.0f;
constexpr float kVictimSearch = 30.0f;
constexpr float kStillSpeed = 0.01f;
constexpr int kEmergencyCruise = 17;
constexpr float kFollowPushSpeed = 0.04f;
constexpr uint32_t kFollowPushMs = 800;
constexpr float kApproachTargetDistance = 1.5f;
constexpr float kApproachPlayerNear = 13.0f;
constexpr float kApproachPlayerFar = 70.0f;
constexpr float kMovingAway = 0.05f;
constexpr uint32_t kBackOutAfterCollisionMs = 500;
constexpr int32_t kBackOutStuckMs = 2000;
constexpr uint32_t kShortBackOutMs = 700;
constexpr uint32_t kLongBackOutMs = 1500;
constexpr int32_t kUnstickAfterMs = 30000;
constexpr uint32_t kUnstickReverseMs = 400;
constexpr float kUpsideDown = -0.7f;
constexpr uint32_t kUpsideDownWaitMs = 1000;
constexpr float kLetPlayerPassSpeed = 0.1f;
constexpr float kLetPlayerPassDistance = 12.0f;
constexpr uint32_t kLetPlayerPassMs = 500;
constexpr float kAttackerRange = 15.0f;
constexpr uint32_t kAttackerWaitMs = 3000;
constexpr int kHornTrigger = 173;
constexpr uint32_t kSirenHornFrames = 45;
constexpr float kMultiplierRate = 0.01f; ///< Per time step.
constexpr uint32_t kWrongVehicleWaitMs = 1000;
constexpr float kCurveSlopProbe = 1.0f; ///< Below the car's height above the road, for the ground test.

/// Police boats' cruise speeds at wanted levels 0 to 6.
constexpr std::array<int, 7> kPoliceBoatCruise = {8, 10, 15, 20, 25, 30, 40};

struct CloseDistances {
    float close = 0.0f;
    float far = 0.0f;
};

CloseDistances DistancesOf(const CVehicle& vehicle) {
    const float close = vehicle.drivingAI.targetRadius;
    // The gap between the two distances keeps a car from flipping between phases. With a radius of
    // 20, it goes direct below 20 and returns to the roads above 25, or above 50 for police; in
    // between it keeps the phase it has.
    return {close, IsPursuer(vehicle) ? kPoliceFarDistance : close + kFarMargin};
}

bool DrivesDirectly(const CDrivingAI& ai) {
    return ai.flags.Test(DrivingFlag::DriveDirectly);
}

float DistanceToPlayer(const CVehicle& vehicle) {
    return Distance2D(vehicle.GetPosition(), GetCurrentPlayerPosition());
}

void SirenOnIfModelHasOne(CVehicle& vehicle) {
    if (vehicle.IsSirenModel()) {
        vehicle.sirenOn = true;
    }
}

/// The direct phase of ramming or blocking, near the player.
void ApplyCloseRules(CVehicle& vehicle, bool ramming) {
    CDrivingAI& ai = vehicle.drivingAI;
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    // After a hit the rammer backs off to take a new run: briefly while the player still moves,
    // longer once he is slow. Contact renews the action, but a turn in progress is left to finish.
    if (ramming && playerVehicle != nullptr && vehicle.IsInTouchedList(playerVehicle) &&
        !IsAnyOf(ai.tempAction, eTempAction::TurnLeft, eTempAction::TurnRight)) {
        CDrivingAI::StartTempAction(ai, eTempAction::Reverse,
                                    SpeedOf(*playerVehicle) >= kRamSpeedLimit ? kShortReverseMs : kRamReverseMs);
    }
    const float speedLimit = ramming ? kRamSpeedLimit : kBlockSpeedLimit;
    // The counter must be brought up to date with the same limit before it is tested on the next
    // line.
    CountTimeBlocked(vehicle, speedLimit);
    if (!PlayerVehicleHalted(speedLimit, vehicle.timeBlockedByPlayer)) {
        return;
    }
    // Other vehicles carry on against a halted player; only pursuers let their crew out, and only
    // within 10 units.
    if (IsPursuer(vehicle) && DistanceToPlayer(vehicle) < kStopNearPlayer &&
        (vehicle.modelIndex != FixedModel::Tank || vehicle.randomSeed > kTankSeedThreshold)) {
        StopForGood(vehicle, true);
    }
}

/// Ramming (3) or blocking (5) in the direct phase.
void RunDirectChase(CVehicle& vehicle, eDrivingMission byRoad, bool ramming) {
    CDrivingAI& ai = vehicle.drivingAI;
    if (DistanceToPlayer(vehicle) > DistancesOf(vehicle).far && !DrivesDirectly(ai)) {
        // The mission changes only once a route exists. Without one the car stays in the direct
        // phase and asks again in the next frame.
        if (CDrivingAI::SetRouteToPoint(vehicle, GetCurrentPlayerPosition()) == 0) {
            ai.mission = byRoad;
            vehicle.sirenOn = false;
            vehicle.hornState = 0;
        }
    } else {
        ApplyCloseRules(vehicle, ramming);
    }
    if (IsPursuer(vehicle)) {
        // Runs after the phase has been settled and replaces the chase speed set at the start of
        // `Update`.
        CDrivingAI::PoliceCruiseSpeedByDistance(vehicle);
    }
    CDrivingAI::CheckPursuitEnd(vehicle);
}

/// Ramming (2) or blocking (4) by road; only a rammer told to drive directly goes direct at any distance.
void RunRoadChase(CVehicle& vehicle, eDrivingMission direct, bool directWhenTold) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Blocking passes false here, so for a blocker the direct flag does not shorten the road
    // phase.
    if (DistanceToPlayer(vehicle) < DistancesOf(vehicle).close || (directWhenTold && DrivesDirectly(ai))) {
        ai.mission = direct;
        SirenOnIfModelHasOne(vehicle);
    }
    CDrivingAI::CheckPursuitEnd(vehicle);
}

/// What every mission without rules of its own does: a police car on duty takes up the chase, or stops by the player.
void ApplyPoliceRules(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Missions without a rule end up here, `None` included, so a pursuer whose crew has got out
    // can be sent after the player again when he moves off.
    if (!IsPursuer(vehicle) || WantedLevel() <= 0 || PlayerInNoPoliceZone()) {
        return;
    }
    const CVector offset = GetCurrentPlayerPosition() - vehicle.GetPosition();
    // Near means a square, not a circle: a player 9 away on both axes is about 12.7 off and still
    // counts as near.
    if (std::abs(offset.x) > kStopNearPlayer || std::abs(offset.y) > kStopNearPlayer) {
        CDrivingAI::SetCruiseSpeed(ai, CDrivingAI::PoliceCruiseSpeed(vehicle));
        // The chase steers through the controls, which needs a vehicle with physics rather than
        // one on a curve.
        vehicle.status = EntityStatus::Physics;
        ai.mission = vehicle.GetHandlingClass() == eHandlingClass::Boat ? CDrivingAI::PoliceBoatMission()
                                                                        : CDrivingAI::PursuitMission();
        ai.tempAction = eTempAction::None;
        ai.style = eDrivingStyle::Avoiding;
    } else if (ai.mission == eDrivingMission::Cruise) {
        vehicle.status = EntityStatus::Physics;
        StopForGood(vehicle, true);
    }
}

/// Arrival at the point of missions 9 and 13.
void ArriveAtPoint(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    ai.mission = eDrivingMission::None;
    ai.tempAction = eTempAction::None;
    if (vehicle.stateFlags.Test(VehicleStateFlag::LeaveOnArrival)) {
        CDrivingAI::MakeOccupantsLeave(vehicle);
        // Cleared so that a later arrival does not empty the vehicle again.
        vehicle.stateFlags.Clear(VehicleStateFlag::LeaveOnArrival);
    }
}

/// Far from the point: look for a road route again now and then.
void RerouteWhenFar(CVehicle& vehicle, float distance, eDrivingMission byRoad) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Looking for a route is limited to one frame in eight. The temporary action is dropped even
    // when no route turns up.
    if (distance > DistancesOf(vehicle).far && !DrivesDirectly(ai) && CFrameTimer::frameCounter % 8 == 0) {
        ai.tempAction = eTempAction::None;
        if (CDrivingAI::SetRouteToPoint(vehicle, ai.target) == 0) {
            ai.mission = byRoad;
        }
    }
}

void RunGotoDirect(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    const float distance = Distance2D(vehicle.GetPosition(), ai.target);
    const bool emergency = vehicle.vehicleFlags.TestAny({VehicleFlag::AmbulanceOnDuty, VehicleFlag::FireEngineOnDuty});
    // Tested before the ordinary arrival and with a wider radius, so an emergency vehicle on duty
    // does not reach `ArriveAtPoint` from here.
    if (emergency && distance < kEmergencyScene) {
        ai.mission = eDrivingMission::EmergencyAtScene;
    } else if (distance < kArrivalDistance) {
        ArriveAtPoint(vehicle);
    } else {
        RerouteWhenFar(vehicle, distance, eDrivingMission::GotoPointByRoad);
    }
}

void RunGotoExactDirect(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    const float distance = Distance2D(vehicle.GetPosition(), ai.target);
    // Needs a closer approach than the plain mission, 1 unit against 3, and makes no exception for
    // emergency vehicles.
    if (distance < kExactArrivalDistance) {
        ArriveAtPoint(vehicle);
    } else {
        RerouteWhenFar(vehicle, distance, eDrivingMission::GotoPointExactByRoad);
    }
}

// Puts the vehicle back on the network as ordinary traffic and ends its duty, so a later target no
// longer counts as an emergency.
void LeaveScene(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    CDrivingAI::StartRouteFromNearestNode(vehicle);
    ai.mission = eDrivingMission::Cruise;
    vehicle.sirenOn = false;
    ai.cruiseSpeed = kEmergencyCruise;
    vehicle.EndEmergencyDuty();
}

void RunAtScene(CVehicle& vehicle) {
    // The crew must not get out of a rolling vehicle, so nothing is decided until it has all but
    // stopped.
    if (vehicle.moveSpeed.Length2D() >= kStillSpeed) {
        return;
    }
    float distance = 0.0f;
    bool work = false;
    if (vehicle.vehicleFlags.Test(VehicleFlag::AmbulanceOnDuty)) {
        // The search fills in `distance`, so the null test has to stay in front of the comparison.
        // A victim 30 or more units away counts as no work.
        work = CAccidentList::ClosestUnattended(vehicle.GetPosition(), distance) != nullptr && distance < kVictimSearch;
    } else if (vehicle.vehicleFlags.Test(VehicleFlag::FireEngineOnDuty)) {
        work = CFires::ClosestFire(vehicle.GetPosition(), distance) != nullptr && distance < kVictimSearch;
    } else {
        return;
    }
    if (work) {
        CDrivingAI::MakeOccupantsLeave(vehicle);
        // Taking the vehicle out of the scene mission keeps this decision from being made again in
        // the next frame.
        vehicle.drivingAI.mission = eDrivingMission::StoppedCrewOut;
    } else {
        // Nobody left to help, or no fire left to put out, sends the vehicle back into traffic.
        LeaveScene(vehicle);
    }
}

void RunByRoadToPoint(CVehicle& vehicle, eDrivingMission direct) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Arrival is not handled here: the road phase only hands over to the direct one, whose rule
    // does that.
    if (Distance2D(vehicle.GetPosition(), ai.target) < DistancesOf(vehicle).close) {
        ai.mission = direct;
    }
}

void RunFollowByRoad(CVehicle& vehicle, eDrivingMission direct, bool siren) {
    CDrivingAI& ai = vehicle.drivingAI;
    // A watched target can vanish between frames, so it is tested before its position is read.
    if (!ai.targetEntity) {
        ai.mission = eDrivingMission::None;
        return;
    }
    if (Distance2D(vehicle.GetPosition(), ai.targetEntity->GetPosition()) < DistancesOf(vehicle).close) {
        ai.mission = direct;
        if (siren) {
            SirenOnIfModelHasOne(vehicle);
        }
    }
}

void RunFollowDirect(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    if (!ai.targetEntity) {
        ai.mission = eDrivingMission::None;
        return;
    }
    CDrivingAI::CheckPursuitEnd(vehicle);
    if (Distance2D(vehicle.GetPosition(), ai.targetEntity->GetPosition()) > DistancesOf(vehicle).far &&
        !DrivesDirectly(ai)) {
        // The mission changes without asking whether a route was found, unlike in the chase of the
        // player.
        ai.mission = eDrivingMission::FollowByRoad;
        CDrivingAI::StartRouteFromNearestNode(vehicle);
    } else if (vehicle.IsInTouchedList(ai.targetEntity.Get()) && SpeedOf(vehicle) < kFollowPushSpeed) {
        CDrivingAI::StartTempAction(ai, eTempAction::Reverse, kFollowPushMs);
    }
}

void RunEscortDirect(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    if (!ai.targetEntity) {
        ai.mission = eDrivingMission::None;
        return;
    }
    // The flag for driving directly is not consulted, so an escort returns to the roads beyond the
    // far distance even when it is set.
    if (Distance2D(vehicle.GetPosition(), ai.targetEntity->GetPosition()) > DistancesOf(vehicle).far) {
        ai.mission = eDrivingMission::EscortByRoad;
        vehicle.sirenOn = false;
        vehicle.hornState = 0;
        CDrivingAI::StartRouteFromNearestNode(vehicle);
    }
}

void RunPoliceBoatChase(CVehicle& vehicle) {
    if (IsPursuer(vehicle)) {
        // The level is held within the table's bounds. Level 3 gives 20, and anything above 6
        // takes the last entry.
        const int level = std::clamp(WantedLevel(), 0, static_cast<int>(kPoliceBoatCruise.size()) - 1);
        vehicle.drivingAI.cruiseSpeed = static_cast<int8_t>(kPoliceBoatCruise[static_cast<size_t>(level)]);
    }
    CDrivingAI::CheckPursuitEnd(vehicle);
}

void RunDriveThenApproach(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // This target is a fixed point, not the player; reaching it only starts the approach.
    if (Distance2D(vehicle.GetPosition(), ai.target) < kApproachTargetDistance) {
        ai.mission = eDrivingMission::ApproachPlayer;
    }
    CDrivingAI::CheckPursuitEnd(vehicle);
}

void RunApproachPlayer(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    const float distance = DistanceToPlayer(vehicle);
    const bool policeCalledOff =
        IsPursuer(vehicle) && (WantedLevel() == 0 || PlayerIgnoredByPolice() || PlayerInNoPoliceZone());
    // The crew gets out near the player, within 13 units, but also when he is over 70 away or the
    // pursuit is called off. Between those distances the approach goes on.
    if (distance < kApproachPlayerNear || distance > kApproachPlayerFar || PlayerIgnoredByEveryone() ||
        policeCalledOff) {
        CDrivingAI::MakeOccupantsLeave(vehicle);
        ai.cruiseSpeed = 0;
        ai.mission = eDrivingMission::StoppedCrewOut;
    }
}

void RunAlongsidePlayer(CVehicle& vehicle) {
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    bool breakOff = playerVehicle == nullptr;
    if (!breakOff) {
        const CVector2D towards = (GetCurrentPlayerPosition() - vehicle.GetPosition()).XY().Normalised();
        // The product is the player's speed away from this car. At 0.3 straight away it is 0.3,
        // above 0.05, and the car goes over to blocking; sideways or towards the car it stays at
        // or below the limit.
        breakOff = DotProduct(GetCurrentPlayerVelocity().XY(), towards) > kMovingAway;
    }
    if (breakOff) {
        vehicle.drivingAI.mission = eDrivingMission::BlockPlayerDirect;
    }
    CDrivingAI::CheckPursuitEnd(vehicle);
}

void RunMission(CVehicle& vehicle) {
    using M = eDrivingMission;
    // The mission is read once, so a rule that changes it hands over to the new mission's rule in
    // the next frame.
    switch (vehicle.drivingAI.mission) {
    case M::RamPlayerByRoad:
        return RunRoadChase(vehicle, M::RamPlayerDirect, true);
    case M::RamPlayerDirect:
        return RunDirectChase(vehicle, M::RamPlayerByRoad, true);
    case M::BlockPlayerByRoad:
        return RunRoadChase(vehicle, M::BlockPlayerDirect, false);
    case M::BlockPlayerDirect:
        return RunDirectChase(vehicle, M::BlockPlayerByRoad, false);
    case M::GotoPointByRoad:
        return RunByRoadToPoint(vehicle, M::GotoPointDirect);
    case M::GotoPointDirect:
        return RunGotoDirect(vehicle);
    case M::EmergencyAtScene:
        return RunAtScene(vehicle);
    case M::GotoPointExactByRoad:
        return RunByRoadToPoint(vehicle, M::GotoPointExactDirect);
    case M::GotoPointExactDirect:
        return RunGotoExactDirect(vehicle);
    case M::FollowByRoad:
        return RunFollowByRoad(vehicle, M::FollowDirect, false);
    case M::FollowDirect:
        return RunFollowDirect(vehicle);
    case M::EscortByRoad:
        return RunFollowByRoad(vehicle, M::EscortDirect, true);
    case M::EscortDirect:
        return RunEscortDirect(vehicle);
    case M::PoliceBoatChase:
        return RunPoliceBoatChase(vehicle);
    case M::DriveToPointThenApproach:
        return RunDriveThenApproach(vehicle);
    case M::ApproachPlayer:
        return RunApproachPlayer(vehicle);
    case M::AlongsidePlayer:
        return RunAlongsidePlayer(vehicle);
    default:
        return ApplyPoliceRules(vehicle);
    }
}

/// A car on its curve that has lost the road under it, or stands on the rising bridge, falls back on physics.
void LeaveCurveWithoutGround(CVehicle& vehicle) {
    // Checked in each frame, as a rising deck cannot wait for the rarer probe below.
    if (vehicle.groundEntity && CLiftBridge::IsDeckModelRising(vehicle.groundEntity->modelIndex)) {
        vehicle.status = EntityStatus::Physics;
    }
    // Lets the probe through in one frame of 64 and spreads cars over those frames: a car whose
    // seed ends in the six bits of 5 probes when the frame counter does too.
    if (((vehicle.randomSeed ^ CFrameTimer::frameCounter) & 63) != 0) {
        return;
    }
    const CVector position = vehicle.GetPosition();
    CCollisionContact contact;
    CEntity* ground = nullptr;
    // Measured from the car's centre: with a height above the road of 1, the probe reaches 2 units
    // down, which leaves 1 unit of slack under the wheels.
    const float bottom = position.z - (kCurveSlopProbe + vehicle.GetHeightAboveRoad());
    if (!CWorldGrid::ProbeVertical(position, bottom, contact, ground, {.buildings = true})) {
        vehicle.status = EntityStatus::Physics;
    }
}

void TakePoliceChaseSpeed(CVehicle& vehicle) {
    if (IsPursuer(vehicle) && vehicle.drivingAI.mission >= eDrivingMission::RamPlayerByRoad &&
        vehicle.drivingAI.mission <= eDrivingMission::BlockPlayerDirect) {
        CDrivingAI::SetCruiseSpeed(vehicle.drivingAI, CDrivingAI::PoliceCruiseSpeed(vehicle));
    }
}

void StopInPoliceOnFootZone(CVehicle& vehicle) {
    // Runs after the mission's rule and overrides it, so the car stays put while the player is in
    // such a zone.
    if (IsPursuer(vehicle) && WantedLevel() > 0 && CAttributeZones::IsPlayerInPoliceOnFootZone()) {
        CDrivingAI::MakeOccupantsLeave(vehicle);
        vehicle.drivingAI.cruiseSpeed = 0;
        vehicle.drivingAI.mission = eDrivingMission::None;
    }
}

void StampTimersWhenMoving(CVehicle& vehicle) {
    // Movement resets both clocks. They part when only one is restarted, as happens to
    // `stuckTimer` at a red light or without contact.
    if (vehicle.moveSpeed.LengthSquared2D() > kStillSpeedSquared) {
        vehicle.drivingAI.stuckTimer = CFrameTimer::gameTime;
        vehicle.drivingAI.moveTimer = CFrameTimer::gameTime;
    }
}

// Leaves out vehicles that mean to stand still and random cars that just cruise. Apart from
// mission cars, the careful styles are left out as well, since those drivers queue behind what is
// ahead.
bool MayBackOut(const CVehicle& vehicle) {
    const CDrivingAI& ai = vehicle.drivingAI;
    const bool missionCar = vehicle.creationType == eVehicleCreationType::Mission;
    return vehicle.status == EntityStatus::Physics && ai.tempAction == eTempAction::None &&
           !IsAnyOf(ai.mission, eDrivingMission::None, eDrivingMission::BlockPlayerWaiting,
                    eDrivingMission::StoppedCrewOut) &&
           ai.cruiseSpeed > 0 &&
           !(vehicle.creationType == eVehicleCreationType::Random && ai.mission == eDrivingMission::Cruise) &&
           (missionCar || !IsAnyOf(ai.style, eDrivingStyle::Careful, eDrivingStyle::CarefulIgnoresLights));
}

void BackOutWhenStuck(CVehicle& vehicle) {
    if (!MayBackOut(vehicle)) {
        return;
    }
    CDrivingAI& ai = vehicle.drivingAI;
    // Without a collision in the last 500 ms the clock restarts, so it measures time spent against
    // something rather than mere standing.
    if (CFrameTimer::gameTime - vehicle.lastCollisionTime > kBackOutAfterCollisionMs) {
        ai.stuckTimer = CFrameTimer::gameTime;
    }
    // A car held in contact since 10000 backs out in the first frame after 12000.
    if (vehicle.moveSpeed.LengthSquared2D() >= kStillSpeedSquared || Since(ai.stuckTimer) <= kBackOutStuckMs) {
        return;
    }
    const bool missionCar = vehicle.creationType == eVehicleCreationType::Mission;
    // `MayBackOut` has ruled out a car with no mission, so this picks cruising cars that are
    // neither random nor made for a mission.
    const bool shortBack = !missionCar && ai.mission <= eDrivingMission::Cruise;
    CDrivingAI::StartTempAction(ai, eTempAction::Reverse, shortBack ? kShortBackOutMs : kLongBackOutMs);
    // Gives the manoeuvre time to work, as a further one needs more than two seconds of being
    // stuck.
    ai.stuckTimer = CFrameTimer::gameTime;
    // The comparison follows the order of the styles: those below `Reckless` become `Avoiding`,
    // and the others keep theirs.
    if (vehicle.creationType == eVehicleCreationType::Random && ai.style < eDrivingStyle::Reckless) {
        ai.style = eDrivingStyle::Avoiding;
    }
    vehicle.UpdateRandomHorn();
}

void UnstickAfterLongWait(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Takes one cruising car in eight, by its seed, so that a jam does not back up all at once.
    if (vehicle.randomSeed % 8 != 0 || ai.mission != eDrivingMission::Cruise) {
        return;
    }
    const bool oldNow = Since(ai.moveTimer) > kUnstickAfterMs;
    // Together the two tests pick the single frame in which the age goes past 30 seconds. With the
    // timer at 1000, the previous frame at 30990 and this one at 31020, the ages are 29990 and
    // 30020. The signed cast turns a timer later than the previous frame into a small negative age
    // instead of a huge one.
    const bool oldBefore = static_cast<int32_t>(CFrameTimer::previousGameTime - ai.moveTimer) > kUnstickAfterMs;
    if (!oldNow || oldBefore || CTrafficLightControl::NextLinkBlocked(vehicle)) {
        return;
    }
    vehicle.status = EntityStatus::Physics;
    // Must come before the new action, because resetting also clears the temporary action.
    CDrivingAI::ResetTimers(vehicle);
    ai.style = eDrivingStyle::Avoiding;
    CDrivingAI::StartTempAction(ai, eTempAction::Reverse, kUnstickReverseMs);
}

void BlockBikerWithCar(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    if (IsPursuer(vehicle) && IsAnyOf(ai.mission, eDrivingMission::RamPlayerByRoad, eDrivingMission::RamPlayerDirect) &&
        playerVehicle != nullptr && playerVehicle->GetHandlingClass() == eHandlingClass::Bike) {
        // Applies from the direct phase too; if the player is close, the road rule returns the car
        // to direct blocking in the next frame.
        ai.mission = eDrivingMission::BlockPlayerByRoad;
    }
}

/// A chaser ahead of a player who drives its way lets him catch up.
bool ShouldLetPlayerCome(const CVehicle& vehicle) {
    const CDrivingAI& ai = vehicle.drivingAI;
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    // A manoeuvre already running is not cut short by this wait.
    if (ai.tempAction != eTempAction::None || !IsChaseMission(ai.mission) || playerVehicle == nullptr) {
        return false;
    }
    const float playerSpeed = SpeedOf(*playerVehicle);
    const CVector offset = vehicle.GetPosition() - playerVehicle->GetPosition();
    // The halved product means that the car must lie within 60 degrees of the player's line of
    // travel. With him doing 0.5 and the car 20 away, 20 * 0.5 * 0.5 = 5 must be less than the dot
    // product, which is 10 straight ahead.
    return SpeedOf(vehicle) < playerSpeed && playerSpeed > kLetPlayerPassSpeed &&
           DotProduct2D(vehicle.GetForward(), playerVehicle->GetForward()) > 0.0f &&
           offset.Length2D() * 0.5f * playerSpeed < DotProduct2D(playerVehicle->moveSpeed, offset) &&
           offset.Length() > kLetPlayerPassDistance;
}

void WaitWhenUpsideDownOrAhead(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Up has turned about 134 degrees from the vertical here. The wait is renewed while the car
    // lies like that, whatever else it was doing.
    if (vehicle.GetUp().z < kUpsideDown) {
        CDrivingAI::StartTempAction(ai, eTempAction::Wait, kUpsideDownWaitMs);
    } else if (ShouldLetPlayerCome(vehicle)) {
        CDrivingAI::StartTempAction(ai, eTempAction::Wait, kLetPlayerPassMs);
    }
}

void HoldForAttackingDriver(CVehicle& vehicle) {
    const CPed* driver = vehicle.driver.Get();
    if (driver == nullptr || driver->objective.current != ePedObjective::AttackPedAnyMeans ||
        Distance(vehicle.GetPosition(), GetCurrentPlayerPosition()) >= kAttackerRange) {
        return;
    }
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    // Holds the car still when the player is on foot, or when the car is touching his; otherwise
    // the driver goes on driving.
    if (playerVehicle == nullptr || vehicle.IsInTouchedList(playerVehicle)) {
        CDrivingAI::StartTempAction(vehicle.drivingAI, eTempAction::Wait, kAttackerWaitMs);
    }
}

void HootWithSiren(CVehicle& vehicle) {
    // Gives a chance of one in 256 per frame, and mixing in the seed keeps the cars apart.
    if (vehicle.sirenOn && ((static_cast<uint32_t>(Random_Next()) ^ vehicle.randomSeed) % 256) == kHornTrigger) {
        vehicle.hornState = kSirenHornFrames;
    }
}

void EaseSpeedMultiplier(CDrivingAI& ai) {
    // Only cruising cars speed up by road class; a car given another mission eases back to 1.
    float target = 1.0f;
    if (ai.mission == eDrivingMission::Cruise && ai.speedClass == 1) {
        target = 1.5f;
    } else if (ai.mission == eDrivingMission::Cruise && ai.speedClass == 2) {
        target = 2.0f;
    }
    const float step = kMultiplierRate * CFrameTimer::timeStep;
    // Moves by at most one step and lands on the target without passing it: at a time step of 1,
    // going from 1 to 2 takes about 100 steps.
    ai.speedMultiplier = std::clamp(target, ai.speedMultiplier - step, ai.speedMultiplier + step);
}

bool IsLandClass(eHandlingClass handlingClass) {
    return IsAnyOf(handlingClass, eHandlingClass::Car, eHandlingClass::Bike);
}

/// Police boats do not chase a player on land, nor police cars one on the water.
void WaitForWrongTerrain(CVehicle& vehicle) {
    if (!IsPursuer(vehicle) || WantedLevel() <= 0) {
        return;
    }
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    const eHandlingClass own = vehicle.GetHandlingClass();
    // A player on foot counts as being on land, so boats wait for him while cars do not.
    const bool boatAfterLand =
        own == eHandlingClass::Boat && (playerVehicle == nullptr || IsLandClass(playerVehicle->GetHandlingClass()));
    const bool landAfterBoat =
        IsLandClass(own) && playerVehicle != nullptr && playerVehicle->GetHandlingClass() == eHandlingClass::Boat;
    if (boatAfterLand || landAfterBoat) {
        CDrivingAI::StartTempAction(vehicle.drivingAI, eTempAction::Wait, kWrongVehicleWaitMs);
    }
}

} // namespace

namespace driving {

/// A police car that has reached a halted player: the crew gets out.
void StopForGood(CVehicle& vehicle, bool sirenByLevel) {
    // With the cruise speed at zero and no mission, nothing makes the car drive off until a rule
    // gives it new orders.
    CDrivingAI::MakeOccupantsLeave(vehicle);
    vehicle.drivingAI.cruiseSpeed = 0;
    vehicle.drivingAI.mission = eDrivingMission::None;
    // At wanted level 2 and above the siren is left as it was.
    if (sirenByLevel && WantedLevel() < 2) {
        vehicle.sirenOn = false;
    }
}

bool PlayerVehicleHalted(float speedLimit, uint16_t blockedCounter) {
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    // Halted means on foot, overturned, or both slow now and slow long enough for the counter to
    // reach its limit. A brief stop is therefore not enough.
    return !(playerVehicle != nullptr && !playerVehicle->IsOverturned() &&
             (SpeedOf(*playerVehicle) >= speedLimit || blockedCounter < kBlockedCounterLimit));
}

void CountTimeBlocked(CVehicle& vehicle, float speedLimit) {
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    if (playerVehicle == nullptr || SpeedOf(*playerVehicle) >= speedLimit) {
        // One frame at or above the limit, or without a vehicle, starts the count again.
        vehicle.timeBlockedByPlayer = 0;
    } else {
        vehicle.timeBlockedByPlayer =
            SaturatingCast<uint16_t>(vehicle.timeBlockedByPlayer + kBlockedCounterRate * CFrameTimer::timeStep);
    }
}

} // namespace driving

// Replaces an action already running, its end time included; repeated calls therefore prolong the
// action.
void CDrivingAI::StartTempAction(CDrivingAI& ai, eTempAction action, uint32_t durationMs) {
    ai.tempAction = action;
    ai.tempActionEndTime = CFrameTimer::gameTime + durationMs;
}

void CDrivingAI::SetCruiseSpeed(CDrivingAI& ai, int speed) {
    // Clamped before the narrowing, as the field cannot hold more than 127: 200 becomes 127 and -5
    // becomes 0.
    ai.cruiseSpeed = static_cast<int8_t>(std::clamp(speed, 0, 127));
}

void CDrivingAI::Update(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Goes first, so that the mission's rule can still lower the speed or set it to zero.
    TakePoliceChaseSpeed(vehicle);
    // Orders are wiped in each frame, so a wreck cannot keep a mission given to it meanwhile.
    // Vehicles with other statuses than those tested here skip the mission's rule but still pass
    // through the corrections below.
    if (IsAnyOf(vehicle.status, EntityStatus::Abandoned, EntityStatus::Wrecked)) {
        ai.mission = eDrivingMission::None;
        ai.cruiseSpeed = 0;
    } else if (IsAnyOf(vehicle.status, EntityStatus::Simple, EntityStatus::Physics)) {
        if (vehicle.status == EntityStatus::Simple) {
            // Done before the mission's rule, so that the rule already sees the new status.
            LeaveCurveWithoutGround(vehicle);
        }
        RunMission(vehicle);
    }
    StopInPoliceOnFootZone(vehicle);
    // Must precede the two stuck rules below, which read these timers.
    StampTimersWhenMoving(vehicle);
    BackOutWhenStuck(vehicle);
    UnstickAfterLongWait(vehicle);
    BlockBikerWithCar(vehicle);
    // From here on a wait may replace a reverse that was started above, as with a car lying on its
    // roof.
    WaitWhenUpsideDownOrAhead(vehicle);
    HoldForAttackingDriver(vehicle);
    HootWithSiren(vehicle);
    EaseSpeedMultiplier(ai);
    // Comes last, so its wait prevails over the temporary actions set earlier in the frame.
    WaitForWrongTerrain(vehicle);
}
