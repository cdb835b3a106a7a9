// Standing orders that the script gives to a whole group of peds at once.

#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

using enum ePedObjective;

// The objective is fixed where the command is registered, so the script gives only the group.
template <ePedObjective Objective>
void Order(int32_t group) {
    CScriptEngine::SetGroupObjective(group, Objective);
}

/// A ped or vehicle that is gone leaves the members without a target; a player's index must name a player.
template <ePedObjective Objective, class Target>
void OrderAt(int32_t group, Target* target) {
    // A null target is passed on as it is; the order is still given to the group.
    CScriptEngine::SetGroupObjectiveWithTarget(group, Objective, target);
}

// Taking a reference leaves no room for a missing player here, whereas OrderAt allows a null
// target.
template <ePedObjective Objective>
void OrderAtPlayer(int32_t group, CPlayerPed& player) {
    CScriptEngine::SetGroupObjectiveWithTarget(group, Objective, &player);
}

// The point is used as it arrives, with no height lookup here; OrderToPoint and OrderToBox get
// flat points and look the ground up themselves.
void OrderToSpot(int32_t group, GroundPoint point) {
    CScriptEngine::SetGroupObjectiveWithPoint(group, GuardSpot, point);
}

/// On the ground at the box's centre, far enough out to take in the whole box.
template <ePedObjective Objective>
void OrderToBox(int32_t group, CVector2D corner1, CVector2D corner2) {
    const CVector2D centre = (corner1 + corner2) * 0.5f;
    // Half the longer side: corners (10, 20) and (30, 60) give the centre (20, 40) and a radius of
    // 20. The absolute values let the script name the two corners in either order.
    const float radius = std::max(std::fabs(corner2.x - corner1.x), std::fabs(corner2.y - corner1.y)) * 0.5f;
    CScriptEngine::SetGroupObjectiveWithPointAndRadius(
        group, Objective, {centre.x, centre.y, CWorldGrid::GroundHeightAt(centre.x, centre.y)}, radius);
}

// Like OrderToBox but without a radius. The ground height is looked up once, when the command
// runs, and not again as the members move.
template <ePedObjective Objective>
void OrderToPoint(int32_t group, CVector2D point) {
    CScriptEngine::SetGroupObjectiveWithPoint(group, Objective,
                                              {point.x, point.y, CWorldGrid::GroundHeightAt(point.x, point.y)});
}

void FollowRoute(int32_t group, int16_t route, ScriptRouteMode mode) {
    CScriptEngine::SetGroupObjectiveWithRoute(group, FollowScriptRoute, route, mode);
}

// Searches for a member on foot and answers true if there is none. A group with one member seated
// and one on foot gives false; a group without members gives true, since entries that yield no ped
// are passed over.
bool AreGroupMembersInVehicles(int32_t group) {
    return std::none_of(CScriptEngine::PedGroups.begin(), CScriptEngine::PedGroups.end(), [&](PedGroupEntry& entry) {
        const CPed* ped = entry.GetMemberOf(group);
        return ped != nullptr && !ped->inVehicle;
    });
}

} // namespace

void AddGroupObjectiveCommands(ScriptCommandTable& table) {
    table.Add(605, "SetGroupObjectiveStandStill", Order<StandStill>);
    table.Add(606, "SetGroupObjectiveFleeOnFoot", Order<FleeFromSpot>);
    table.Add(607, "SetGroupObjectiveGuardSpot", OrderToSpot);
    // Shares its objective with SetGroupObjectiveGuardSpot; what sets the two apart is that this
    // one also passes a radius.
    table.Add(608, "SetGroupObjectiveGuardArea", OrderToBox<GuardSpot>);
    table.Add(609, "SetGroupObjectiveStayInVehicle", Order<StayInVehicle>);
    table.Add(610, "SetGroupObjectiveAttackPed", OrderAt<AttackPedOnFoot, CPed>);
    // The player commands reuse the objectives of the ped commands, with the player's own ped as
    // the target. A change to how one of these objectives works therefore touches both.
    table.Add(611, "SetGroupObjectiveAttackPlayer", OrderAtPlayer<AttackPedOnFoot>);
    table.Add(612, "SetGroupObjectiveAttackPedAnyMeans", OrderAt<AttackPedAnyMeans, CPed>);
    table.Add(613, "SetGroupObjectiveAttackPlayerAnyMeans", OrderAtPlayer<AttackPedAnyMeans>);
    table.Add(614, "SetGroupObjectiveFleePedOnFoot", OrderAt<FleePedBriefly, CPed>);
    table.Add(615, "SetGroupObjectiveFleePlayerOnFoot", OrderAtPlayer<FleePedBriefly>);
    table.Add(616, "SetGroupObjectiveFleePed", OrderAt<FleePed, CPed>);
    table.Add(617, "SetGroupObjectiveFleePlayer", OrderAtPlayer<FleePed>);
    table.Add(618, "SetGroupObjectiveGoToPed", OrderAt<GoToPed, CPed>);
    table.Add(619, "SetGroupObjectiveGoToPlayer", OrderAtPlayer<GoToPed>);
    // Each member leaves the vehicle that it sits in.
    table.Add(620, "SetGroupObjectiveRideInOwnVehicle", Order<LeaveVehicle>);
    table.Add(621, "SetGroupObjectiveEnterAsPassenger", OrderAt<EnterAsPassenger, CVehicle>);
    table.Add(622, "SetGroupObjectiveEnterAsDriver", OrderAt<EnterAsDriver, CVehicle>);
    table.Add(626, "SetGroupObjectiveDestroyVehicle", OrderAt<DestroyVehicle, CVehicle>);
    table.Add(627, "SetGroupObjectiveWalkToArea", OrderToBox<WalkToPoint>);
    table.Add(631, "SetGroupObjectiveFollowRoute", FollowRoute);
    table.Add(632, "SetGroupObjectiveWalkToPoint", OrderToPoint<WalkToPoint>);
    table.Add(634, "SetGroupObjectiveRunToArea", OrderToBox<RunToPoint>);
    table.Add(635, "SetGroupObjectiveRunToPoint", OrderToPoint<RunToPoint>);
    table.Add(639, "AreGroupMembersInVehicles", AreGroupMembersInVehicles);
    // Clearing has no path of its own: None is handed to the group like any other objective.
    table.Add(604, "ClearGroupObjectives", Order<None>);
}
