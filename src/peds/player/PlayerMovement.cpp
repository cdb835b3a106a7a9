// From the stick to the player's heading and pace.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Vehicle.h"
#include "world/collision/SurfaceGripTable.h"

#include <algorithm>

namespace {

constexpr float kWalkStick = 60.0f; ///< A stick this far out is a full walk.
constexpr float kLungeStick = 120.0f;
constexpr float kBlendRise = 0.07f; ///< For each time step.

// Radians per time step at which he can swing a weapon round while using it.
constexpr float kSlowSwing = 0.01785f;
constexpr float kHeavySwing = 0.02454f;
constexpr float kGunSwing = 0.02805f;
constexpr float kFastSwing = 0.03927f;

// Looks the flag up for the weapon in hand at this moment, so the answer can change as soon as he
// switches.
bool WeaponHas(const CPlayerPed& ped, WeaponFlag flag) {
    return CWeaponData::Get(ped.CurrentWeapon().type).flags.Test(flag);
}

// Gives a centred stick while he aims freely, or while he has a target and a weapon that does not
// allow walking with one. MoveInFightStance reads the pad directly and is not held back by this.
CVector2D ReadStick(const CPlayerPed& ped, const CPad& pad) {
    if (ped.targeting.freeAim || (ped.attack.target && !WeaponHas(ped, WeaponFlag::MovesWhileTargeting))) {
        return {};
    }
    return {static_cast<float>(pad.WalkX()), static_cast<float>(pad.WalkY())};
}

float HeadingOfStick(const CVector2D& stick) {
    // The pad's y runs opposite to the world's, hence the minus. Taking off the camera heading
    // makes the result relative to the view.
    return WrapRadiansClamped(CVector2D(stick.x, -stick.y).Heading() - gCamera.m_heading);
}

/// 0 when he turns freely.
float AttackTurnRate(const CPlayerPed& ped) {
    // With a target, or outside an attack, the result is 0, and MoveByStick then points him
    // straight where the stick points.
    if (ped.state != ePedState::Attack || ped.attack.target) {
        return 0.0f;
    }
    const SceneElementGroup* body = ped.GetElementGroup();
    const bool aiming =
        ElementGroupHasAnim(body, AnimId::WeaponCrouchFire) || ElementGroupHasAnim(body, AnimId::WeaponSpecial);
    const WeaponType weapon = ped.CurrentWeapon().type;
    using enum WeaponType;
    // A club is slowed only by its aimed swing; otherwise it turns as bare hands do.
    if (IsAnyOf(weapon, GolfClub, NightStick, BaseballBat) && aiming) {
        return kSlowSwing;
    }
    if (IsAnyOf(weapon, M60, Minigun, HeliCannon)) {
        return kSlowSwing;
    }
    if (weapon == Chainsaw) {
        // The reload animation is tested first, so it decides the rate even when an aiming
        // animation is present too.
        return ElementGroupHasAnim(body, AnimId::WeaponReload) ? kHeavySwing : (aiming ? kSlowSwing : kFastSwing);
    }
    if (weapon == FlameThrower) {
        return kFastSwing;
    }
    const bool isGun = IsShotgun(weapon) || IsAnyOf(weapon, Python, Uzi, Mp5, M4, Ruger);
    // The condition covers both parts of the or: crouching gives the gun rate to whatever weapon
    // gets this far, even one that is no gun.
    return isGun || ped.pedFlags.Test(PedFlag::Ducking) ? kGunSwing : 0.0f;
}

/// He speeds up gradually but slows at once.
void FollowStickLength(CPlayerPed& ped, const CVector2D& stick) {
    // With the stick at 120 the goal is 2.0, and from rest he needs about 29 time steps at 0.07
    // each to reach it. With the stick released the minimum is 0 at once.
    ped.moveBlend = std::min(stick.Length() / kWalkStick, ped.moveBlend + kBlendRise * CFrameTimer::timeStep);
}

/// Keeps a jump from hanging on an edge.
void NudgeStalledJump(CPlayerPed& ped) {
    // Against a wall with little grip he will slide down by himself, so he gets no push.
    const bool slides = ped.pedFlags.Test(PedFlag::WallContact) &&
                        CSurfaceGripTable::SurfaceGrip(ped.groundSurface, SurfaceKind::Flesh) <= 0.6f;
    // Stalled means falling in a jump, yet having moved less than 0.02 per time step and with a
    // speed below 0.1, whose square is the 0.01 tested here.
    if (ped.state == ePedState::Jump && ped.pedFlags.Test(PedFlag::Falling) &&
        !ped.pedFlags.Test(PedFlag::OnSteepSlope) && ped.IsCollidable() && !slides &&
        ped.distanceMoved < 0.02f * CFrameTimer::timeStep && ped.moveSpeed.LengthSquared() < 0.01f) {
        ped.AddMoveForceClamped({DirectionOfHeading(ped.heading).XY() * 3.0f, 0.05f});
    }
}

void JumpOrDive(CPlayerPed& ped) {
    // A pending warning about a vehicle turns the jump into a dive. Both fields are cleared
    // afterwards, so that one warning gives one dive, and the next press is an ordinary jump.
    if (ped.evadeFrames != 0 && ped.evadeFrom) {
        ped.EvadeVehicle(ped.evadeFrom, true);
        ped.evadeFrames = 0;
        ped.evadeFrom = nullptr;
    } else {
        ped.StartJump();
    }
}

void SprintAnimateAndJump(CPlayerPed& ped, const CPad& pad) {
    const bool heavy = WeaponHas(ped, WeaponFlag::Heavy);
    if (pad.SprintHeld() && !heavy && ped.groundSurface != SurfaceKind::SteepSlope) {
        // The gait is set ahead of UpdateMoveAnims so that the animations of this frame can follow
        // it.
        ped.SetGait(ePedGait::Sprint);
    }
    if (ped.state != ePedState::Fight) {
        ped.UpdateMoveAnims();
    }
    if (pad.JumpPressed() && !heavy && !ped.targeting.freeAim && !ped.pedFlags.Test(PedFlag::Falling) &&
        ped.state != ePedState::Jump) {
        // The attack and the target are ended before the jump begins, so neither carries on into
        // it.
        ped.FinishAttack();
        ped.StopTargeting();
        JumpOrDive(ped);
    }
}

} // namespace

void CPlayerPed::MoveByStick(CPad& pad) {
    CVector2D stick = ReadStick(*this, pad);
    if (pedFlags.Test(PedFlag::SkipMoveFrame)) {
        pedFlags.Clear(PedFlag::SkipMoveFrame);
        stick = {};
    }
    const float turnRate = AttackTurnRate(*this);
    if (stick != CVector2D()) {
        const float swing = turnRate * stick.x / CPadState::kStickRange * CFrameTimer::timeStep;
        // While a turn rate applies, the stick's x swings him from his present heading: full right
        // with a gun takes off 0.02805 radians per time step. Otherwise the stick names the
        // heading outright. A centred stick leaves the old target heading alone.
        targetHeading = turnRate > 0.0f ? heading - swing : HeadingOfStick(stick);
    }
    // Pulling back while his turning is limited counts as no stick, so he stops instead of walking
    // on in the direction he faces.
    FollowStickLength(*this, turnRate > 0.0f && stick.y > 0.0f ? CVector2D() : stick);
    NudgeStalledJump(*this);
    SprintAnimateAndJump(*this, pad);
    UpdateIdleAnims(pad);
}

void CPlayerPed::MoveFacingCamera(CPad& pad) {
    // He faces where the camera looks whatever the stick does; the stick's length sets only his
    // pace.
    targetHeading = WrapRadiansClamped(-gCamera.m_heading);
    FollowStickLength(*this, ReadStick(*this, pad));
    NudgeStalledJump(*this);
    SprintAnimateAndJump(*this, pad);
}

void CPlayerPed::MoveInFightStance(CPad& pad) {
    const CVector2D stick(static_cast<float>(pad.WalkX()), static_cast<float>(pad.WalkY()));
    if (stick != CVector2D()) {
        targetHeading = HeadingOfStick(stick);
        if (stick.Length() > kLungeStick) {
            fight.advance = true;
        }
        // A stick at (50, 40) has a length of about 64, enough with sprint held to break off the
        // attack but too short for the lunge above.
        if (stick.Length() > kWalkStick && pad.SprintHeld()) {
            pedFlags.Clear(PedFlag::KeepAttacking);
        }
    }
    if (pad.JumpPressed() && !WeaponHas(*this, WeaponFlag::Heavy)) {
        JumpOrDive(*this);
    }
}
