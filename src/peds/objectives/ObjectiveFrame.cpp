// One frame of a pedestrian's standing order, and the orders that only wait, watch or flee.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/objectives/ObjectiveSteps.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Vehicle.h"

using enum ePedObjective;

namespace {

// Advances a ped's current order by one frame. RunObjective first settles a postponed drop and the
// following of a leader, then Dispatch picks a handler by objective.current, either one of the
// small ones here or a member function for the vehicle, attack, move and attractor families. A
// handler ends its order by setting ObjectiveDone, by letting the timer run out or by writing None
// itself; in the first two cases Complete brings back the previous order. Times are absolute and
// compared with CFrameTimer::gameTime, and for the completion check an endTime of 0 means no
// limit.
bool HasTimedOut(const CPed& ped) {
    return ped.objective.endTime != 0 && ped.objective.endTime < CFrameTimer::gameTime;
}

/// Where the ped counts as being: in its vehicle while it sits in one.
CVector BasePosition(const CPed& ped) {
    const CVehicle* vehicle = ped.OccupiedVehicle();
    return vehicle != nullptr ? vehicle->GetPosition() : ped.GetPosition();
}

/// Where a target ped counts as being: a ped being pulled out is already where it stands.
CVector TargetPosition(const CPed& target) {
    return target.state != ePedState::PulledOut ? BasePosition(target) : target.GetPosition();
}

// A target ped takes precedence over a target vehicle. With neither, the offset is zero, so a zero
// length can also mean that there is no target.
CVector OffsetToTarget(const CPed& ped) {
    if (ped.objective.ped) {
        return TargetPosition(*ped.objective.ped) - BasePosition(ped);
    }
    return ped.objective.vehicle ? ped.objective.vehicle->GetPosition() - BasePosition(ped) : CVector();
}

void FleeAlongPaths(CPed& ped) {
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    ped.wander.nextNode = nullptr;
}

// Without an attractor the order is over after one frame. With one it lasts until the timer set
// for the use has run out.
void RunStandStill(CPed& ped) {
    if (ped.state == ePedState::InVehicle) {
        ped.objective.current = None;
        return;
    }
    ped.GoIdle();
    if (!ped.HasAttractor()) {
        ped.objective.current = None;
        ped.SetGait(ePedGait::Still);
    } else if (HasTimedOut(ped)) {
        CPedAttractorRegistry::ReleasePedAfterUse(ped);
        // RunObjective checks the timer after this handler returns. Cleared here, the same expiry
        // does not go through Complete as well.
        ped.objective.endTime = 0;
    }
}

// A dead cop ends the order, but any other dead ped goes on being looked at.
void RunLookAtPed(CPed& ped) {
    const CPed* other = ped.objective.ped;
    if (other == nullptr || (other->IsCop() && other->state == ePedState::Dead)) {
        ped.objective.current = None;
        ped.objective.ped = nullptr;
        ped.StartWandering(Random_Scaled(8));
    }
}

void RunFleeFromSpot(CPed& ped) {
    if (ped.objective.delayEnd >= CFrameTimer::gameTime) {
        return;
    }
    if (CVehicle* vehicle = ped.OccupiedVehicle()) {
        // The exit order goes in front of this one, which is kept in objective.previous and
        // resumes once the ped is out.
        ped.SetObjectiveWithTarget(LeaveVehicle, vehicle);
        ped.pedFlags.Set(PedFlag::FleeAfterLeaving);
    } else if (ped.state != ePedState::FleeFromPoint) {
        ped.SetFleeFromPoint(ped.GetPosition().XY(), 10'000);
        FleeAlongPaths(ped);
    }
}

void RunGuardSpot(CPed& ped) {
    const PedObjectiveState& order = ped.objective;
    if (order.ped) {
        ped.SetLookAtEntity(order.ped, true);
        ped.look.entity = order.ped.Get();
        ped.TurnTowardsLookTarget();
    }
    const bool watching = order.ped && order.ped->state != ePedState::Dead;
    // A live target halves the distance the ped may stray. With a guardRadius of 5, a ped 7 away
    // walks back while it watches somebody, but stays and scans for threats when it does not.
    if (Distance(order.guardSpot, ped.GetPosition()) > order.guardRadius * (watching ? 1.0f : 2.0f)) {
        ped.SetSeekPosition(order.guardSpot, order.guardRadius);
    } else if (watching) {
        ped.GoIdle();
    } else if (ped.look.holdEnd < CFrameTimer::gameTime) {
        ped.ScanForThreats();
        ped.HoldLook(500 + Random_Scaled(1000));
        if (ped.threat.ped) {
            // GuardSpot is not transient, so it waits in objective.previous during the attack and
            // guardSpot keeps its value.
            ped.SetObjectiveWithTarget(AttackPedOnFoot, ped.threat.ped);
        }
    }
}

void RunStayInVehicle(CPed& ped) {
    if (ped.objective.current == StayInVehicle && !ped.inVehicle) {
        ped.objective.current = None;
        return;
    }
    ped.LeaveRoute();
    ped.state = ePedState::InVehicle;
}

void RunFleePed(CPed& ped) {
    if (!ped.objective.ped) {
        // Complete acts on the flag in this same frame.
        ped.pedFlags.Set(PedFlag::ObjectiveDone);
    } else if (CVehicle* vehicle = ped.OccupiedVehicle()) {
        if (ped.state == ePedState::InVehicle) {
            ped.SetObjectiveWithTarget(LeaveVehicle, vehicle);
        }
    } else if (ped.state != ePedState::FleeFromEntity) {
        ped.SetFleeFromEntity(ped.objective.ped, ped.objective.current == FleePedBriefly ? 6000 : 0);
        FleeAlongPaths(ped);
        if (ped.pedStats->index == PedStatIndex::Screamer) {
            ped.pedFlags.Set(PedFlag::ScreamDue);
        }
    }
}

void RunWaitOnFoot(CPed& ped) {
    // SetObjective zeroes waitEnd for this order, so the first wave comes without a wait. Later
    // ones need both the animation gone and 2000 ms passed.
    if (!ElementGroupHasAnim(ped.GetElementGroup(), AnimId::IdleTaxi) && ped.waitEnd < CFrameTimer::gameTime) {
        ped.RequestSpeech(SpeechPhrase::HailTaxi);
        CAnimStore::BlendAssoc(ped.GetElementGroup(), AnimGroupId::Man, AnimId::IdleTaxi, 4.0f);
        ped.waitEnd = CFrameTimer::gameTime + 2000;
    }
}

void RunFacePed(CPed& ped) {
    // An endTime of 0 counts as run out here, unlike in HasTimedOut.
    if (!ped.objective.ped || ped.objective.endTime < CFrameTimer::gameTime) {
        ped.pedFlags.Set(PedFlag::ObjectivePassed);
    }
}

/// False when the completion check is to be left out.
bool Dispatch(CPed& ped) {
    constexpr std::pair<ePedObjective, void (*)(CPed&)> kSimple[] = {
        {StandStill, RunStandStill},
        {LookAtPed, RunLookAtPed},
        {FleeFromSpot, RunFleeFromSpot},
        {GuardSpot, RunGuardSpot},
        {StayInVehicle, RunStayInVehicle},
        {StayInVehicleThenLeave, RunStayInVehicle},
        {FleePedBriefly, RunFleePed},
        {FleePed, RunFleePed},
        {WaitOnFoot, RunWaitOnFoot},
        {WanderOff, WanderOffOnceDue},
        {FacePed, RunFacePed},
    };
    const ePedObjective kind = ped.objective.current;
    for (const auto& [simple, run] : kSimple) {
        if (kind == simple) {
            run(ped);
            // The handler may have put another order in place by now. The setters with a target
            // clear the timer and ObjectiveDone, so the completion check does not end the newcomer
            // on its predecessor's account.
            return true;
        }
    }
    if (IsAnyOf(kind, LeaveVehicle, EnterAsPassenger, EnterAsDriver, SolicitAtVehicle, BoardTrain, TalkToDriver,
                StealVehicle, StealAnyVehicle, FallOutOfVehicle, LeaveVehicleAndFlee)) {
        return ped.RunVehicleObjective(OffsetToTarget(ped));
    }
    if (IsAnyOf(kind, AttackPedOnFoot, AttackPedAnyMeans, AttackWeaponTarget, DestroyVehicle, FightPed, PickFight,
                AimAtPed, EscapeBoarder)) {
        return ped.RunAttackObjective(OffsetToTarget(ped));
    }
    // This relies on the enum's numbering, where 12 to 15 are GoToPed, WalkToPed, GoToPedAndTalk
    // and FollowInFormation.
    if ((kind >= GoToPed && kind <= FollowInFormation) ||
        IsAnyOf(kind, GoToPointAnyMeans, WalkToPoint, RunToPoint, SprintToPoint, FollowScriptRoute)) {
        return ped.RunMoveObjective(OffsetToTarget(ped));
    }
    if (IsAnyOf(kind, UseSeat, UseCashMachine, GoToBusStop, BuyPizza, GoToShelter, WaitInShelter, WaitForBus,
                GoToIceCreamVan, WaitAtIceCreamVan)) {
        return ped.RunAttractorObjective();
    }
    return true;
}

void Complete(CPed& ped) {
    ped.RevertObjective();
    // The timer is left expired, so that the order just restored ends too unless somebody renews it. Unsigned, a
    // timer of 0 counts as running here; one that runs out on this very frame keeps its value.
    if (ped.objective.endTime - 1 >= CFrameTimer::gameTime) {
        ped.objective.endTime = CFrameTimer::gameTime - 1;
    }
    if (ped.IsNotMissionPed() && !ped.inVehicle && !ped.IsPlayer()) {
        ped.StartWandering(Random_Scaled(8));
    } else if (ped.IsAliveAndActive()) {
        ped.RevertState();
    }
    ped.StopAiming();
    ped.ClearLookAt();
}

} // namespace

void WanderOffOnceDue(CPed& ped) {
    // A delayEnd of 0 counts as passed.
    if (ped.objective.delayEnd < CFrameTimer::gameTime && !ped.inVehicle) {
        ped.objective.delayEnd = 0;
        ped.objective.current = None;
        ped.StartWandering(ped.wander.direction);
    }
}

void CPed::RunObjective() {
    // A seated ped may act on its order whatever IsAliveAndActive says of it.
    const auto canAct = [this] { return IsAliveAndActive() || state == ePedState::InVehicle; };
    // DropObjective and LeaveLeader set this flag when the ped cannot act. The test matches the
    // one in DropObjective, so the call below goes through and does not postpone itself again.
    if (pedFlags.Test(PedFlag::DropObjectiveWhenActive) && canAct()) {
        DropObjective();
        pedFlags.Clear(PedFlag::DropObjectiveWhenActive);
    }
    UpdateLeaderFollow();
    if (objective.current == None || !canAct()) {
        return;
    }
    // The vehicle has gone while the ped still counted as seated. The order resumes on the next
    // frame, on foot.
    if (inVehicle && !vehicle) {
        inVehicle = false;
        return;
    }
    // Dispatch comes first so that a handler can finish or renew the order before the check. When
    // it returns false, the flag and timer stay for a later frame.
    if (Dispatch(*this) && (pedFlags.Test(PedFlag::ObjectiveDone) || HasTimedOut(*this))) {
        Complete(*this);
    }
}
