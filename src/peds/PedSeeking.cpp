// Walking to a point or an entity.

#include <cmath>
#include <optional>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/PedTypeTable.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

namespace {

/// Nearer than this it slows to a walk.
constexpr float kSlowingDistance = 2.0f;
constexpr float kBlockedProbeRadius = 0.4f;
constexpr float kBoatArrivalRadius = 2.5f;
constexpr float kSeatedTargetMargin = 2.0f;
constexpr float kAvoidPointRadius = 0.5f;
constexpr int kBoldAggression = 51;
constexpr float kLookAheadDistance = 1.25f;

/// A vehicle that stands on the point lets the ped arrive at its side.
float GetArrivalRadius(const CPed& ped) {
    using enum ePedObjective;
    // The search for a vehicle on the point runs in one frame phase of 32. In the others, and in
    // the cases listed here, such as a ped about to board, the stored radius holds.
    if (ped.FramePhase() % 32 != 4 ||
        IsAnyOf(ped.objective.current, EnterAsDriver, EnterAsPassenger, SolicitAtVehicle) ||
        IsAnyOf(ped.state, ePedState::GoToEmptyVehicle, ePedState::BoardTrain, ePedState::LeaveTrain) ||
        ped.pedFlags.Test(PedFlag::MovingToCover) || (ped.objective.ped != nullptr && ped.objective.ped->inVehicle)) {
        return ped.seek.radius;
    }
    const CEntity* blocker =
        CWorldGrid::FindEntityTouchingSphere(ped.seek.point, kBlockedProbeRadius, nullptr, {.vehicles = true});
    if (blocker == nullptr) {
        return ped.seek.radius;
    }
    // Slightly more than half the length: a vehicle 4 long gives 2.2.
    return blocker->AsVehicle()->IsBoat() ? kBoatArrivalRadius : 0.55f * blocker->GetColModel().boundingBox.Size().y;
}

ePedGait ChooseGait(const CPed& ped, float distance) {
    using enum ePedObjective;
    const ePedObjective objective = ped.objective.current;
    const bool far = distance >= kSlowingDistance;
    if (far && objective == SprintToPoint) {
        return ePedGait::Sprint;
    }
    // Close to its leader the ped copies the leader's gait, unless it is hurrying and the leader
    // does not sprint. objective.ped must be set here; ProcessSeek drops the objective beforehand
    // when it is null.
    if (objective == FollowInFormation && distance <= kSlowingDistance &&
        (ped.objective.ped->gait == ePedGait::Sprint || !ped.pedFlags.Test(PedFlag::Hurrying))) {
        return ped.objective.ped->gait;
    }
    const bool runs = ped.pedFlags.Test(PedFlag::Hurrying) ||
                      (far && IsAnyOf(objective, FollowInFormation, AttackPedOnFoot, AttackPedAnyMeans, RunToPoint));
    return runs ? ePedGait::Run : ePedGait::Walk;
}

void ForgetAvoidPoint(CPed& ped) {
    ped.avoid.point = {};
    ped.reactionTime = 0;
}

void Arrive(CPed& ped) {
    if (ped.objective.current == ePedObjective::FollowInFormation && ped.objective.ped->gait != ePedGait::Still) {
        return;
    }
    if (ped.gait != ePedGait::Still) {
        ForgetAvoidPoint(ped);
    }
    if (HasPointObjective(ped) || ped.objective.current == ePedObjective::GoToPointAnyMeans) {
        ped.pedFlags.Set(PedFlag::UsesPathNodes);
        if (ped.wander.nextNode != nullptr) {
            ped.wander.nextNode = nullptr;
        } else {
            ped.pedFlags.Set(PedFlag::ObjectivePassed);
        }
    }
}

/// Returns how far it still has to turn.
float HeadFor(CPed& ped, const CVector2D& point) {
    ped.SetTargetHeading((point - ped.GetPosition().XY()).Heading());
    return std::abs(WrapRadiansClamped(ped.targetHeading - ped.heading));
}

/// Returns the gait, slowed for a sharp turn.
ePedGait Steer(CPed& ped, const CVector& aim, float distance, ePedGait gait) {
    // Once reactionTime has passed the ped aims at its goal; before that, at avoid.point. A turn
    // of 100 degrees leaves the gait alone at distance 5, slows it to a walk at 1.5 and stops it
    // at 0.5; one of 140 degrees stops it at any distance.
    if (HasPassed(ped.reactionTime)) {
        const float turn = HeadFor(ped, aim.XY());
        if (turn <= kHalfPi) {
            return gait;
        }
        if (distance < 1.0f || turn > 3.0f * kQuarterPi) {
            return ePedGait::Still;
        }
        return distance < kSlowingDistance ? ePedGait::Walk : gait;
    }
    // Without an avoid point the heading is left alone, so the turn that AvoidPedAhead makes can
    // last until reactionTime has passed.
    if (ped.avoid.point.x == 0.0f || ped.avoid.point.y == 0.0f) {
        return gait;
    }
    // HeadFor also sets the target heading, so it must stay the first operand to run on each pass.
    if (HeadFor(ped, ped.avoid.point) > kHalfPi && distance < kSlowingDistance) {
        const ePedGait slowed = ped.pedFlags.Test(PedFlag::Hurrying) ? ePedGait::Run : ePedGait::Walk;
        gait = distance < 1.0f ? ePedGait::Still : slowed;
    }
    if (Distance(ped.avoid.point, ped.GetPosition().XY()) < kAvoidPointRadius) {
        ForgetAvoidPoint(ped);
    }
    return gait;
}

// A fleeing ped may speed up but not slow down. For other peds on a route, the gait set by
// TakeRoute stays.
void TakeGait(CPed& ped, ePedGait gait) {
    if (ped.IsFleeing()) {
        ped.SetGait(std::max(ped.gait, gait));
    } else if (ped.state != ePedState::FollowRoute && ped.objective.current != ePedObjective::GoToPed &&
               ped.waitKind == ePedTimedWait::None) {
        ped.SetGait(gait);
    }
}

void BeginSeek(CPed& ped, ePedState state, float radius) {
    // A seek renewed in the same state must not store that state as the one to go back to.
    if (ped.state != state) {
        ped.StorePreviousState();
    }
    ped.SetState(state);
    ped.seek.radius = radius;
}

} // namespace

void CPed::SetSeekPosition(const CVector& point, float radius) {
    // The same point again is ignored, so a different radius given with it has no effect. A route
    // in progress writes seek.point itself and is not disturbed.
    if (!IsAliveAndActive() || state == ePedState::FollowRoute ||
        (state == ePedState::SeekPosition && seek.point.XY() == point.XY())) {
        return;
    }
    if (!CWeaponData::Get(CurrentWeapon().type).flags.Test(WeaponFlag::MovesWhileTargeting)) {
        ClearFightAndAim();
    }
    BeginSeek(*this, ePedState::SeekPosition, radius);
    seek.point = point;
}

void CPed::SetSeekEntity(CEntity* entity, float radius) {
    if (!IsAliveAndActive() || entity == nullptr || state == ePedState::FollowRoute ||
        (state == ePedState::SeekEntity && seek.entity == entity)) {
        return;
    }
    BeginSeek(*this, ePedState::SeekEntity, radius);
    seek.entity = entity;
    SetGait(ePedGait::Still);
}

void CPed::EndSeek() {
    GoIdle();
    payphone.walkingTo = false;
}

// True means arrival; false covers walking on as well as a seek given up.
bool CPed::ProcessSeek() {
    float radius = GetArrivalRadius(*this);
    if (state == ePedState::SeekEntity && seek.entity == nullptr) {
        EndSeek();
        return false;
    }
    if (objective.current == ePedObjective::FollowInFormation && objective.ped == nullptr) {
        DropObjective();
        StartWandering(0);
        return false;
    }
    if (const CPed* target = AsPedOrNull(seek.entity);
        state == ePedState::SeekEntity && target != nullptr && target->inVehicle) {
        radius += kSeatedTargetMargin;
    }

    const float distance = Distance2D(GetPosition(), seek.point);
    // This moves the route on, so call it once per pass. A remaining stop holds off arrival even
    // within the radius, since distance is measured to seek.point and not to the stop.
    const std::optional<CVector> stop = NextRouteNode();
    if (distance < radius && !stop) {
        Arrive(*this);
        return true;
    }
    TakeGait(*this, Steer(*this, stop.value_or(seek.point), distance, ChooseGait(*this, distance)));
    SelectMoveAnim();
    return false;
}

void CPed::AvoidPedAhead() {
    // Bold takes an aggression of at least 51 that exceeds fear: 60 against 40 walks on.
    const bool bold = pedStats->aggression >= kBoldAggression && pedStats->fear < pedStats->aggression;
    CPed* other = numNearbyPeds > 0 ? nearbyPeds[0].Get() : nullptr;
    if (bold || !HasPassed(reactionTime) || gait <= ePedGait::Still || other == nullptr ||
        other->state == ePedState::Dead || seek.entity == other || objective.ped == other) {
        return;
    }
    // The other must be within 1 of a spot 1.25 ahead. Straight in front, 2.0 away passes with
    // 0.75, while 2.5 fails with 1.25.
    if ((CPedTypeTable::Get(other->pedType).relationBit & CPedTypeTable::Get(pedType).avoidMask) == 0 ||
        Distance2D(other->GetPosition() - GetForward() * kLookAheadDistance, GetPosition()) > 1.0f ||
        !HasClearViewOf(other)) {
        return;
    }
    // Gives 500 to 699: frame 100 with seed 450 makes 750 / 5 = 150, so 650. The pause keeps the
    // turn below from being added again on the next pass.
    reactionTime = TimeFromNow(500 + (3 * CFrameTimer::frameCounter + randomSeed) % 1000 / 5);
    targetHeading += kQuarterPi;
    if (!pedFlags.Test(PedFlag::Looking)) {
        SetLookAtEntity(other, false);
    }
    if (HasPassed(look.holdEnd)) {
        HoldLook(500 + Random_Scaled(300));
    }
}
