// Giving a pedestrian its standing order, and taking it back.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "peds/Ped.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

using enum ePedObjective;

namespace {

// Gives a ped its standing order, replaces it and takes it back. The setters refuse orders the ped
// cannot take or already has, clear what the old order left behind, and let Install decide whether
// the new one becomes current at once. Memory is one order deep: objective.previous holds either
// the order to return to or one that waits behind an entry objective. RevertObjective moves it
// back into objective.current. The target, point and timer live beside the two orders and are
// shared by them, so a setter that stores a new value overwrites what the remembered order used.
constexpr float kArrivalRadius = 0.5f;
constexpr float kGuardRadius = 5.0f;
constexpr uint32_t kBusExitGapMs = 1200;
constexpr uint32_t kSolicitMs = 10'000;
constexpr uint32_t kScriptedBoardingMs = 14'000;

/// These are seen through to their end; a new order waits behind them.
bool IsEntryObjective(ePedObjective kind) {
    // JoinGroup is listed although it lasts no longer than the call that gives it: StoreTarget
    // assigns the leader and reverts at once.
    return IsAnyOf(kind, LeaveVehicle, EnterAsPassenger, EnterAsDriver, JoinGroup, FallOutOfVehicle);
}

bool IsAttractorObjective(ePedObjective kind) {
    // WaitInShelter, WaitForBus and WaitAtIceCreamVan are not in this set. They therefore get no
    // destination from HeadFor and are remembered when another order replaces them.
    return IsAnyOf(kind, UseSeat, UseCashMachine, GoToBusStop, BuyPizza, GoToShelter, GoToIceCreamVan);
}

bool IsPointObjective(ePedObjective kind) {
    return IsAnyOf(kind, GoToPointAnyMeans, WalkToPoint, RunToPoint, SprintToPoint);
}

/// These are forgotten when another order replaces them.
bool IsTransient(ePedObjective kind) {
    // The range depends on the enum's numbering and runs from 8 to 18: attacks, flights, walks to
    // a ped, following, leaving and entering. GoToPointAnyMeans lies outside it, so that order is
    // remembered while WalkToPoint is not.
    return (kind >= AttackPedOnFoot && kind <= EnterAsDriver) || IsAttractorObjective(kind) ||
           IsAnyOf(kind, FleeFromSpot, WalkToPoint, RunToPoint, SprintToPoint);
}

// Getting in keeps three transient orders that go on from a vehicle or after it, such as
// AttackPedAnyMeans. Getting out, falling out and joining a group keep whatever was current, and
// other orders keep just the lasting ones.
bool IsRememberedFor(ePedObjective current, ePedObjective next) {
    if (IsAnyOf(next, EnterAsPassenger, EnterAsDriver)) {
        return !IsTransient(current) || IsAnyOf(current, AttackPedAnyMeans, FollowInFormation, LeaveVehicle);
    }
    return IsEntryObjective(next) || !IsTransient(current);
}

/// Only an order with a target can be an entry objective itself.
void Install(PedObjectiveState& objective, ePedObjective next, bool withTarget = false) {
    if (IsEntryObjective(objective.current) && !(withTarget && IsEntryObjective(next))) {
        // The running entry goes on, and the new order takes the place of whatever waited there.
        // StandStill, then LeaveVehicle, then GuardSpot ends with the ped getting out and
        // guarding, and StandStill is lost.
        objective.previous = next;
        return;
    }
    // A forgotten order leaves objective.previous as it was. A ped that goes from GuardSpot to
    // AttackPedOnFoot to FleePed still has GuardSpot to return to.
    if (next != objective.current &&
        (withTarget ? IsRememberedFor(objective.current, next) : !IsTransient(objective.current))) {
        objective.previous = objective.current;
    }
    objective.current = next;
}

// A kind that already waits in objective.previous is refused whatever its new target or point.
// None is exempt, since an empty objective.previous would otherwise block it.
bool Accepts(const CPed& ped, ePedObjective next) {
    return !ped.IsDyingOrDead() && (next == None || next != ped.objective.previous);
}

// Must run while objective.vehicle still names the old target, or the flag would stay set on a
// vehicle that the order no longer refers to.
void ReleaseTargetVehicle(CPed& ped) {
    if (ped.objective.vehicle) {
        ped.objective.vehicle->vehicleFlags.Clear(VehicleFlag::PlayerAboutToDrive);
    }
}

// Has to come before the new target and timer are stored. Otherwise the old order's expiry or done
// flag would end the new one on its first frame. The delay is not reset, so one set beforehand
// still holds.
void StartAfresh(CPed& ped) {
    ped.ClearFightAndAim();
    ped.objective.endTime = 0;
    ped.pedFlags.Clear(PedFlag::ObjectiveDone);
}

// Handlers may give the same order frame after frame, and a repeat must not restart its timer or
// stop a fight. Each group compares the field that StoreTarget fills for it. Kinds that are not
// listed, such as LookAtPed and FleePed, never count as repeats.
bool IsRepeat(const CPed& ped, ePedObjective next, const CEntity* target) {
    if (next != ped.objective.current) {
        return false;
    }
    if (IsAnyOf(next, AttackPedOnFoot, AttackPedAnyMeans, GoToPointAnyMeans, FightPed, AimAtPed, EscapeBoarder,
                FacePed) ||
        (next >= GoToPed && next <= FollowInFormation)) {
        return target == ped.objective.ped.Get();
    }
    if (IsAnyOf(next, EnterAsPassenger, EnterAsDriver, DestroyVehicle, SolicitAtVehicle, TalkToDriver)) {
        return target == ped.objective.vehicle.Get() ||
               (next == TalkToDriver && ped.pedFlags.Test(PedFlag::ServedAtVehicle));
    }
    // The ways out ignore the target: being told again to leave changes nothing.
    return next == JoinGroup ? target == ped.leader.Get()
                             : IsAnyOf(next, LeaveVehicle, FallOutOfVehicle, LeaveVehicleAndFlee);
}

void AimAtExit(CPed& ped, CVehicle* vehicle) {
    ped.objective.vehicle = vehicle;
    if (vehicle == nullptr || !vehicle->vehicleFlags.Test(VehicleFlag::Bus) || ped.objective.delayEnd != 0) {
        return;
    }
    // Passengers of a bus leave one after another. Seat 0 gets no extra wait and seat 3 gets 3600
    // ms, and RunLeave holds each ped until its time has passed. A negative seat sets no delay.
    if (const int seat = vehicle->SeatOf(&ped); seat >= 0) {
        ped.objective.delayEnd = CFrameTimer::gameTime + kBusExitGapMs * seat;
    }
}

void AimAtVehicle(CPed& ped, ePedObjective next, CVehicle* vehicle) {
    if (IsAnyOf(next, EnterAsPassenger, EnterAsDriver)) {
        // A ped that stands still would not set off for the vehicle.
        if (ped.gait == ePedGait::Still) {
            ped.SetGait(ePedGait::Run);
        }
        // Anyone but the player must already stand on the boat. The order is installed by now, so
        // refusing it means reverting it.
        if (vehicle != nullptr && vehicle->IsBoat() && !ped.IsPlayer() && ped.ground.entity.Get() != vehicle) {
            ped.RevertObjective();
            return;
        }
    }
    ped.objective.vehicle = vehicle;
    ped.seek.entity = vehicle;
    ped.seek.point = {};
    const bool inScene =
        (vehicle != nullptr && vehicle->status == EntityStatus::PlayerDisabled) || !CPad::Player().ControlsEnabled();
    if (next == SolicitAtVehicle) {
        // RunSolicit gives up when this runs out.
        ped.objective.endTime = CFrameTimer::gameTime + kSolicitMs;
    } else if (ped.objective.current == EnterAsPassenger && !ped.IsNotMissionPed() && inScene) {
        ped.objective.endTime = CFrameTimer::gameTime + kScriptedBoardingMs;
    }
}

// Runs after Install and stores the target even when the order itself has to wait behind an entry.
// Kinds that match no branch store nothing.
void StoreTarget(CPed& ped, ePedObjective next, CEntity* target) {
    CPed* other = target != nullptr ? target->AsPed() : nullptr;
    CVehicle* vehicle = target != nullptr ? target->AsVehicle() : nullptr;
    if (next == LookAtPed) {
        ped.objective.ped = other;
        ped.GoIdle();
        ped.StartLookingAt(other);
    } else if (IsAnyOf(next, AttackPedOnFoot, AttackPedAnyMeans, PickFight, EscapeBoarder)) {
        // A path left over from an earlier walk would otherwise still count for the attack.
        ped.wander.nextNode = nullptr;
        ped.pedFlags.Clear(PedFlag::UsesPathNodes);
        ped.objective.ped = other;
        ped.look.entity = target;
        ped.seek.point = {};
    } else if ((next >= FleePedBriefly && next <= GoToPedAndTalk) || next == FightPed) {
        ped.objective.ped = other;
        ped.seek.point = {};
    } else if (next == FollowInFormation) {
        ped.objective.ped = other;
        ped.objective.formationSlot = FormationSlot::Behind;
    } else if (IsAnyOf(next, AimAtPed, FacePed)) {
        ped.objective.ped = other;
    } else if (IsAnyOf(next, LeaveVehicle, FallOutOfVehicle, LeaveVehicleAndFlee)) {
        AimAtExit(ped, vehicle);
    } else if (IsAnyOf(next, EnterAsPassenger, EnterAsDriver, DestroyVehicle, SolicitAtVehicle, TalkToDriver)) {
        AimAtVehicle(ped, next, vehicle);
    } else if (next == AttackWeaponTarget) {
        ped.SetTargetEntity(target);
    } else if (next == JoinGroup) {
        ped.AssignLeader(other);
        // The leader is kept in ped.leader, so nothing is lost when the order ends here.
        ped.RevertObjective();
    }
}

// A burning ped takes no such order at all. One attached to an entity takes just the four attacks
// named here.
bool TakesTargetedOrder(const CPed& ped, ePedObjective next) {
    const bool isAttack = IsAnyOf(next, AttackPedOnFoot, AttackPedAnyMeans, AttackWeaponTarget, DestroyVehicle);
    return Accepts(ped, next) && ped.state != ePedState::OnFire && (!ped.attachment.entity || isAttack);
}

// The point is stored twice: objective.point is what later calls compare to spot a repeat, and
// seek.point belongs to the movement.
void SetDestination(CPed& ped, const CVector& point, float radius) {
    ped.objective.point = point;
    ped.objective.radius = radius;
    ped.seek.point = point;
}

/// False when it is there already.
bool HeadFor(CPed& ped, ePedObjective next, const CVector& point) {
    const bool runs = IsAnyOf(next, RunToPoint, SprintToPoint);
    ped.pedFlags.Set(PedFlag::Hurrying, runs || IsAnyOf(next, GoToShelter, GoToIceCreamVan));
    ped.pedFlags.Set(PedFlag::UsesPathNodes, runs);
    SetDestination(ped, point, kArrivalRadius);
    if (!runs) {
        ped.wander.nextNode = nullptr;
    }
    bool facesRightWay = true;
    if (IsAttractorObjective(next) && ped.attractor != nullptr) {
        ped.objective.radius = ped.attractor->tuning.arrivalRadius;
        ped.objective.headingTolerance = ped.attractor->tuning.headingTolerance;
        facesRightWay =
            std::abs(WrapRadiansClamped(ped.heading - ped.objective.heading)) < ped.objective.headingTolerance;
    }
    // An attractor wants both the place and the heading, other points just the place. Height is
    // ignored. With the radius of 0.5, a ped 0.3 away has arrived and one exactly 0.5 away has
    // not.
    return !facesRightWay || Distance2D(point, ped.GetPosition()) >= ped.objective.radius;
}

} // namespace

// A running timer is not extended. At a gameTime of 10000, asking for 5000 leaves an endTime of
// 12000 alone but turns one of 9000 into 15000. A duration of 0 removes the limit.
void CPed::StartObjectiveTimer(uint32_t durationMs) {
    if (durationMs == 0) {
        objective.endTime = 0;
    } else if (objective.endTime < CFrameTimer::gameTime) {
        objective.endTime = CFrameTimer::gameTime + durationMs;
    }
}

void CPed::SetObjective(ePedObjective next) {
    ReleaseTargetVehicle(*this);
    if (!Accepts(*this, next) || attachment.entity) {
        return;
    }
    if (next == None) {
        // A ped in the middle of getting in or out keeps its order for now, and the flag records
        // that it is to be cleared once the ped is active again.
        if (IsEntryObjective(objective.current) && objective.current != JoinGroup && !IsAliveAndActive() &&
            !IsPlayer()) {
            pedFlags.Set(PedFlag::ClearVehicleObjectiveWhenActive);
        } else {
            objective.current = None;
            objective.previous = None;
        }
        return;
    }
    // Comes before the test for a repeat, so giving the current order again removes its time
    // limit.
    objective.endTime = 0;
    if (next == objective.current) {
        return;
    }
    Install(objective, next);
    pedFlags.Clear(PedFlag::ObjectiveDone);
    if (next == WaitOnFoot) {
        waitEnd = 0;
        GoIdle();
        SetGait(ePedGait::Still);
    }
}

void CPed::SetObjectiveWithTarget(ePedObjective next, CEntity* target) {
    // The ped cannot be its own target, and leaving or falling out needs a ped that sits in a
    // vehicle.
    if (!TakesTargetedOrder(*this, next) || target == this || IsRepeat(*this, next, target) ||
        (IsAnyOf(next, LeaveVehicle, FallOutOfVehicle) && !inVehicle)) {
        return;
    }
    // When the new order aims at the same vehicle, its PlayerAboutToDrive flag is kept.
    if (objective.vehicle.Get() != target) {
        ReleaseTargetVehicle(*this);
    }
    StartAfresh(*this);
    Install(objective, next, true);
    // Must come last: for JoinGroup, and for a boat out of reach, StoreTarget reverts the order
    // that Install has just put in place.
    StoreTarget(*this, next, target);
}

void CPed::SetObjectiveWithDuration(ePedObjective next, uint32_t durationMs) {
    if (TakesTargetedOrder(*this, next)) {
        ReleaseTargetVehicle(*this);
        StartAfresh(*this);
        Install(objective, next, true);
        // StartAfresh has zeroed the timer, so the full duration applies here.
        StartObjectiveTimer(durationMs);
    }
}

void CPed::SetObjectiveWithPoint(ePedObjective next, const CVector& point) {
    // Points are compared exactly. Attractor kinds never count as the same here, so their
    // destination is set anew on every call.
    const bool same =
        next == GuardSpot ? point == objective.guardSpot : IsPointObjective(next) && point == objective.point;
    if (!Accepts(*this, next) || (next == objective.current && same)) {
        return;
    }
    ReleaseTargetVehicle(*this);
    StartAfresh(*this);
    if (next == GuardSpot) {
        objective.guardSpot = point;
        objective.guardRadius = kGuardRadius;
        SetGait(ePedGait::Still);
    } else if ((IsPointObjective(next) || IsAttractorObjective(next)) && !HeadFor(*this, next, point)) {
        // The ped has already arrived, so the current order stays.
        return;
    }
    Install(objective, next);
}

void CPed::SetObjectiveWithPointAndRadius(ePedObjective next, const CVector& point, float radius) {
    const bool same = next == GuardSpot
                          ? point == objective.guardSpot && radius == objective.guardRadius
                          : IsPointObjective(next) && point == objective.point && radius == objective.radius;
    if (!Accepts(*this, next) || (next == objective.current && same)) {
        return;
    }
    ReleaseTargetVehicle(*this);
    StartAfresh(*this);
    // Unlike SetObjectiveWithPoint, this installs the order without asking whether the ped is
    // there already.
    Install(objective, next);
    if (next == GuardSpot) {
        objective.guardSpot = point;
        objective.guardRadius = radius;
    } else if (IsPointObjective(next)) {
        wander.nextNode = nullptr;
        SetDestination(*this, point, radius);
        pedFlags.Set(PedFlag::UsesPathNodes);
    }
}

void CPed::SetObjectiveWithPointAndHeading(ePedObjective next, const CVector& point, float pointHeading) {
    // Other kinds are ignored altogether.
    if (IsAttractorObjective(next)) {
        ClearFightAndAim();
        SetObjectiveWithPoint(next, point);
        objective.heading = pointHeading;
    }
}

void CPed::SetObjectiveWithRoute(ePedObjective next, int16_t routeId, ScriptRouteMode mode) {
    const bool follows = next == FollowScriptRoute;
    if (!Accepts(*this, next) ||
        (follows && objective.current == next && scriptRoute.id == routeId && scriptRoute.mode == mode)) {
        return;
    }
    ReleaseTargetVehicle(*this);
    StartAfresh(*this);
    Install(objective, next);
    if (follows) {
        StartRoute(routeId, mode);
    }
}

void CPed::RevertObjective() {
    const ePedObjective ended = objective.current;
    if (ended == None) {
        return;
    }
    ReleaseTargetVehicle(*this);
    // The order that comes back may still need its ped. FleePed interrupted by LeaveVehicle would
    // end at once if objective.ped were cleared here.
    if (!IsAnyOf(ended, LeaveVehicle, EnterAsPassenger, EnterAsDriver) && state != ePedState::OpenDoor) {
        objective.ped = nullptr;
    }
    if (ended != StayInVehicleThenLeave) {
        // The exchange empties objective.previous, so a second revert leaves the ped without an
        // order.
        objective.current = std::exchange(objective.previous, None);
    } else {
        // Must be None before the next call. Install would otherwise remember
        // StayInVehicleThenLeave, and the ped would return to it after getting out.
        objective.current = None;
        if (vehicle) {
            SetObjectiveWithTarget(LeaveVehicle, vehicle);
        }
    }
    pedFlags.Clear(PedFlag::ObjectiveDone);
}

void CPed::DropObjective() {
    const bool seated = state == ePedState::InVehicle;
    // RunObjective calls again once the ped can act.
    if (!seated && !IsAliveAndActive()) {
        pedFlags.Set(PedFlag::DropObjectiveWhenActive);
        return;
    }
    ReleaseTargetVehicle(*this);
    objective.current = None;
    objective.vehicle = nullptr;
    objective.ped = nullptr;
    if (!seated || !vehicle) {
        GoIdle();
        SetGait(ePedGait::Still);
        return;
    }
    // A driver stays at the wheel without an order, while a passenger is sent out.
    if (!vehicle->IsDriver(this)) {
        // A ped with health below 1 falls out if its head hangs low, and one without a head falls
        // out in any case.
        const bool falls = (health < 1.0f && !IsHeadAbove(-0.3f)) || pedFlags.Test(PedFlag::HeadRemoved);
        SetObjectiveWithTarget(falls ? FallOutOfVehicle : LeaveVehicle, vehicle);
        // A player who falls out keeps this flag unchanged. For others it is set on an ordinary
        // exit and cleared on a fall.
        if (!falls || !IsPlayer()) {
            pedFlags.Set(PedFlag::WanderAfterLeaving, !falls);
        }
    }
    storedState = ePedState::None;
}

void CPed::LeaveLeader() {
    if (!leader) {
        return;
    }
    leader = nullptr;
    if (!IsAliveAndActive()) {
        if (objective.current != None) {
            // The leader is gone at once, but the order has to wait until RunObjective finds the
            // ped able to act.
            pedFlags.Set(PedFlag::DropObjectiveWhenActive);
        }
        return;
    }
    SetObjective(None);
    if (!IsNotMissionPed()) {
        GoIdle();
    } else {
        StartWandering(Random_Scaled(8));
    }
}
