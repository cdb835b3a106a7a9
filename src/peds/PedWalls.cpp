// What a pedestrian does when it walks into a wall.

#include <algorithm>
#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/CopPed.h"
#include "peds/PedBumping.h"
#include "peds/PedStats.h"
#include "streaming/anim/AnimAssoc.h"
#include "traffic/RoadGraph.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

namespace {

/// A model that reaches less far than this from its origin is walked round.
constexpr float kSmallModelReach = 3.0f;
/// Frames without headway after which the angle to the wall no longer matters.
constexpr uint8_t kStuckFrames = 11;

// Angles between the heading and the way straight into the wall.
constexpr float kCrashAngle = DegToRad(15.0f);
constexpr float kBlockedAngle = DegToRad(20.0f);
constexpr float kCorneredAngle = DegToRad(25.0f);
constexpr float kDetourAngle = DegToRad(60.0f);
// The cosine of 30 degrees: a ped on a route vaults when it faces the wall within that angle.
constexpr float kVaultCosine = 0.866f;

constexpr float kNodeSearchRadius = 100.0f;

// The damage normal points away from the wall, so its reverse is the way in.
float HeadingIntoWall(const CPed& ped) {
    return (-ped.damageNormal).Heading();
}

bool IsStuck(const CPed& ped) {
    return ped.stuckFrames >= kStuckFrames;
}

void LoseTarget(CPed& ped) {
    // A ped that follows another calls after it and beckons, instead of counting as having lost
    // it.
    if (ped.objective.current == ePedObjective::GoToPed) {
        ped.StartTimedWait(ePedTimedWait::Beckon);
        ped.SetLookAtEntity(ped.objective.ped, false);
        ped.HoldLook(3000);
        ped.RequestSpeech(SpeechPhrase::WaitForMe);
        return;
    }
    // Counts a cop's bump when the wait begins, not on each further contact while it is still in
    // LostTarget.
    if (auto* cop = dynamic_cast<CCopPed*>(&ped); cop != nullptr && ped.waitKind != ePedTimedWait::LostTarget) {
        ++cop->bumpCount;
    }
    ped.StartTimedWait(ePedTimedWait::LostTarget, 5000);
}

// Needs objective.ped, which MeetWall has checked. Any target but the player is simply turned
// towards, as is the player when the wall is met at 20 degrees or more and the ped is not stuck.
// Otherwise it tries a vault, and gives up if the surface is steep; on a gentler slope it just
// carries on.
void PursuePastWall(CPed& ped, float angle) {
    if (!ped.objective.ped->IsPlayer() || (angle >= kBlockedAngle && !IsStuck(ped))) {
        ped.SetLookAtEntity(ped.objective.ped, false);
        ped.TurnTowardsLookTarget();
    } else if (ped.CanVaultObstacle(ped.damageNormal)) {
        ped.StartJump();
    } else if (ped.damageNormal.z <= 0.5f) {
        LoseTarget(ped);
    }
}

// The gait alone may have only just been set, so the running animation must also have taken over
// almost fully.
bool IsRunningFlatOut(const CPed& ped) {
    const auto dominates = [&](AnimId anim) {
        const CAnimAssoc* assoc = ped.FindAnim(anim);
        return assoc != nullptr && assoc->blendAmount > 0.9f;
    };
    return ped.gait >= ePedGait::Run && (dominates(AnimId::Run) || dominates(AnimId::Sprint));
}

void TurnBackFromWall(CPed& ped, CEntity& wall) {
    ped.avoid.entity = &wall;
    ped.avoid.endTime = CFrameTimer::gameTime + 2500;
    // MeetWall may have started a HitWall wait just before this call; it must not be cut short by
    // the turn.
    if (ped.waitKind != ePedTimedWait::HitWall) {
        ped.StartTimedWait(ePedTimedWait::TurnAround, 5000);
    }
    ped.reactionTime = CFrameTimer::gameTime + 5000;
    if (ped.flee.entity != nullptr) {
        ped.ProcessFlee(ped.flee.entity->GetPosition().XY());
    }
}

void FleeFromWall(CPed& ped, const CEntity& wall) {
    // A changed end time shows that the new flight was accepted. If it was not, the reaction time
    // is left alone.
    const uint32_t endBefore = ped.flee.endTime;
    ped.SetFleeFromPoint(wall.GetPosition().XY(), 5000);
    if (ped.flee.endTime != endBefore) {
        ped.reactionTime = CFrameTimer::gameTime + 500;
    }
}

// Turns the ped towards the nearer direction along the wall. With the way in at 0 degrees, a
// heading of 10 and a change rate of 1, the heading is nudged to 12 and the target becomes 12 +
// (90 - 12) / 2 = 51. A dead straight hit still gets a side, as copysign yields 1 or -1 but not 0.
void SlideAlongWall(CPed& ped) {
    const float side = std::copysign(1.0f, WrapRadiansClamped(ped.heading - HeadingIntoWall(ped)));
    ped.heading += side * DegToRad(2.0f) * ped.pedStats->headingChangeRate;
    ped.reactionTime = CFrameTimer::gameTime + 200;
    ped.targetHeading = ped.heading + WrapRadiansClamped(HeadingIntoWall(ped) + side * kHalfPi - ped.heading) / 2.0f;

    auto* cop = dynamic_cast<CCopPed*>(&ped);
    if (cop != nullptr && ped.objective.ped != nullptr) {
        const float bearing = (ped.objective.ped->GetPosition() - ped.GetPosition()).Heading();
        if (std::abs(WrapRadiansClamped(bearing - ped.targetHeading)) > DegToRad(150.0f)) {
            cop->targetBehind = true;
        }
    }
}

CVector PickPointClearOfWall(const CPed& ped) {
    // Up to a unit either way, in steps of 0.004.
    const auto scatter = [] { return static_cast<float>(Random_Below(501) - 250) * 0.004f; };
    return ped.GetPosition() + ped.damageNormal * 3.0f + CVector{scatter(), scatter(), 0.0f};
}

/// False when it does better to keep its heading.
bool HeadForFootpath(CPed& ped) {
    const CVector& position = ped.GetPosition();
    // The search starts four units out from the wall, which favours nodes on the ped's own side.
    const CRoadGraphNode* node = CRoadGraph::GetNode(
        CRoadGraph::FindNearestNode(position + ped.damageNormal * 4.0f, RoadNetwork::Peds, kNodeSearchRadius));
    if (ped.state == ePedState::SeekPosition || ped.state == ePedState::GoToVehicle) {
        // A ped with a goal takes the detour only if the node lies nearer to that goal than it
        // does itself.
        if (node == nullptr ||
            Distance2D(node->GetPosition(), ped.seek.point) >= Distance2D(position, ped.seek.point)) {
            return false;
        }
        ped.targetHeading = (node->GetPosition() - position).Heading();
    } else if (ped.state == ePedState::Wander && node != nullptr) {
        // Replacing the next node makes ProcessWander walk to this one, so the new heading lasts.
        ped.wander.nextNode = node;
        ped.targetHeading = (ped.SpreadPositionOf(*node) - position).Heading();
    } else {
        ped.targetHeading = ((node != nullptr ? node->GetPosition() : PickPointClearOfWall(ped)) - position).Heading();
        ped.reactionTime = CFrameTimer::gameTime + 500;
    }
    return true;
}

void TurnFromWall(CPed& ped) {
    const float headingBefore = ped.targetHeading;
    if (ped.objective.current == ePedObjective::AttackPedOnFoot ||
        ped.objective.current == ePedObjective::AttackPedAnyMeans) {
        SlideAlongWall(ped);
    } else if (!HeadForFootpath(ped)) {
        return;
    }
    ped.SetTargetHeading(ped.targetHeading);
    // The same target as before means that the last attempt led to this wall too, so a quarter
    // turn breaks the deadlock. Sliding and the last branch of HeadForFootpath have just set a
    // later reaction time, which leaves this to wandering and seeking peds.
    if (ped.targetHeading == headingBefore && CFrameTimer::gameTime > ped.reactionTime) {
        ped.targetHeading += kHalfPi;
        ped.reactionTime = CFrameTimer::gameTime + 200;
    }
    if (ped.state != ePedState::Wander && ped.state != ePedState::FleeFromEntity) {
        ped.wander.nextNode = nullptr;
    }
}

// The angle runs from 0, straight into the wall, to pi. Pursuit is settled first and excludes the
// rest. A crash does not return, so a fleeing ped can both crash and turn back. One that flees
// from an entity at 25 to 60 degrees, and is not stuck, takes the ordinary detour; at 60 or more
// nothing is changed.
void MeetWall(CPed& ped, CEntity& wall) {
    const float angle = std::abs(WrapRadiansClamped(ped.heading - HeadingIntoWall(ped)));
    if (ped.objective.ped != nullptr &&
        (ped.objective.current == ePedObjective::AttackPedOnFoot || ped.objective.current == ePedObjective::GoToPed)) {
        PursuePastWall(ped, angle);
        return;
    }
    if (angle < kCrashAngle && !ped.IsCop() && ped.waitKind == ePedTimedWait::None && ped.damageNormal.z < 0.3f &&
        IsRunningFlatOut(ped)) {
        ped.StartTimedWait(ePedTimedWait::HitWall);
    }
    if (ped.state == ePedState::FleeFromEntity && (angle < kCorneredAngle || IsStuck(ped))) {
        TurnBackFromWall(ped, wall);
    } else if (ped.state == ePedState::FleeFromPoint) {
        FleeFromWall(ped, wall);
    } else if (angle < kDetourAngle) {
        TurnFromWall(ped);
    }
}

void GetPastWall(CPed& ped, CEntity& wall) {
    const CVector& reach = wall.GetColModel().boundingBox.max;
    if (reach.x < kSmallModelReach && reach.y < kSmallModelReach) {
        ped.PlanPathAroundVehicle(&wall);
    } else if (ped.state != ePedState::FollowRoute) {
        MeetWall(ped, wall);
    } else if (DotProduct(ped.GetForward(), ped.damageNormal) < -kVaultCosine &&
               ped.CanVaultObstacle(ped.damageNormal)) {
        ped.StartJump();
    }
}

} // namespace

void ReactToWall(CPed& ped, CEntity& wall) {
    if (!ped.IsPlayer()) {
        GetPastWall(ped, wall);
    }
    ped.pedFlags.Set(PedFlag::WallContact);
}

// True if a line from the ped over the obstacle meets no building or object. In water it may leap
// regardless; a normal above 0.9 is nearly level ground, with nothing to vault.
bool CPed::CanVaultObstacle(const CVector& normal) const {
    if (groundSurface == SurfaceKind::Water) {
        return true;
    }
    if (normal.z > 0.9f) {
        return false;
    }
    CVector start = GetPosition();
    CVector leap = GetForward();
    if (const auto& spheres = GetColModel().spheres; normal.z > 0.17f && !spheres.empty()) {
        // A tilted normal means that the lowest sphere met an edge: the line passes just over that.
        const CCollisionSphere& legs = spheres[0];
        const float level = normal.Length2D();
        const float length = 1.0f + level * legs.radius;
        // Centre height less normal.z * radius is the height of the contact point, and 0.05 lifts
        // the line just above it.
        start.z += legs.centre.z + 0.05f - normal.z * legs.radius;
        // On the flatter slopes the line runs level into the obstacle and is lengthened. For
        // normal.z 0.6, level 0.8 and radius 0.35 the length is 1.28, times 2 / 0.8 = 2.5, so 3.2
        // units. The cap of 4 applies once level drops below 0.5.
        leap = normal.z > 0.5f ? CVector(-normal.XY().Normalised(), 0.0f) * (length * std::min(2.0f / level, 4.0f))
                               : leap * length;
    } else {
        start.z -= 0.15f;
    }
    return CWorldGrid::TestLineOfSight(start, start + leap, {.buildings = true, .objects = true});
}
