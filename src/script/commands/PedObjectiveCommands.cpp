// Standing orders that the script gives to one ped, and the routes it lays down for them.

#include "peds/PedRouteTable.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

using enum ePedObjective;

/// The point and the radius that stand for a box given by two corners, on the ground at its centre.
struct BoxTarget {
    explicit BoxTarget(CVector2D corner1, CVector2D corner2)
        : radius(std::max(std::fabs(corner2.x - corner1.x), std::fabs(corner2.y - corner1.y)) * 0.5f) {
        const CVector2D centre = (corner1 + corner2) * 0.5f;
        point = {centre.x, centre.y, CWorldGrid::GroundHeightAt(centre.x, centre.y)};
    }

    CVector point;
    float radius = 0.0f;
};

CVector OnGround(CVector2D point) {
    return {point.x, point.y, CWorldGrid::GroundHeightAt(point.x, point.y)};
}

/// A new order starts out not yet passed.
CPed& Fresh(CPed& ped) {
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    return ped;
}

template <ePedObjective Objective>
void Order(CPed& ped) {
    Fresh(ped).SetObjective(Objective);
}

/// The target is a ped, a vehicle or an object of a handle, or a player's ped. An order at something that is gone is
/// not given, so that no ped sets out after nothing.
template <ePedObjective Objective, class Target>
void OrderAt(CPed& ped, Target& target) {
    Fresh(ped).SetObjectiveWithTarget(Objective, &target);
}

/// Following another ped keeps whether the ped's last order was passed.
template <class Leader>
void FollowLeader(CPed& ped, Leader& leader) {
    ped.SetObjectiveWithTarget(JoinGroup, &leader);
}

void OrderToSpot(CPed& ped, GroundPoint point) {
    Fresh(ped).SetObjectiveWithPoint(GuardSpot, point);
}

template <ePedObjective Objective>
void OrderToBox(CPed& ped, CVector2D corner1, CVector2D corner2) {
    const BoxTarget box(corner1, corner2);
    Fresh(ped).SetObjectiveWithPointAndRadius(Objective, box.point, box.radius);
}

template <ePedObjective Objective>
void OrderToPoint(CPed& ped, CVector2D point) {
    Fresh(ped).SetObjectiveWithPoint(Objective, OnGround(point));
}

void FollowRoute(CPed& ped, int16_t route, ScriptRouteMode mode) {
    Fresh(ped).SetObjectiveWithRoute(FollowScriptRoute, route, mode);
}

void AddRoutePoint(int16_t route, CVector point) {
    CPedRouteTable::AddPoint(route, point);
}

} // namespace

void AddPedObjectiveCommands(ScriptCommandTable& table) {
    table.Add(407, "SetPedObjectiveStandStill", Order<StandStill>);
    table.Add(408, "SetPedObjectiveFleeOnFoot", Order<FleeFromSpot>);
    table.Add(409, "SetPedObjectiveGuardSpot", OrderToSpot);
    table.Add(410, "SetPedObjectiveGuardArea", OrderToBox<GuardSpot>);
    table.Add(411, "SetPedObjectiveStayInVehicle", Order<StayInVehicle>);

    table.Add(462, "SetPedObjectiveAttackPed", OrderAt<AttackPedOnFoot, CPed>);
    table.Add(463, "SetPedObjectiveAttackPlayer", OrderAt<AttackPedOnFoot, CPlayerPed>);
    table.Add(464, "SetPedObjectiveAttackPedAnyMeans", OrderAt<AttackPedAnyMeans, CPed>);
    table.Add(465, "SetPedObjectiveAttackPlayerAnyMeans", OrderAt<AttackPedAnyMeans, CPlayerPed>);
    table.Add(467, "SetPedObjectiveFleePlayerOnFoot", OrderAt<FleePedBriefly, CPlayerPed>);
    table.Add(468, "SetPedObjectiveFleePed", OrderAt<FleePed, CPed>);
    table.Add(469, "SetPedObjectiveFleePlayer", OrderAt<FleePed, CPlayerPed>);
    table.Add(470, "SetPedObjectiveGoToPed", OrderAt<GoToPed, CPed>);
    table.Add(471, "SetPedObjectiveGoToPlayer", OrderAt<GoToPed, CPlayerPed>);
    table.Add(472, "SetPedObjectiveRideAsPassenger", OrderAt<LeaveVehicle, CVehicle>);
    table.Add(473, "SetPedObjectiveEnterAsPassenger", OrderAt<EnterAsPassenger, CVehicle>);
    table.Add(474, "SetPedObjectiveEnterAsDriver", OrderAt<EnterAsDriver, CVehicle>);
    table.Add(477, "SetPedObjectiveAttackObject", OrderAt<AttackWeaponTarget, CObject>);
    table.Add(478, "SetPedObjectiveDestroyVehicle", OrderAt<DestroyVehicle, CVehicle>);
    table.Add(479, "SetPedObjectiveWalkToArea", OrderToBox<WalkToPoint>);
    table.Add(483, "SetPedObjectiveFollowPed", FollowLeader<CPed>);
    table.Add(484, "SetPedObjectiveFollowPlayer", FollowLeader<CPlayerPed>);
    table.Add(485, "PedLeaveLeader", [](CPed& ped) { ped.LeaveLeader(); });
    table.Add(486, "SetPedObjectiveFollowRoute", FollowRoute);
    table.Add(487, "AddRoutePoint", AddRoutePoint);
    table.Add(534, "SetPedObjectiveWalkToPoint", OrderToPoint<WalkToPoint>);
    table.Add(574, "SetPedObjectiveRunToPoint", OrderToPoint<RunToPoint>);
}
