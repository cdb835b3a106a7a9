/*
 * Gives behaviour code small steps on a ped or vehicle passed in: telling objectives apart, fading
 * animations, wandering, fleeing and setting a vehicle off to cruise. The functions keep no state
 * of their own. Both ways of fleeing set the threat and duration first, then turn on path nodes
 * and drop the node that an earlier walk may have left behind.
 */
#include "peds/PedBehaviour.h"

#include <algorithm>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "streaming/anim/AnimAssoc.h"
#include "vehicles/Vehicle.h"

bool HasPointObjective(const CPed& ped) {
    using enum ePedObjective;
    return IsAnyOf(ped.objective.current, WalkToPoint, RunToPoint, UseSeat, UseCashMachine, GoToBusStop, BuyPizza,
                   GoToShelter, SprintToPoint, GoToIceCreamVan);
}

void FadeOutAnim(const CPed& ped, AnimId anim, float rate) {
    if (CAnimAssoc* assoc = ped.FindAnim(anim)) {
        assoc->FadeOut(-rate);
    }
}

void WanderAnywhere(CPed& ped) {
    ped.StartWandering(Random_Scaled(kNumWanderDirections));
}

void FleeAlongPaths(CPed& ped, CEntity* from, int32_t durationMs) {
    ped.SetFleeFromEntity(from, durationMs);
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    ped.wander.nextNode = nullptr;
}

void FleeAlongPaths(CPed& ped, const CVector2D& from, int32_t durationMs) {
    ped.SetFleeFromPoint(from, durationMs);
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    ped.wander.nextNode = nullptr;
}

bool IsWaitingForColleague(const CPed& ped, bool (*isOnTheWay)(const CPed& colleague)) {
    // Nearby entries may be null, so that test comes first. A colleague counts if he is linked to
    // this ped's vehicle already or has it as the vehicle of his objective.
    return std::ranges::any_of(NearbyPedsOf(ped), [&](const CPed* other) {
        return other != nullptr && other->pedType == ped.pedType && isOnTheWay(*other) &&
               (other->vehicle.Get() == ped.vehicle.Get() || other->objective.vehicle.Get() == ped.vehicle.Get());
    });
}

void StartCruising(CVehicle& vehicle, int8_t speed) {
    CDrivingAI::StartRouteFromNearestNode(vehicle);
    vehicle.drivingAI.mission = eDrivingMission::Cruise;
    vehicle.drivingAI.cruiseSpeed = speed;
}
