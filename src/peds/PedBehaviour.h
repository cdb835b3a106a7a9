#pragma once

// Small steps that the pedestrians' behaviours share.

#include <cstdint>
#include <span>

#include "base/FrameTimer.h"
#include "peds/Ped.h"

inline uint32_t TimeFromNow(uint32_t delayMs) {
    return CFrameTimer::gameTime + delayMs;
}

inline bool HasPassed(uint32_t time) {
    return CFrameTimer::gameTime > time;
}

/// Whether a timer for which 0 means none has run out.
inline bool HasExpired(uint32_t time) {
    return time != 0 && HasPassed(time);
}

inline float BearingTo(const CEntity& from, const CVector& point) {
    return (point - from.GetPosition()).Heading();
}

inline float DistanceBetween(const CEntity& a, const CEntity& b) {
    return Distance(a.GetPosition(), b.GetPosition());
}

/// Ducks, and stands up again once `ms` have passed. A ped already in the duck-down gesture is left to it.
inline void DuckFor(CPed& ped, uint32_t ms) {
    ped.StartDucking();
    if (ped.duckEnd == kPedNoEndTime) {
        ped.duckEnd = TimeFromNow(ms);
    }
}

/// Null for null, too.
inline CPed* AsPedOrNull(CEntity* entity) {
    return entity != nullptr ? entity->AsPed() : nullptr;
}

/// Nearest first; a deleted one leaves a null entry.
inline std::span<const WatchedPtr<CPed>> NearbyPedsOf(const CPed& ped) {
    return {ped.nearbyPeds.data(), ped.numNearbyPeds};
}

/// In a fight to the finish, on foot or by any means.
inline bool HasAttackObjective(const CPed& ped) {
    return ped.objective.current == ePedObjective::AttackPedOnFoot ||
           ped.objective.current == ePedObjective::AttackPedAnyMeans;
}

/// Whether its objective is to reach a point, or an attractor's place, by way of detour nodes if need be.
bool HasPointObjective(const CPed& ped);

/// Fades the animation out, if it plays. `rate` is weight per second.
void FadeOutAnim(const CPed& ped, AnimId anim, float rate);
void WanderAnywhere(CPed& ped);
/// Both flee along the footpaths, from whichever node is nearest.
void FleeAlongPaths(CPed& ped, CEntity* from, int32_t durationMs);
void FleeAlongPaths(CPed& ped, const CVector2D& from, int32_t durationMs);
/// Whether a nearby pedestrian of its own type is still on the way into its vehicle.
bool IsWaitingForColleague(const CPed& ped, bool (*isOnTheWay)(const CPed& colleague));
/// Lets the computer drive off from the nearest node. The speed is in units per second.
void StartCruising(CVehicle& vehicle, int8_t speed);
