// Making way for a vehicle, and walking round something that stands in the way.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/PedBumping.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

namespace {

using enum PedAvoidCorner;

/// The room that a pedestrian keeps round an obstacle.
constexpr float kClearance = 0.35f;
/// A pole whose up vector has a smaller z has fallen over.
constexpr float kUprightPole = 0.57f;
constexpr float kPoleProbeRadius = 0.4f;
constexpr float kProbeHeight = 0.6f;
// Milliseconds per unit at a slowness of 1. GetSlowness gives 2 for a walk, so a walking
// pedestrian is allowed 560 ms per unit and a running one 140.
constexpr float kWalkMsPerUnit = 280.0f;
constexpr CWorldFilter kBlockers = {.buildings = true, .vehicles = true, .objects = true};

// ---- Making way ----

bool IsHooting(const CEntity& entity) {
    const CVehicle* vehicle = entity.AsVehicle();
    // Vehicles that are not cars never count as hooting, whatever their horn state.
    return vehicle != nullptr && vehicle->IsCar() && vehicle->hornState != 0;
}

/// Square to the entity's way, on the side where the pedestrian already is.
float GetHeadingOutOfWay(const CPed& ped, const CEntity& entity) {
    const CPhysical* body = entity.AsPhysical();
    // The direction of travel counts before the facing, so a reversing car is dodged by the way it
    // moves. The forward vector stands in when there is no movement to go by.
    const CVector2D way = (body != nullptr ? body->moveSpeed.XY() : CVector2D()).NormalisedOr(entity.GetForward().XY());
    // With the way along (0, 1) and the pedestrian at (-1, 0) from the entity, the cross product
    // is 1, which means left. A pedestrian exactly on the line goes right.
    const bool onLeft = CrossProduct2D(way, (ped.GetPosition() - entity.GetPosition()).XY()) > 0.0f;
    return way.Heading() + (onLeft ? kHalfPi : -kHalfPi);
}

// ---- Walking round ----

/// An entity as a box to be walked round.
struct Obstacle {
    CMatrix frame;
    CBox3D box;     ///< In that frame, clearance included.
    CVector centre; ///< In the world.
    float probeRadius = kPoleProbeRadius;
    // SteerForCorner applies this cap to the time only; the point walked to is not moved.
    float longestLeg = 8.0f; ///< No corner counts as farther than this when the walk is timed.

    /// The corner in the box's own frame, drawn in by the inset.
    CVector2D Corner(PedAvoidCorner corner, float inset = 0.0f) const {
        const bool left = corner == FrontLeft || corner == RearLeft;
        const bool front = corner == FrontLeft || corner == FrontRight;
        // Left is the smaller x and front the larger y. A negative inset pushes the corner
        // outwards instead, which the line test in CornerBlockers relies on.
        return {left ? box.min.x + inset : box.max.x - inset, front ? box.max.y - inset : box.min.y + inset};
    }
};

/// How the pedestrian comes at an obstacle.
struct Approach {
    BoxSide side = BoxSide::Behind;
    float preference = 0.0f;                    ///< Positive when its goal lies to the left of the centre.
    eVehicleDoorId door = eVehicleDoorId::None; ///< The door that it wants, if it is getting in.
    bool doorAtBack = false;                    ///< That door is one of a van's rear pair.

    bool WantsLeftDoor() const { return door == eVehicleDoorId::FrontLeft || door == eVehicleDoorId::RearLeft; }
    bool WantsRightDoor() const { return door == eVehicleDoorId::FrontRight || door == eVehicleDoorId::RearRight; }
};

/// The kind of entity that stands at each corner.
class CornerBlockers {
public:
    // PlanPathAroundVehicle keeps an object made this way whenever it does not probe the corners.
    CornerBlockers() = default;
    CornerBlockers(const Obstacle& obstacle, const CEntity& entity) {
        const auto toWorld = [&](const CVector2D& point) {
            return obstacle.frame.TransformPoint({point, kProbeHeight});
        };
        for (const PedAvoidCorner corner : {FrontLeft, FrontRight, RearRight, RearLeft}) {
            // With a probe radius of 0.5 the inset is 0.35, equal to the clearance, so the sphere
            // is centred on the model's own corner and reaches 0.15 beyond the padded box.
            const CVector point = toWorld(obstacle.Corner(corner, 0.7f * obstacle.probeRadius));
            const CEntity* blocker =
                CWorldGrid::FindEntityTouchingSphere(point, obstacle.probeRadius, &entity, kBlockers);
            At(corner) = blocker != nullptr ? blocker->type : EntityType::None;
        }
        // The ignore option has to stay in force for both lines below, so this object must live
        // until the loop is over.
        const CLineOptionsScope ignoreObstacle({.ignoreEntity = &entity});
        for (const auto& [left, right] : {std::pair(FrontLeft, FrontRight), std::pair(RearLeft, RearRight)}) {
            CCollisionContact contact;
            CEntity* blocker = nullptr;
            if (IsFree(left) && IsFree(right) &&
                CWorldGrid::FindFirstHitOnLine(toWorld(obstacle.Corner(left, -0.3f)),
                                               toWorld(obstacle.Corner(right, -0.3f)), contact, blocker, kBlockers)) {
                At(left) = At(right) = blocker->type;
            }
        }
    }

    // Corners are numbered from 1, so FrontLeft is slot 0. PedAvoidCorner::None must not be passed
    // in, because it would index before the array.
    bool IsFree(PedAvoidCorner corner) const { return kinds[ToUnderlying(corner) - 1] == EntityType::None; }
    bool AreAllBlocked() const { return std::ranges::count(kinds, EntityType::None) == 0; }

    /// Whether the corner is reason enough to take the other way, which leads past the two others.
    bool RulesOut(PedAvoidCorner corner, PedAvoidCorner otherA, PedAvoidCorner otherB) const {
        // A building rules its corner out whatever the others hold. Another kind of blocker does
        // so only if the detour is clear: with a vehicle at FrontLeft and an object at RearRight,
        // the front is not ruled out by FrontLeft.
        return kinds[ToUnderlying(corner) - 1] == EntityType::Building ||
               (!IsFree(corner) && IsFree(otherA) && IsFree(otherB));
    }
    bool RulesOutFront() const {
        return RulesOut(FrontLeft, RearLeft, RearRight) || RulesOut(FrontRight, RearLeft, RearRight);
    }
    bool RulesOutRear() const {
        return RulesOut(RearLeft, FrontLeft, FrontRight) || RulesOut(RearRight, FrontLeft, FrontRight);
    }

private:
    EntityType& At(PedAvoidCorner corner) { return kinds[ToUnderlying(corner) - 1]; }

    std::array<EntityType, 4> kinds = {};
};

// Works in three ways: most entities use their padded model box, an upright pole gets an aiming
// centre beside the box and a short leg, and a fallen pole gets a new box laid flat.
Obstacle MeasureObstacle(const CEntity& entity) {
    const CBox3D& model = entity.GetColModel().boundingBox;
    const CVector margin(kClearance, kClearance, 0.0f);
    CVector centre = (model.min + model.max) * 0.5f;
    Obstacle obstacle = {.frame = entity.matrix, .box = {model.min - margin, model.max + margin}};
    CBox3D& box = obstacle.box;

    if (!CModelIndices::IsAnyOf(entity.modelIndex,
                                {ModelEntry::TrafficLight, ModelEntry::LampPost1, ModelEntry::LampPost2})) {
        // A tenth of the length, but at least 0.5, then limited by half the height and half the
        // padded width. A model 6 long, 2 wide and 1.4 high gives the least of 0.6, 0.7 and 1.35,
        // so 0.6.
        obstacle.probeRadius =
            std::min({std::max(model.Size().y * 0.1f, 0.5f), model.Size().z / 2.0f, box.Size().x / 2.0f});
    } else if (entity.GetUp().z > kUprightPole) {
        // Only the post is in the way, not the arm that reaches out from it.
        centre.x = box.max.x + 0.1f;
        // Limits the time for one corner of a post to 420 ms at a walk (0.75 * 2 * 280).
        obstacle.longestLeg = 0.75f;
    } else {
        // A lying pole's height becomes its length on the ground, so model z fills the box's y. A
        // z range of -1 to 5 gives -1.2 to 6 after the scaling. The wider of the two cross-section
        // extents is used for x.
        box = {CVector(std::min(box.min.x, box.min.y), model.min.z, 0.0f) * 1.2f,
               CVector(std::max(box.max.x, box.max.y), model.max.z, 0.0f) * 1.2f};
        // The flat box needs a level frame, so the tilt is dropped and only the heading and
        // position are kept.
        obstacle.frame.SetRotateZKeepPosition(entity.GetHeading());
    }
    // The centre is still in the model's own axes, so it goes through the entity's full matrix,
    // not through the frame that may just have been levelled.
    obstacle.centre = entity.matrix.TransformPoint(centre);
    return obstacle;
}

/// Its sides are seen mirrored from the ground.
bool IsUpsideDownVehicle(const CEntity& entity) {
    return entity.IsVehicle() && entity.GetUp().z < 0.0f;
}

bool IsGettingInto(const CPed& ped, const CEntity& entity) {
    const ePedObjective objective = ped.objective.current;
    // The entity must be the very one that the pedestrian seeks; passing another vehicle on the
    // way to its own is ordinary avoidance.
    return ped.seek.entity == &entity && entity.IsVehicle() &&
           (objective == ePedObjective::EnterAsPassenger || objective == ePedObjective::EnterAsDriver ||
            objective == ePedObjective::SolicitAtVehicle);
}

Approach GetApproach(const CPed& ped, const CEntity& entity, const Obstacle& obstacle) {
    // Headings grow to the left, so a target heading of 1.0 and a bearing of 0.6 give a preference
    // of 0.4: the goal lies left of the centre.
    const float bearing = (obstacle.centre - ped.GetPosition()).Heading();
    Approach approach = {.side = GetSideOfBox(obstacle.box, entity.GetHeading(), bearing),
                         .preference = WrapRadiansClamped(ped.targetHeading - bearing)};
    if (IsGettingInto(ped, entity)) {
        // Left at None for everybody else, which makes both WantsLeftDoor and WantsRightDoor
        // false.
        approach.door = ped.doorId;
        approach.doorAtBack = entity.AsVehicle()->vehicleFlags.Test(VehicleFlag::TwinRearDoors) &&
                              (ped.doorId == eVehicleDoorId::RearLeft || ped.doorId == eVehicleDoorId::RearRight);
    }
    return approach;
}

/// The corner to make for when the preferred way round is barred; else none.
PedAvoidCorner ChooseOtherWay(const Approach& approach, const CornerBlockers& blockers) {
    const auto when = [](bool barred, PedAvoidCorner corner) { return barred ? corner : None; };
    // With every corner barred no detour is better than another, so the choice falls back to the
    // pedestrian's preference.
    if (blockers.AreAllBlocked()) {
        return None;
    }
    switch (approach.side) {
    case BoxSide::Left:
        if (approach.WantsLeftDoor()) {
            return None;
        }
        // Seen from the left side, the front is on the pedestrian's left hand. If that end is
        // ruled out, the far rear corner is chosen, and GetNextCorner leads there by way of
        // RearLeft.
        return approach.preference > 0.0f ? when(blockers.RulesOutFront(), RearRight)
                                          : when(blockers.RulesOutRear(), FrontRight);
    case BoxSide::Right:
        if (approach.WantsRightDoor()) {
            return None;
        }
        return approach.preference >= 0.0f ? when(blockers.RulesOutRear(), FrontLeft)
                                           : when(blockers.RulesOutFront(), RearLeft);
    case BoxSide::InFront:
        // Somebody facing the front has the obstacle's right side on its left hand, so left and
        // right swap here. Wanting a left door overrides the preference.
        return approach.preference >= 0.0f && !approach.WantsLeftDoor()
                   ? when(blockers.RulesOut(FrontRight, FrontLeft, RearLeft), RearLeft)
                   : when(blockers.RulesOut(FrontLeft, FrontRight, RearRight), RearRight);
    case BoxSide::Behind:
        return approach.preference > 0.0f || approach.WantsLeftDoor()
                   ? when(blockers.RulesOut(RearLeft, FrontRight, RearRight), FrontRight)
                   : when(blockers.RulesOut(RearRight, FrontLeft, RearLeft), FrontLeft);
    }
    return None;
}

/// The corner on its own side of the obstacle that lies on the way to the chosen one.
PedAvoidCorner GetNextCorner(const Approach& approach, PedAvoidCorner chosen) {
    // Used only when no corner was chosen; a chosen corner decides the direction by itself.
    const bool turnsLeft = approach.preference > 0.0f;
    const bool toFront = chosen == FrontLeft || chosen == FrontRight;
    const bool toLeft = chosen == FrontLeft || chosen == RearLeft;
    switch (approach.side) {
    case BoxSide::Left:
        // A pedestrian on the left with RearRight chosen is sent to RearLeft first. Once it is
        // behind the obstacle, the same choice yields RearRight.
        return (chosen == None ? turnsLeft : toFront) ? FrontLeft : RearLeft;
    case BoxSide::Right:
        return (chosen == None ? !turnsLeft : toFront) ? FrontRight : RearRight;
    case BoxSide::InFront:
        return (chosen == None ? !turnsLeft : toLeft) ? FrontLeft : FrontRight;
    case BoxSide::Behind:
        return (chosen == None ? turnsLeft : toLeft) ? RearLeft : RearRight;
    }
    return None;
}

/// The same for somebody who is getting in; none when the door is in reach.
PedAvoidCorner GetCornerTowardsDoor(const Approach& approach, PedAvoidCorner chosen, const CornerBlockers& blockers) {
    const auto leftOrRight = [&](PedAvoidCorner left, PedAvoidCorner right) {
        // A wanted left door wins even if that corner is blocked. Otherwise the right corner is
        // taken unless it alone is blocked.
        return approach.WantsLeftDoor() || (!blockers.IsFree(right) && blockers.IsFree(left)) ? left : right;
    };
    if (approach.side == BoxSide::InFront) {
        return leftOrRight(FrontLeft, FrontRight);
    }
    if (approach.side == BoxSide::Behind) {
        // From behind, a van's rear doors are directly ahead and no corner is needed.
        return approach.doorAtBack ? None : leftOrRight(RearLeft, RearRight);
    }
    const bool onLeft = approach.side == BoxSide::Left;
    // On the side away from the door it has to go round like anybody else, so the ordinary rule
    // applies.
    if (!(onLeft ? approach.WantsLeftDoor() : approach.WantsRightDoor())) {
        return GetNextCorner(approach, chosen);
    }
    // A van's rear door is reached round the rear corner of this side; a side door needs no
    // detour.
    return approach.doorAtBack ? (onLeft ? RearLeft : RearRight) : None;
}

/// Scales the time allowed for reaching the corner.
float GetSlowness(const CPed& ped, bool gettingIn) {
    if (const CPlayerPed* player = ped.AsPlayer()) {
        // The test for a positive blend also guards the division. A blend of 1 gives 2, the same
        // as a walking pedestrian, and zero means that no time is allowed.
        return gettingIn || player->moveBlend <= 0.0f ? 0.0f : 2.0f / player->moveBlend;
    }
    if (ped.gait == ePedGait::Walk) {
        return 2.0f;
    }
    // Jogging and the gaits below walking get zero, so their reaction time falls due at once.
    return ped.gait >= ePedGait::Run ? 0.5f : 0.0f;
}

void WalkAwayFrom(CPed& ped, CEntity& entity) {
    // Read before the flee call, so that the test below goes by the gait the pedestrian arrived
    // with.
    const bool running = ped.gait >= ePedGait::Run;
    ped.SetFleeFromEntity(&entity, 5000);
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    ped.wander.nextNode = nullptr;
    if (!running) {
        ped.SetGait(ePedGait::Walk);
    }
}

void SteerForCorner(CPed& ped, const CEntity& entity, const Obstacle& obstacle, PedAvoidCorner corner) {
    CVector2D local = obstacle.Corner(corner);
    // The side was judged from the ground, but the frame of an overturned vehicle swaps left and
    // right. Without the flip the point would lie on the opposite side.
    if (IsUpsideDownVehicle(entity)) {
        local.x = -local.x;
    }
    ped.avoid.point = obstacle.frame.TransformPoint({local, 0.0f}).XY();
    const CVector2D offset = ped.avoid.point - ped.GetPosition().XY();
    const float bearing = offset.Heading();
    // When that is the way in which it is already pressing against a wall, another has to do.
    if (bearing != ped.heading || !ped.pedFlags.Test(PedFlag::WallContact)) {
        ped.targetHeading = bearing;
    } else if (ped.targetHeading == bearing) {
        // Reached only when it is both facing and aiming at the corner against the wall. Any other
        // target heading is left alone, so that an escape already begun is not undone.
        ped.targetHeading = entity.GetHeading() + kPi;
    }
    // Three units at a walk allow 1680 ms. Twenty units count as 8 for an ordinary obstacle and
    // allow 4480 ms, while a distance near zero still counts as 0.5.
    const float leg = std::min(std::max(offset.Length(), 0.5f), obstacle.longestLeg);
    ped.reactionTime = CFrameTimer::gameTime +
                       SaturatingCast<uint32_t>(leg * GetSlowness(ped, IsGettingInto(ped, entity)) * kWalkMsPerUnit);
}

} // namespace

void CPed::StepAwayFromVehicle(CEntity* entity, PedStepAway mode) {
    const bool optional = mode == PedStepAway::IfAlert;
    // A step under way is not restarted. The optional mode never takes control from the player.
    if (state == ePedState::EvasiveStep || !IsAliveAndActive() ||
        (optional && (IsPlayer() || !pedFlags.Test(PedFlag::ReactsToThreats)))) {
        return;
    }
    const float bearing = (entity->GetPosition() - GetPosition()).Heading();
    const bool toyCar = entity->modelIndex == FixedModel::ToyCar;
    // More than a quarter turn from its heading, the vehicle is behind its back and goes unnoticed
    // unless it hoots or is a toy car. Hooting also makes the step certain.
    if (optional && std::abs(WrapRadiansClamped(bearing - heading)) > kHalfPi) {
        if (IsHooting(*entity)) {
            mode = PedStepAway::Step;
        } else if (!toyCar) {
            return;
        }
    }

    SetLookAtEntity(entity, true);
    AnimId anim = AnimId::IdleTaxi;
    float newHeading = bearing;
    // An alert pedestrian that was not hooted at from behind turns to the vehicle with the taxi
    // animation about half the time; a toy car always makes it step.
    if (Random_Below(2) != 0 || mode != PedStepAway::IfAlert || toyCar) {
        anim = mode == PedStepAway::Cower ? AnimId::HandsCower : AnimId::EvadeStep;
        newHeading = GetHeadingOutOfWay(*this, *entity);
    }
    // No new animation means no change of heading or state, so a clip already playing is not begun
    // again.
    CAnimAssoc* assoc = mode <= PedStepAway::Cower && FindAnim(anim) == nullptr ? BlendAnim(anim, 8.0f) : nullptr;
    if (assoc == nullptr) {
        return;
    }
    assoc->flags.Clear(AssocFlag::FreeWhenFaded);
    assoc->SetFinishCallback(EvasiveAnimDone, this);
    if (mode == PedStepAway::IfAlert) {
        RequestSpeech(SpeechPhrase::Evade);
    }
    // Both headings are set together, so the pedestrian faces the new way at once and has no turn
    // left to make.
    heading = WrapRadiansClamped(newHeading);
    targetHeading = heading;
    StopAiming();
    if (CPlayerPed* player = AsPlayer()) {
        player->targeting.aimPitch = 0.0f;
    }
    // Must come before SetState, or the state to return to would be the evasive step itself.
    StorePreviousState();
    SetState(ePedState::EvasiveStep);
}

void CPed::PlanPathAroundVehicle(CEntity* entity) {
    // Somebody standing still has no path to bend.
    if (gait < ePedGait::Walk) {
        return;
    }
    if (IsNotMissionPed() && CModelIndices::Is(entity->modelIndex, ModelEntry::PhoneBooth)) {
        WalkAwayFrom(*this, *entity);
        return;
    }
    const Obstacle obstacle = MeasureObstacle(*entity);
    const Approach approach = GetApproach(*this, *entity, obstacle);

    CornerBlockers blockers;
    // The chosen corner is kept for 512 to 767 ms unless another entity gets in the way, which
    // spares the world probes on the calls between. The approach is still worked out afresh each
    // time.
    if (avoid.entity != entity || CFrameTimer::gameTime > avoid.endTime) {
        // Objects and overturned vehicles are not probed, so for them the corner choice rests on
        // the empty set of blockers.
        if (!entity->IsObject() && !IsUpsideDownVehicle(*entity)) {
            blockers = CornerBlockers(obstacle, *entity);
        }
        avoid.corner = ChooseOtherWay(approach, blockers);
        avoid.entity = entity;
        avoid.endTime = CFrameTimer::gameTime + 512 + Random_Below(256);
    }
    const PedAvoidCorner corner = IsGettingInto(*this, *entity) ? GetCornerTowardsDoor(approach, avoid.corner, blockers)
                                                                : GetNextCorner(approach, avoid.corner);
    // With no corner to make for, the target heading and reaction time stay as they were, and the
    // pedestrian carries on towards its goal or door.
    if (corner != None) {
        SteerForCorner(*this, *entity, obstacle, corner);
    }
}
