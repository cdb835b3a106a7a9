// Finding somebody or something to lock on to.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "effects/WorldSprite.h"
#include "frontend/text/ScreenSprite.h"
#include "gameplay/weapons/TargetMarker.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <cmath>
#include <limits>

namespace {

// Reaches this far to the side asked for, not to both sides.
constexpr float kShiftCone = DegToRad(50.0f);
// How far round a person's figure a touch still picks them, in virtual screen units.
constexpr float kWalkerMargin = 5.0f;
constexpr float kRiderMargin = 7.5f;
constexpr float kObjectBoxHalfHeight = kVirtualScreenHeight / 32.0f; ///< A script's target is a box 1/16 of the screen.

const CWeaponDataEntry& WeaponOf(const CPlayerPed& player) {
    return CWeaponData::Get(player.CurrentWeapon().type);
}

bool IsInRange(const CPlayerPed& player, const CEntity& entity) {
    const CVector offset = entity.GetPosition() - player.GetPosition();
    // Free aim leaves height out: a target 30 units ahead and 40 up counts as 30 away, but as 50
    // for a lock.
    return (player.targeting.freeAim ? offset.Length2D() : offset.Length()) <= WeaponOf(player).range;
}

// People inside cars are out of reach of a lock, riders of bikes are not. The player's followers
// are passed over unless they carry the flag that allows it.
bool CanLockOn(const CPlayerPed& player, const CPed& ped) {
    const CVehicle* vehicle = ped.OccupiedVehicle();
    const bool follows = ped.leader.Get() == &player && !ped.pedFlags.Test(PedFlag::TargetableInPlayerGroup);
    return &ped != &player && !ped.IsDyingOrDead() && (vehicle == nullptr || vehicle->IsBike()) && !follows &&
           !ped.pedFlags.Test(PedFlag::Untargetable) && IsInRange(player, ped) && player.HasClearViewOf(&ped) &&
           player.IsInWeaponCone(ped.GetPosition());
}

bool Threatens(const CPed& ped, const CPlayerPed& player) {
    const bool attacks =
        IsAnyOf(ped.objective.current, ePedObjective::AttackPedOnFoot, ePedObjective::AttackPedAnyMeans) &&
        ped.objective.ped.Get() == &player;
    // A ped without IgnoresPlayerAttacks counts as a threat on that ground alone; the other tests
    // matter for those that have the flag.
    return !ped.pedFlags.Test(PedFlag::IgnoresPlayerAttacks) || ped.attack.target.Get() == &player || attacks ||
           ped.state == ePedState::RopeDescent;
}

/// Calls `visit(CEntity&)` for each object that the script has made a target.
template <class Visit>
void ForEachExtraTarget(const CPlayerPed& player, Visit visit) {
    for (const int32_t handle : player.targeting.extraTargets) {
        // A slot whose handle yields no object is passed over.
        if (CObject* object = CPools::GetObjectFromHandle(handle)) {
            visit(*object);
        }
    }
}

/// Calls `visit(CEntity&, bool threatening)`.
template <class Visit>
void ForEachCandidate(const CPlayerPed& player, Visit visit) {
    for (CPed* ped : *CPools::PedPool) {
        if (CanLockOn(player, *ped)) {
            visit(*ped, Threatens(*ped, player));
        }
    }
    // The script's objects skip CanLockOn and count as threats, so the callers have to test the
    // range themselves.
    ForEachExtraTarget(player, [&visit](CEntity& object) { visit(object, true); });
}

// With no target it returns false and changes nothing, so callers can pass on the result of an
// empty search.
bool LockOn(CPlayerPed& player, CEntity* target) {
    if (target == nullptr) {
        return false;
    }
    player.SetTargetEntity(target);
    player.targeting.waitForTargetButton = true;
    // Otherwise the next shift would still search from the place of the dead target instead of
    // from the new one.
    player.targeting.deadTargetSeen = false;
    player.SetAimWeapon(target);
    return true;
}

bool LockOnAloud(CPlayerPed& player, CEntity* target) {
    if (!LockOn(player, target)) {
        return false;
    }
    if (WeaponOf(player).fireType != WeaponFireType::MELEE) {
        player.RequestSpeech(SpeechPhrase::PlayerLocksOn);
    }
    return true;
}

/// The search for what lies under a finger.
struct TouchSearch {
    /// The box reaches `margin` beyond the two points, on the screen.
    void Consider(CEntity& entity, const CVector& top, const CVector& bottom, float margin) {
        const std::optional<ScreenProjection> a = CWorldSprite::ProjectToScreen(top, false);
        const std::optional<ScreenProjection> b = CWorldSprite::ProjectToScreen(bottom, false);
        // A point that cannot be projected rules the entity out. The range is measured flat here,
        // whatever the aim mode.
        if (!a || !b || Distance2D(entity.GetPosition(), player.GetPosition()) > WeaponOf(player).range) {
            return;
        }
        // Half of the box with its sign, so that bottom plus half is the middle. A top of (100,
        // 40) and a bottom of (104, 100) give a half of (-2, -30) and a middle of (102, 70); with
        // a margin of 5, a touch counts within 7 across and 35 up or down.
        const CVector2D half = (a->position - b->position).XY() / 2.0f;
        const CVector2D miss = touch - (b->position.XY() + half);
        // The line of sight is tested last, so it runs just for a box that was hit and lies nearer
        // to the finger than the best so far.
        if (std::abs(miss.x) <= std::abs(half.x) + margin && std::abs(miss.y) <= std::abs(half.y) + margin &&
            miss.Length() < bestMiss &&
            CWorldGrid::TestLineOfSight(player.GetBonePosition(PedBodyPart::Head), entity.GetPosition(),
                                        {.buildings = true, .ignoreSeeThrough = true})) {
            bestMiss = miss.Length();
            best = &entity;
        }
    }

    const CPlayerPed& player;
    CVector2D touch;
    CEntity* best = nullptr;
    float bestMiss = std::numeric_limits<float>::max();
};

} // namespace

bool CPlayerPed::IsInWeaponCone(const CVector& point) const {
    const CVector offset = point - GetPosition();
    // Weapons aimed with the arm reach all round. The others need the point within 90 degrees to
    // either side of his heading and no steeper than 45 degrees: 10 units away on the flat allows
    // 10 up or down.
    return WeaponOf(*this).flags.Test(WeaponFlag::AimsWithArm) ||
           (std::abs(WrapRadiansClamped(offset.Heading() - heading)) <= kHalfPi &&
            std::abs(offset.z) <= offset.Length2D());
}

void CPlayerPed::ScoreTarget(CEntity* candidate, bool threatening, CEntity*& best, float& bestScore) const {
    if (!IsInRange(*this, *candidate)) {
        return;
    }
    const CVector offset = candidate->GetPosition() - GetPosition();
    // Higher is better. A threat on the screen, 10 units away and 0.5 radians off his heading,
    // gets -2.5 - 10 + 30 + 15 = 32.5; if it is also a mission ped, 72.5. Turning a full radian
    // costs as much as 5 units of distance.
    float score = -5.0f * std::abs(WrapRadiansClamped(offset.Heading() - GetHeading())) - offset.Length2D();
    score += threatening ? 30.0f : 0.0f;
    score += candidate->IsOnScreen() ? 15.0f : 0.0f;
    // The double negative gives the bonus to mission peds.
    score += candidate->IsPed() && !candidate->AsPed()->IsNotMissionPed() ? 40.0f : 0.0f;
    // On equal scores the earlier candidate stays.
    if (score > bestScore) {
        bestScore = score;
        best = candidate;
    }
}

bool CPlayerPed::FindAutoTarget() {
    // A target still in range is kept without a new search. One out of range is dropped and the
    // call fails, so the search for another waits for the next call.
    if (attack.target) {
        if (Distance2D(attack.target->GetPosition(), GetPosition()) <= WeaponOf(*this).range) {
            return true;
        }
        SetTargetEntity(nullptr);
        return false;
    }
    CEntity* best = nullptr;
    float bestScore = -10'000.0f;
    ForEachCandidate(*this,
                     [&](CEntity& entity, bool threatening) { ScoreTarget(&entity, threatening, best, bestScore); });
    return LockOnAloud(*this, best);
}

bool CPlayerPed::ShiftTarget(bool toLeft) {
    if (!attack.target && !targeting.deadTargetSeen) {
        return false;
    }
    // Bearings are taken from the camera and not from the player, so that left and right match
    // what is on the screen.
    const auto bearingOf = [](const CVector& point) { return (point - gCamera.GetPosition()).Heading(); };
    const float from =
        bearingOf(targeting.deadTargetSeen ? targeting.deadTargetPosition : attack.target->GetPosition());
    CEntity* best = nullptr;
    float bestAngle = kShiftCone;
    ForEachCandidate(*this, [&](CEntity& entity, bool /*threatening*/) {
        // The sign is turned for a shift to the right, so that the side asked for is positive.
        // Bearings of -10 and -30 degrees become 10 and 30, and the 10 wins; anything on the other
        // side is negative and drops out.
        const float angle = WrapRadiansClamped(bearingOf(entity.GetPosition()) - from) * (toLeft ? 1.0f : -1.0f);
        // The current target has to be left out: at an angle of 0 it would beat all others.
        if (&entity != attack.target.Get() && angle >= 0.0f && angle < bestAngle && IsInRange(*this, entity)) {
            bestAngle = angle;
            best = &entity;
        }
    });
    return LockOnAloud(*this, best);
}

bool CPlayerPed::FindTargetOnScreen(bool testOnly, float x, float y) {
    TouchSearch search{*this, {x, y}};
    for (CPed* ped : *CPools::PedPool) {
        // CanLockOn is not asked here, so a touch can also pick a follower or somebody outside the
        // weapon's cone.
        if (ped != this && !ped->pedFlags.Test(PedFlag::Untargetable) && !ped->IsDyingOrDead() &&
            !IsAnyOf(ped->state, ePedState::InVehicle, ePedState::Passenger)) {
            CVector top;
            CVector bottom;
            ped->GetTargetExtents(top, bottom, true);
            search.Consider(*ped, top, bottom, ped->inVehicle ? kRiderMargin : kWalkerMargin);
        }
    }
    ForEachExtraTarget(*this, [&search](CEntity& object) {
        // Both points are the same, so the box has no size of its own and the margin makes all of
        // it.
        search.Consider(object, object.GetPosition(), object.GetPosition(), kObjectBoxHalfHeight);
    });
    // A test ends here, before the lock or the camera is changed.
    if (testOnly) {
        return search.best != nullptr;
    }
    // Touching the current target does not count as a new one and goes on to the steps below.
    if (search.best != nullptr && search.best != attack.target.Get()) {
        return LockOn(*this, search.best);
    }
    // Nothing new under the finger: the touch controls let go of the lock, or free aim settles on the target.
    if (!targeting.freeAim) {
        if (gTouchControls != nullptr) {
            gTouchControls->ClearLockOn();
        }
        return false;
    }
    if (attack.target) {
        AimFreelyAt(attack.target->GetPosition());
    }
    gCamera.m_freeLookAngle = 0.0f;
    return false;
}
