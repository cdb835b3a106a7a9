// Groups: members copy their leader's orders, board and leave vehicles with it, join its fights and keep up.
// Also the places of a formation, and the unseen hops that bring a ped closer to whoever it follows.

#include <algorithm>
#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

using enum ePedObjective;

namespace {

constexpr float kLeaderReach = 30.0f;
constexpr uint32_t kLeaveWithLeaderDelayMs = 250;
constexpr uint32_t kBoardWithLeaderDelayMs = 150;
constexpr float kBoardNowRange = 10.0f;
constexpr uint32_t kJoinFightMs = 8000;
constexpr uint32_t kJoinFightLookMs = 500;
constexpr float kFormationBase = 1.75f;
constexpr float kFormationSpread = 0.4375f;
// Together with the limit of ten hops this moves a ped at most 20 units in one go.
constexpr float kHopLength = 2.0f;
constexpr int kMaxHops = 10;
constexpr float kHopHeightGap = 3.0f;
constexpr float kHopClearance = 0.6f;
constexpr uint32_t kHopPauseMs = 3000;

// Both the leader's own vehicle and the one named in the order are compared, as either may hold
// the vehicle being entered.
bool IsLeaderEntering(const CPed& leader, const CVehicle* vehicle) {
    return IsAnyOf(leader.objective.current, EnterAsPassenger, EnterAsDriver) &&
           (leader.vehicle.Get() == vehicle || leader.objective.vehicle.Get() == vehicle);
}

/// Whether the group step is over after the reach test.
bool KeepInReach(CPed& ped, const CPed& leader) {
    // The first call that finds the leader too far away only raises the flag and lets the step go
    // on; the next one that still does so drops the order. Coming back within 30 units clears the
    // flag. A riding leader is measured at the vehicle.
    const CVehicle* carrying = leader.OccupiedVehicle();
    const CVector place = carrying != nullptr ? carrying->GetPosition() : leader.GetPosition();
    if (Distance(place, ped.GetPosition()) <= kLeaderReach) {
        ped.pedFlags.Clear(PedFlag::FarFromLeader);
        return false;
    }
    if (!ped.pedFlags.Test(PedFlag::FarFromLeader)) {
        ped.pedFlags.Set(PedFlag::FarFromLeader);
        return false;
    }
    // A ped that is not alive and active keeps its order, but its group step ends all the same.
    if (ped.IsAliveAndActive()) {
        ped.SetObjective(None);
        ped.GoIdle();
        ped.SetGait(ePedGait::Still);
    }
    return true;
}

void FollowOutOfVehicle(CPed& ped, const CPed& leader) {
    CVehicle* seat = ped.OccupiedVehicle();
    // A leader still in the GetOut state counts as on foot, so members start to leave while he is
    // climbing out.
    const bool leaderOnFoot = !leader.inVehicle || leader.state == ePedState::GetOut;
    // Nothing is ordered if the ped is already leaving, or if the leader is on his way back into
    // this very vehicle; otherwise the member would get out just as he gets in.
    if (seat != nullptr && leaderOnFoot && !IsAnyOf(ped.objective.current, StayInVehicleThenLeave, LeaveVehicle) &&
        !IsLeaderEntering(leader, seat)) {
        ped.objective.delayEnd = CFrameTimer::gameTime + kLeaveWithLeaderDelayMs;
        ped.SetObjectiveWithTarget(LeaveVehicle, seat);
    }
}

void LeaveDeadLeader(CPed& ped) {
    ped.AssignLeader(nullptr);
    if (ped.objective.vehicle) {
        ped.objective.vehicle->vehicleFlags.Clear(VehicleFlag::PlayerAboutToDrive);
    }
    // The flight order is withheld from a ped that is dying, is attached to something, or has
    // FleeFromSpot as its previous order.
    if (!ped.IsDyingOrDead() && !ped.attachment.entity && ped.objective.previous != FleeFromSpot) {
        ped.SetObjective(FleeFromSpot);
    }
}

/// Whether the group step is over.
bool FollowOnFoot(CPed& ped, const CPed& leader) {
    // A leader about to drive is exempt, so members may stay seated or go on boarding. For any
    // other order those inside are told to get out, which ends the step, while those still
    // boarding break off and carry on with the rest of the step.
    if (leader.objective.current != EnterAsDriver) {
        if (ped.inVehicle) {
            if (!IsAnyOf(ped.objective.current, StayInVehicleThenLeave, LeaveVehicle)) {
                ped.SetObjectiveWithTarget(LeaveVehicle, ped.vehicle);
            }
            return true;
        }
        if (ped.objective.current == EnterAsPassenger) {
            ped.RevertObjective();
            ped.RevertState();
        }
    }
    if (ped.createdBy == ePedCreationType::Random && ped.pedType == ePedType::Prostitute) {
        ped.AssignLeader(nullptr);
        return true;
    }
    return false;
}

void BoardLeadersVehicle(CPed& ped, CVehicle& vehicle) {
    // A full vehicle gives no order at all; the test is simply repeated on later steps, so a seat
    // that comes free is still taken.
    if (!IsAnyOf(ped.objective.current, EnterAsPassenger, EnterAsDriver) &&
        vehicle.numPassengers < vehicle.maxPassengers) {
        ped.SetObjectiveWithTarget(EnterAsPassenger, &vehicle);
    }
}

void CopyTimer(CPed& ped, const CPed& leader) {
    // While this time lies ahead, UpdateLeaderFollow returns at once, so the member keeps the
    // copied order as long as the leader's timer runs.
    ped.objective.endTime = leader.objective.endTime;
}

void CopyLeaderObjective(CPed& ped, CPed& leader) {
    const ePedObjective order = leader.objective.current;
    // Only the kind of order is compared. A member already under the same kind keeps its own
    // target and timer.
    if (ped.objective.current == order) {
        return;
    }
    switch (order) {
    case StandStill:
    case FleeFromSpot:
    case StayInVehicle:
    case FollowScriptRoute:
        ped.SetObjective(order);
        CopyTimer(ped, leader);
        break;
    case GuardSpot:
        ped.SetObjectiveWithPoint(GuardSpot, leader.objective.guardSpot);
        CopyTimer(ped, leader);
        break;
    case AttackPedOnFoot:
    case AttackPedAnyMeans:
    case GoToPed:
    case WalkToPed:
    case GoToPedAndTalk:
        // A target that no longer exists leaves the member with the order it had.
        if (leader.objective.ped) {
            ped.SetObjectiveWithTarget(order, leader.objective.ped);
            CopyTimer(ped, leader);
        }
        break;
    case EnterAsPassenger:
    case EnterAsDriver:
        // Members always board as passengers, even when the leader is going to drive, and with a
        // delay of 150 ms.
        if (CVehicle* target = leader.objective.vehicle) {
            ped.objective.delayEnd = CFrameTimer::gameTime + kBoardWithLeaderDelayMs;
            ped.SetObjectiveWithTarget(EnterAsPassenger, target);
            // If the leader is already at the door and the vehicle is within 10 units, the member
            // goes for it in this same step. A walked route is left first, because the state that
            // marks it is overwritten right after.
            if (Distance(target->GetPosition(), ped.GetPosition()) <= kBoardNowRange &&
                IsAnyOf(leader.state, ePedState::OpenDoor, ePedState::GetIn)) {
                ped.objective.vehicle = target;
                if (ped.state == ePedState::FollowRoute) {
                    ped.LeaveRoute();
                }
                ped.state = ePedState::GoToVehicle;
            }
        }
        break;
    case FightPed:
        break;
    case WaitOnFoot:
        // This order dissolves the tie: the member loses its leader and its order together.
        ped.AssignLeader(nullptr);
        ped.SetObjective(None);
        break;
    default:
        ped.SetObjectiveWithTarget(GoToPed, &leader);
        // Zero keeps the timer test at the top of UpdateLeaderFollow from holding, so the group
        // step runs again next time and can react to a new order.
        ped.objective.endTime = 0;
        break;
    }
}

void JoinLeadersFight(CPed& ped, const CPed& leader) {
    CEntity* target = leader.look.entity;
    CPed* victim = target != nullptr ? target->AsPed() : nullptr;
    // The victim is whatever ped the leader looks at, which may be the member itself; that case is
    // ruled out here. A member already attacking on foot is not switched to another victim.
    if (victim != nullptr && victim != &ped && ped.objective.current != AttackPedOnFoot) {
        ped.SetObjectiveWithTarget(AttackPedOnFoot, victim);
        ped.StartObjectiveTimer(kJoinFightMs);
        ped.SetLookAtEntity(victim, true);
        ped.HoldLook(kJoinFightLookMs);
    }
}

void GuardThePlayer(CPed& ped) {
    ped.ScanForThreats();
    CPed* threat = ped.threat.ped;
    if (threat == nullptr) {
        return;
    }
    ped.look.entity = threat;
    ped.TurnTowardsLookTarget();
    // The ped turns to the threat in any case, but attacks only when its next attack time has
    // passed and it holds something other than a melee weapon.
    if (ped.attack.nextAttackTime < CFrameTimer::gameTime && !ped.CurrentWeapon().IsMelee()) {
        ped.SetTargetEntity(threat);
        ped.StartAttack(threat);
    }
}

void FollowIdleLeader(CPed& ped, CPed& leader) {
    if (leader.state == ePedState::Attack && !ped.pedFlags.Test(PedFlag::DoesNotJoinFights)) {
        JoinLeadersFight(ped, leader);
        return;
    }
    if (ped.IsAliveAndActive() && ped.state != ePedState::Attack) {
        // Two peds chatting without orders are left at it; otherwise GoToPed would pull the member
        // out of the talk on every step.
        const bool bothChatting = ped.state == ePedState::Chat && leader.state == ePedState::Chat &&
                                  ped.objective.current == None && leader.objective.current == None;
        if (bothChatting) {
            ped.SetObjective(None);
        } else {
            ped.SetObjectiveWithTarget(GoToPed, &leader);
            ped.objective.endTime = 0;
        }
    }
    // Tested after the order above, and separately from it: a member that is still Idle beside a
    // player also looks for threats in the same step.
    if (ped.state == ePedState::Idle && leader.IsPlayer() && !ped.pedFlags.Test(PedFlag::DoesNotJoinFights)) {
        GuardThePlayer(ped);
    }
}

// Offsets are in the leader's own axes, x to his right and y ahead; GetFormationPosition turns
// them into the world. Diagonal places lie farther out: d of 1.75 puts them about 2.47 away. An
// unlisted slot yields the leader's own position.
CVector FormationOffset(FormationSlot slot, float d) {
    switch (slot) {
    case FormationSlot::Behind:
        return {0.0f, -d, 0.0f};
    case FormationSlot::BehindLeft:
        return {-d, -d, 0.0f};
    case FormationSlot::BehindRight:
        return {d, -d, 0.0f};
    case FormationSlot::AheadLeft:
        return {-d, d, 0.0f};
    case FormationSlot::AheadRight:
        return {d, d, 0.0f};
    case FormationSlot::Left:
        return {-d, 0.0f, 0.0f};
    case FormationSlot::Right:
        return {d, 0.0f, 0.0f};
    case FormationSlot::Ahead:
        return {0.0f, d, 0.0f};
    default:
        return {};
    }
}

/// Which height a hop point's ground may also be near, besides the target's.
enum class HopHeightRule : uint8_t {
    PreviousPoint = 0, ///< The ground found at the hop before.
    Unsnapped = 1,     ///< The point itself, on the straight line.
};

/// Hops the ped, unseen, along the line to the target; true when it moved.
bool HopTowards(CPed& ped, const CEntity& target, HopHeightRule rule) {
    const CVector targetPosition = target.GetPosition();
    const CVector start = ped.GetPosition();
    const float distance = Distance(start, targetPosition);
    // Rounding down keeps the last point from passing the target: a distance of 7 gives three
    // hops, to 2, 4 and 6. Below 2 units there is nothing to do, and 50 units are cut to ten hops.
    const int hops = std::min(kMaxHops, static_cast<int>(std::floor(distance / kHopLength)));
    if (hops <= 0) {
        return false;
    }
    const CVector step = (targetPosition - start).Normalised() * kHopLength;
    bool moved = false;
    float previousHeight = start.z;
    for (int hop = 1; hop <= hops; ++hop) {
        // Points are counted from the start and not from where the ped now stands, so a refused
        // point does not shift the later ones.
        const CVector unsnapped = start + step * static_cast<float>(hop);
        CVector point = unsnapped;
        CPed::SnapToGround(point);
        // This has to be read before previousHeight is overwritten below. A refused point also
        // updates that height, so under PreviousPoint a long slope can be followed past a blocked
        // spot, as long as the ground changes by at most 3 per hop.
        const float otherHeight = rule == HopHeightRule::Unsnapped ? unsnapped.z : previousHeight;
        const bool level =
            std::fabs(point.z - targetPosition.z) <= kHopHeightGap || std::fabs(point.z - otherHeight) <= kHopHeightGap;
        previousHeight = point.z;
        // A point is refused if its height fits neither reference, if the camera could see it, if
        // something stands between it and the target, or if the ped would touch something there.
        // Refusal only skips the point; later ones are still tried.
        if (!level || gCamera.SphereInView(point, kHopClearance) ||
            !CWorldGrid::TestLineOfSight(point, targetPosition,
                                         {.buildings = true, .vehicles = true, .objects = true}) ||
            CWorldGrid::FindEntityTouchingSphere(point, kHopClearance, &ped,
                                                 {.buildings = true, .vehicles = true, .objects = true}) != nullptr) {
            continue;
        }
        // Every accepted point moves the ped at once, so it ends on the last one that passed.
        ped.Teleport(point);
        moved = true;
    }
    return moved;
}

} // namespace

void CPed::UpdateLeaderFollow() {
    CPed* boss = leader;
    // A running timer on the ped's own order outranks the leader. The order of the tests below
    // matters too: reach, then fitness to act, then the leader's death, then boarding or leaving,
    // and only then his orders.
    if (boss == nullptr || objective.endTime >= CFrameTimer::gameTime) {
        return;
    }
    if (KeepInReach(*this, *boss)) {
        return;
    }
    if (!IsAliveAndActive()) {
        if (inVehicle) {
            FollowOutOfVehicle(*this, *boss);
        }
        return;
    }
    if (waitKind == ePedTimedWait::Beckon) {
        CatchUpWithLeader();
    }
    if (boss->state == ePedState::Dead) {
        LeaveDeadLeader(*this);
        return;
    }
    // A false result lets the step go on, so a member that has just broken off boarding still gets
    // a new order from the leader below.
    if (!boss->inVehicle && FollowOnFoot(*this, *boss)) {
        return;
    }
    // The leader's state is tested, not just inVehicle, so members do not board on this path until
    // he is fully seated.
    if (boss->state == ePedState::InVehicle && !inVehicle) {
        if (CVehicle* ride = boss->vehicle) {
            BoardLeadersVehicle(*this, *ride);
        }
        return;
    }
    // A player standing still is handled as if he had no order; his followers come to him instead
    // of copying StandStill where they are.
    const bool playerStanding = boss->IsPlayer() && boss->objective.current == StandStill;
    if (boss->objective.current != None && !playerStanding) {
        CopyLeaderObjective(*this, *boss);
    } else {
        FollowIdleLeader(*this, *boss);
    }
}

bool CPed::CatchUpWithLeader() {
    const CPed* boss = leader;
    if (boss == nullptr || IsOnScreen() || objective.delayEnd >= CFrameTimer::gameTime) {
        return false;
    }
    const bool moved = HopTowards(*this, *boss, HopHeightRule::Unsnapped);
    // The 3000 ms pause begins even if no hop succeeded, which limits how often the costly search
    // runs. It shares delayEnd with the delays for boarding and leaving, so those hold back a hop
    // as well.
    objective.delayEnd = CFrameTimer::gameTime + kHopPauseMs;
    return moved;
}

bool CPed::WarpTowardsTarget(const CEntity* target) {
    if (target == nullptr || IsOnScreen() || objective.delayEnd >= CFrameTimer::gameTime) {
        return false;
    }
    const bool moved = HopTowards(*this, *target, HopHeightRule::PreviousPoint);
    objective.delayEnd = CFrameTimer::gameTime + kHopPauseMs;
    return moved;
}

CVector CPed::GetFormationPosition() {
    CPed* boss = objective.ped;
    if (boss != nullptr && boss->state == ePedState::Dead) {
        // The ped takes over whoever the dead one was following and stores it. One link is passed
        // per call, so a chain of dead leaders is worked off over several calls.
        boss = boss->objective.ped;
        objective.ped = boss;
    }
    if (boss == nullptr) {
        return GetPosition();
    }
    // One of two distances, drawn afresh each time.
    const float d = kFormationBase + kFormationSpread * static_cast<float>(Random_Scaled(2));
    // With the two random outcomes, d is 1.75 or 2.1875, so a place wavers slightly from call to
    // call.
    return boss->GetPosition() + boss->matrix.RotateVector(FormationOffset(objective.formationSlot, d));
}
