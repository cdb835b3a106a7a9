// The orders that take a pedestrian to another ped or to a point: going, following in formation, walking a
// script route.

#include <algorithm>
#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "peds/PedRouteTable.h"
#include "peds/objectives/ObjectiveSteps.h"
#include "peds/player/PlayerPed.h"
#include "traffic/DrivingAI.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

using enum ePedObjective;

namespace {

constexpr float kArrivalRadius = 2.0f;
constexpr float kArrivalRadiusAtVehicle = 3.0f;
constexpr float kTalkRadius = 1.0f;
constexpr float kStandStillRadius = 2.0f;
constexpr float kRunDistance = 5.0f;
constexpr float kJogDistance = 3.0f;
constexpr float kPlayerRunBlend = 1.3f;
constexpr uint32_t kTalkMs = 3000;
constexpr float kFormationSeekRadius = 1.0f;
constexpr float kFormationKeepUp = 3.0f;
constexpr float kOnFootRange = 30.0f;
constexpr float kVehicleSearchRange = 25.0f;
constexpr float kLeaveVehicleRange = 20.0f;
constexpr float kRouteArrival = 1.0f;
// Smaller than the arrival distance of 1.0, so a ped that completes its seek also counts as having
// reached the route point.
constexpr float kRouteSeekRadius = 0.8f;
constexpr int kMaxVehiclesNear = 6;

bool IsAvoiding(const CPed& ped) {
    return ped.avoid.endTime >= CFrameTimer::gameTime;
}

float DistanceTo(const CVector& offset) {
    return offset.Length();
}

// From 5 units on the ped runs, or sprints if its leader does. Nearer in, without a leader or with
// one slower than a walk, it runs beyond 3 units and walks otherwise. A moving leader who is no
// player is matched exactly; with a player it runs only from 3 units on and while his blend is at
// least 1.3.
ePedGait GaitNearPed(const CPed& ped, float distance) {
    const CPed* leader = ped.leader;
    if (distance >= kRunDistance) {
        return leader != nullptr && leader->gait == ePedGait::Sprint ? ePedGait::Sprint : ePedGait::Run;
    }
    if (leader == nullptr || leader->gait < ePedGait::Walk) {
        return distance > kJogDistance ? ePedGait::Run : ePedGait::Walk;
    }
    if (!leader->IsPlayer()) {
        return leader->gait;
    }
    const CPlayerPed* player = static_cast<const CPlayerPed*>(leader);
    return distance >= kJogDistance && player->moveBlend >= kPlayerRunBlend ? ePedGait::Run : ePedGait::Walk;
}

void StartTalk(CPed& ped, CPed& target) {
    ped.RequestSpeech(SpeechPhrase::CopQuestions);
    target.RequestSpeech(SpeechPhrase::AnswerCop);
    ped.objective.delayEnd = CFrameTimer::gameTime + kTalkMs;
    target.objective.delayEnd = CFrameTimer::gameTime + kTalkMs;
    ped.SetObjective(WanderOff);
    target.SetObjective(WanderOff);
    // The vector points from the target to the ped, and the target gets its negation, so the two
    // walk off in opposite directions. The directions are written after the WanderOff orders, so
    // those calls cannot overwrite them.
    const CVector away = ped.GetPosition() - target.GetPosition();
    ped.wander.direction = static_cast<uint8_t>(HeadingOctant(away.x, away.y));
    target.wander.direction = static_cast<uint8_t>(HeadingOctant(-away.x, -away.y));
}

void RunGoToPed(CPed& ped, const CVector& offset) {
    CPed* target = ped.objective.ped;
    if (target == nullptr) {
        ped.SetObjective(None);
        return;
    }
    const ePedObjective kind = ped.objective.current;
    // A target in a vehicle is reached at 3 units, one on foot at 2; the talking order overrides
    // both with 1.
    float radius = target->inVehicle ? kArrivalRadiusAtVehicle : kArrivalRadius;
    if (kind == GoToPedAndTalk) {
        radius = kTalkRadius;
    }
    if (IsAvoiding(ped)) {
        return;
    }
    const float distance = DistanceTo(offset);
    if (distance <= radius) {
        // Only ObjectivePassed is set here, not ObjectiveDone as in RunGoToPoint. The order stays
        // in force, and the ped sets off again when the target moves away.
        ped.pedFlags.Set(PedFlag::ObjectivePassed);
        if (ped.state != ePedState::Attack) {
            ped.GoIdle();
            ped.look.entity = target;
            ped.TurnTowardsLookTarget();
        }
        // The target's gait is copied only between 2 and 3 units, which can happen only with a
        // target in a vehicle.
        ped.SetGait(distance <= kStandStillRadius ? ePedGait::Still : target->gait);
        if (kind == GoToPedAndTalk) {
            StartTalk(ped, *target);
        }
    } else {
        ped.SetSeekEntity(target, radius);
        ped.SetGait(GaitNearPed(ped, distance));
    }
    // This comes last because both branches above may have picked a faster gait.
    if (kind == WalkToPed && ped.gait > ePedGait::Walk) {
        ped.SetGait(ePedGait::Walk);
    }
}

void RunFollowInFormation(CPed& ped) {
    const CPed* target = ped.objective.ped;
    if (target == nullptr) {
        ped.SetObjective(None);
        return;
    }
    const CVector place = ped.GetFormationPosition();
    ped.SetSeekPosition(place, kFormationSeekRadius);
    // Beyond 3 units from its place the ped runs to catch up. Nearer in it matches the target, but
    // a target standing still does not stop it, so it can finish the way to its place.
    if (Distance(place, ped.GetPosition()) > kFormationKeepUp) {
        ped.SetGait(ePedGait::Run);
    } else if (target->gait != ePedGait::Still) {
        ped.SetGait(target->gait);
    }
}

/// The nearest of up to six vehicles within the range that is not the target ped's.
CVehicle* NearestFreeVehicle(const CPed& ped, float range) {
    CEntity* found[kMaxVehiclesNear] = {};
    const int count = CWorldGrid::CollectEntitiesNearPoint(ped.GetPosition(), range, {.vehicles = true}, found);
    // Null if there is no target ped, in which case no vehicle is excluded.
    const CVehicle* targets = ped.objective.ped ? ped.objective.ped->vehicle.Get() : nullptr;
    CVehicle* nearest = nullptr;
    float nearestDistance = range;
    for (int i = 0; i < count; ++i) {
        CVehicle* vehicle = found[i]->AsVehicle();
        const float distance = Distance(vehicle->GetPosition(), ped.GetPosition());
        if (vehicle != targets && distance < nearestDistance) {
            nearest = vehicle;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The leaving distance of 20 lies inside the on-foot range of 30, so a ped that has just got out
// walks the rest and does not look for another vehicle. Only the walking branch can return false,
// and it brings the deadline test of ApproachObjectivePoint with it.
bool RunGoToPointAnyMeans(CPed& ped) {
    const float distance = Distance2D(ped.GetPosition(), ped.objective.point);
    if (CVehicle* vehicle = ped.OccupiedVehicle()) {
        CDrivingAI::SetGotoCoords(*vehicle, ped.objective.point);
        CTrafficManager::RememberPlayerVehicle(vehicle);
        if (distance <= kLeaveVehicleRange) {
            vehicle->drivingAI.cruiseSpeed = 0;
            ped.objective.previous = GoToPointAnyMeans;
            ped.SetObjectiveWithTarget(LeaveVehicle, vehicle);
        }
        return true;
    }
    if (distance <= kOnFootRange) {
        return ApproachObjectivePoint(ped);
    }
    // A vehicle already chosen but not yet entered is just held still; no second one is sought
    // meanwhile.
    if (ped.vehicle) {
        ped.vehicle->drivingAI.cruiseSpeed = 0;
        return true;
    }
    if (CVehicle* taken = NearestFreeVehicle(ped, kVehicleSearchRange)) {
        ped.vehicle = taken;
        taken->drivingAI.cruiseSpeed = 0;
        ped.SetObjectiveWithTarget(EnterAsDriver, taken);
    }
    return true;
}

void RouteViaNodes(CPed& ped) {
    // FindDetourNode tests the line to seek.point, so the final goal has to be put there first.
    ped.seek.point = ped.objective.point;
    if (ped.wander.nextNode == nullptr) {
        CVector detour;
        if (ped.FindDetourNode(detour) && ped.wander.nextNode != nullptr) {
            // If the found node is already within the arrival radius, it is dropped and path nodes
            // are switched off, so the ped goes straight for the goal.
            if (Distance2D(ped.GetPosition(), detour) < ped.objective.radius) {
                ped.wander.nextNode = nullptr;
                ped.pedFlags.Clear(PedFlag::UsesPathNodes);
            }
        }
    }
    if (ped.wander.nextNode != nullptr) {
        ped.seek.point = ped.SpreadPositionOf(*ped.wander.nextNode);
    }
}

void RunGoToPoint(CPed& ped) {
    if (CVehicle* vehicle = ped.OccupiedVehicle()) {
        ped.SetObjectiveWithTarget(LeaveVehicle, vehicle);
        return;
    }
    if (Distance2D(ped.GetPosition(), ped.objective.point) < ped.objective.radius) {
        ped.pedFlags.Set({PedFlag::ObjectiveDone, PedFlag::ObjectivePassed});
        ped.SetGait(ePedGait::Still);
        return;
    }
    // Leaves the current seek untouched while the ped is stepping round something.
    if (ped.state == ePedState::SeekPosition && IsAvoiding(ped)) {
        return;
    }
    // A copy is used so that a detour changes only where the ped heads next; objective.point
    // remains the goal that the arrival test measures.
    CVector target = ped.objective.point;
    if (ped.pedFlags.Test(PedFlag::UsesPathNodes)) {
        RouteViaNodes(ped);
        target = ped.seek.point;
    }
    ped.SetSeekPosition(target, ped.objective.radius);
}

bool IsOnRoute(const CPed& ped, int slot) {
    // The bounds are checked before the table is read, since callers pass slots one past either
    // end of a route.
    return slot >= 0 && slot < CPedRouteTable::kMaxPoints &&
           CPedRouteTable::GetPointRouteId(slot) == ped.scriptRoute.id;
}

/// The slot of the route's next point, the route's end rules applied; the ped stays on its last good point where
/// a rule would lead off the route.
int NextRouteSlot(CPed& ped, int current) {
    PedScriptRoute& route = ped.scriptRoute;
    // The slot being walked to is firstPoint + step + direction, and every branch must leave the
    // route so that this sum gives the returned slot on the next arrival.
    const int next = route.firstPoint + route.step + route.direction;
    if (IsOnRoute(ped, next)) {
        return next;
    }
    int slot = next;
    switch (route.mode) {
    case ScriptRouteMode::Loop:
        // For slots 10 to 12, arriving at 12 makes step 2 and next 13, which is off the route.
        // Step -1 then yields slot 10, and the next arrival works out 10 - 1 + 1 = 10 as its
        // current slot.
        route.step = -1;
        slot = route.firstPoint + route.direction - 1;
        break;
    case ScriptRouteMode::BackAndForth: {
        const int16_t oldDirection = route.direction;
        route.direction = static_cast<int16_t>(-route.direction);
        // In the same route, step 2 with the direction turned to -1 gives slot 11. At the other
        // end, step 0 turned to +1 gives 11 again, so the end points are not visited twice in a
        // row.
        slot = route.firstPoint + route.step - oldDirection;
        break;
    }
    default:
        break;
    }
    if (IsOnRoute(ped, slot)) {
        return slot;
    }
    // The end of a route that stops there, a route of one point, or any other mode: stay put, and keep the
    // state such that the next step leads to the same place.
    route.step = static_cast<int16_t>(current - route.firstPoint - route.direction);
    // At slot 12 of a stopping route step becomes 12 - 10 - 1 = 1, so each further arrival works
    // out 12 again.
    return current;
}

void RunFollowRoute(CPed& ped) {
    if (Distance2D(ped.GetPosition(), ped.objective.point) >= kRouteArrival) {
        ped.SetSeekPosition(ped.objective.point, kRouteSeekRadius);
        return;
    }
    PedScriptRoute& route = ped.scriptRoute;
    // Worked out before step advances; afterwards the sum would name the point ahead instead of
    // the one just reached.
    const int current = route.firstPoint + route.step + route.direction;
    route.step = static_cast<int16_t>(route.step + route.direction);
    ped.objective.point = CPedRouteTable::GetPointPosition(NextRouteSlot(ped, current));
}

} // namespace

void CPed::StartRoute(int16_t routeId, ScriptRouteMode mode) {
    const int first = CPedRouteTable::FindRouteStart(routeId);
    if (first < 0) {
        // No such route: nothing to walk.
        return;
    }
    scriptRoute = {.id = routeId, .firstPoint = static_cast<int16_t>(first), .step = 0, .direction = 1, .mode = mode};
    objective.current = FollowScriptRoute;
    // The ped is taken to be at the first point already, so a route starting at slot 10 is first
    // walked towards 11. A route of one point falls back to slot 10.
    objective.point = CPedRouteTable::GetPointPosition(NextRouteSlot(*this, first));
}

// Only the length of toTarget is used, and only by the orders that go to a ped; the others measure
// from objective.point or the formation place. An order not listed does nothing and returns true.
bool CPed::RunMoveObjective(const CVector& toTarget) {
    switch (objective.current) {
    case GoToPed:
    case WalkToPed:
    case GoToPedAndTalk:
        RunGoToPed(*this, toTarget);
        return true;
    case FollowInFormation:
        RunFollowInFormation(*this);
        return true;
    case GoToPointAnyMeans:
        return RunGoToPointAnyMeans(*this);
    case WalkToPoint:
    case RunToPoint:
    case SprintToPoint:
        RunGoToPoint(*this);
        return true;
    case FollowScriptRoute:
        RunFollowRoute(*this);
        return true;
    default:
        return true;
    }
}
