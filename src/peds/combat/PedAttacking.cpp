// Starting an attack with the current weapon: a shot, a swing, a throw or the fight stance, and whom a swing would
// meet.

#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/combat/AttackSteps.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "world/WorldGrid.h"

namespace {

// How long a ped other than the player holds back its next attack after finding its muzzle
// blocked.
constexpr uint32_t kBlockedRetryMs = 1500;
constexpr uint32_t kLookAtFallenMs = 100;
constexpr float kMuzzleTestRadius = 0.2f;
/// A target this close on the ground plane but this far above or below is on another floor.
constexpr float kTargetCloseDistance = 1.6f;
constexpr float kFloorDifference = 3.0f;
constexpr float kLongGunReach = 1.6f;
constexpr float kShortReach = 1.1f;
constexpr float kMeleeHalfAngle = 60.0f; ///< Degrees either side of the heading.
constexpr float kFightReach = 1.6f;
/// A gun fired this close to somebody turns into a fight swing.
constexpr uint8_t kCloseSwingChoice = 200;

using attack::Weapon;

// A standing ped passes with any weapon; the flag matters only while ducking.
bool CanFireDucked(const CPed& ped) {
    return !ped.pedFlags.Test(PedFlag::Ducking) || attack::Has(ped, WeaponFlag::FiresCrouched);
}

bool IsMuzzleBlocked(const CPed& ped) {
    const CVector muzzle =
        ped.GetPosition() + ped.matrix.right * 0.1f + ped.matrix.forward * 0.2f + ped.matrix.up * 0.35f;
    // The ped itself is left out, or its own body could block the shot. The call also fills
    // sphereContacts, so the surface must be read before another sphere test is made.
    const CEntity* hit =
        CWorldGrid::FindEntityTouchingSphere(muzzle, kMuzzleTestRadius, &ped, {.buildings = true, .objects = true});
    if (hit == nullptr) {
        return false;
    }
    // Shots pass through mesh, railings, wire and lattice.
    const SurfaceKind surface = CWorldGrid::sphereContacts[0].surfaceB;
    return surface != SurfaceKind::Mesh && surface != SurfaceKind::Railing && surface != SurfaceKind::WireFence &&
           surface != SurfaceKind::Lattice;
}

/// Raises the weapon at the target or along the heading; false when the muzzle is inside a wall.
bool AimOrFindBlocked(CPed& ped, CEntity* target) {
    // For the player a blocked muzzle just ends the attempt. Other peds also note the blocked line
    // and the time, and wait 1500 ms, so they do not try again every frame.
    if (IsMuzzleBlocked(ped)) {
        if (!ped.IsPlayer()) {
            ped.pedFlags.Set(PedFlag::LineOfFireBlocked);
            ped.DelayNextAttack(kBlockedRetryMs);
            ped.attack.blockedSince = CFrameTimer::gameTime;
        }
        return false;
    }
    CPlayerPed* player = ped.AsPlayer();
    // A target takes precedence over the heading. The camera's pitch is used only for a player
    // without a target, in a following view and with a weapon that does not aim with the arm.
    if (target != nullptr) {
        ped.SetAimAtEntity(target);
    } else if (attack::Has(ped, WeaponFlag::AimsWithArm)) {
        ped.SetAimHeading(ped.heading);
    } else if (player != nullptr && gCamera.ActiveView().IsFollowingPlayer()) {
        ped.SetAimHeading(ped.heading);
        player->targeting.aimPitch = gCamera.GetAimPitch();
    }
    return true;
}

/// True when a shot at close quarters became a fight swing, or was given up for another ped.
bool SwingsInstead(CPed& ped, CEntity* target, CPed* victim) {
    const eCamMode mode = gCamera.RequestedPlayerMode();
    const bool scoped = mode == eCamMode::Sniper || mode == eCamMode::RifleFirstPerson ||
                        mode == eCamMode::MovingSniper || mode == eCamMode::MovingRifle ||
                        mode == eCamMode::MountedGun || mode == eCamMode::PhotoCamera;
    const CPlayerPed* player = ped.AsPlayer();
    // In a first-person view or with a locked target the shot stays a shot, even with somebody
    // right in front.
    if (scoped || (player != nullptr && player->IsTargetLocked())) {
        return false;
    }
    // With a victim given, only that ped is considered and Other cannot come back. Without one,
    // for example when the target is a vehicle, a lone ped in reach gives Preferred and two or
    // more give Other.
    const MeleeTarget near = ped.FindMeleeTargetInFront(victim, ped.IsPlayer());
    if (near == MeleeTarget::None) {
        return false;
    }
    ped.StopAiming();
    const bool hasVehicleTarget = ped.objective.vehicle != nullptr;
    // True without a fight: the attack is dropped, because the ped in the way is not the one it
    // was meant for.
    if (near == MeleeTarget::Other && (target != nullptr || (!ped.IsPlayer() && hasVehicleTarget))) {
        return true;
    }
    ped.StartFight(kCloseSwingChoice);
    return true;
}

void BeginStandingAttack(CPed& ped, CEntity* target) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    // Set this early because the states and steps below may return at once. Weapons that do not
    // keep their target lose it again just before the attack starts.
    ped.attack.target = target;
    const bool keepsTarget = weapon.flags.Test(WeaponFlag::KeepsTarget);
    if (keepsTarget && weapon.fireType != WeaponFireType::MELEE && !AimOrFindBlocked(ped, target)) {
        return;
    }
    // Comes after the aiming, so repeated calls during an attack keep the aim up to date without
    // restarting the animation.
    if (ped.state == ePedState::Attack) {
        ped.pedFlags.Set(PedFlag::KeepAttacking);
        return;
    }
    CPed* victim = AsPedOrNull(target);
    if (ped.IsPlayer()) {
        // This press has started the attack; it is not to start another.
        CPad& pad = CPad::Player();
        // With the old state equal to the new one the button reads as held, not as newly pressed.
        pad.OldState.ButtonB = pad.NewState.ButtonB;
    } else if (victim != nullptr && !victim->IsAliveAndActive()) {
        // A ped with a bat waits, startled, for its victim to get up. StartAttack refuses to run
        // during that wait, which spaces out the blows.
        if (ped.CurrentWeapon().type == WeaponType::BaseballBat && victim->state == ePedState::GettingUp) {
            ped.StartTimedWait(ePedTimedWait::Startled);
        }
        ped.SetLookAtEntity(victim, false);
        ped.HoldLook(kLookAtFallenMs);
        return;
    }
    const bool gun =
        weapon.fireType == WeaponFireType::INSTANT_HIT || ped.CurrentWeapon().type == WeaponType::FlameThrower;
    // Tested before the state changes, so a shot that turns into a swing leaves no attack state
    // behind.
    if (gun && SwingsInstead(ped, target, victim)) {
        return;
    }
    if (!keepsTarget) {
        ped.attack.target = nullptr;
    }
    // SetAimWeapon has already stored the state from before the aiming. Storing again here would
    // replace it with AimGun.
    if (ped.state != ePedState::AimGun) {
        ped.StorePreviousState();
    }
    ped.SetState(ePedState::Attack);
    ped.SetGait(ePedGait::Still);
    attack::StartAttackAnim(ped, attack::ChooseAttackAnim(ped, false));
}

void BeginMovingAttack(CPed& ped) {
    // A swing on the move cannot be prolonged or restarted by further calls while it lasts.
    if (ped.state == ePedState::Attack) {
        return;
    }
    ped.SetState(ePedState::Attack);
    ped.pedFlags.Clear(PedFlag::KeepAttacking);
    // Weapons that swing on the move keep that swing in the reload slot of their animation group.
    if (CAnimAssoc* swing = ped.BlendAnim(AnimId::WeaponReload, 8.0f, Weapon(ped).animGroup)) {
        swing->flags.Set(AssocFlag::Playing);
        // An animation that has already run to its end would show nothing, so it is rewound.
        if (swing->currentTime >= swing->GetDuration()) {
            swing->Start(0.0f);
        }
        // Tied to the removal of the animation and not to its end, so the attack is also closed
        // when the swing is cut short.
        swing->SetDeleteCallback(CPed::AttackAnimFinishedCB, &ped);
    }
}

bool IsOnAnotherFloor(const CPed& ped, const CEntity* target) {
    if (target == nullptr) {
        return false;
    }
    const CVector offset = target->GetPosition() - ped.GetPosition();
    // Both conditions are needed. A target 1 unit away and 3.5 higher is refused, while one 10
    // units away and 3.5 higher, as on a slope, may be attacked.
    return offset.Length2D() < kTargetCloseDistance && std::abs(offset.z) > kFloorDifference;
}

} // namespace

void CPed::StartAttack(CEntity* target) {
    const CWeaponDataEntry& weapon = Weapon(*this);
    // The signed difference survives the wrap of the millisecond clock: with a next attack at
    // 4294967290 and a game time of 10 it is 16, so the attack may start.
    if (static_cast<int32_t>(CFrameTimer::gameTime - attack.nextAttackTime) < 0 ||
        waitKind == ePedTimedWait::Startled || !CanFireDucked(*this) || IsOnAnotherFloor(*this, target)) {
        return;
    }
    if (weapon.flags.Test(WeaponFlag::HasReloadAnim) &&
        (FindAnim(AnimId::WeaponReload) != nullptr || FindAnim(AnimId::WeaponCrouchReload) != nullptr)) {
        // The flag is also cleared here. It stays up during a reload only for a player who is
        // attacking and still holds fire.
        pedFlags.Set(PedFlag::KeepAttacking, IsPlayer() && state == ePedState::Attack && attack::FireHeld(*this));
        return;
    }
    const bool moving = IsMovingGait(gait) || (AsPlayer() != nullptr && AsPlayer()->moveBlend >= 1.0f);
    const bool swingsOnTheMove = weapon.flags.Test(WeaponFlag::SwingsOnTheMove);
    if (IsFistWeapon(CurrentWeapon().type) || weapon.flags.Test(WeaponFlag::UsedInFightStance)) {
        // A ped already fighting, slower than a walk, marked by its stats, or holding a weapon
        // without a moving swing stops to fight. The rest strike in passing.
        const bool takesStance = state == ePedState::Fight || gait < ePedGait::Walk ||
                                 (pedStats != nullptr && pedStats->flags.Test(PedStatFlag::AlwaysTakesStance)) ||
                                 !swingsOnTheMove;
        if (!IsPlayer() && takesStance) {
            // The draw is shifted by one to give 1 to 255, so StartFight does not receive 0 from
            // here.
            StartFight(static_cast<uint8_t>(Random_Below(255) + 1));
        } else if (swingsOnTheMove) {
            // Without a swing on the move the player's fights start from the controls.
            BeginMovingAttack(*this);
        }
        return;
    }
    if (swingsOnTheMove && moving) {
        BeginMovingAttack(*this);
    } else {
        BeginStandingAttack(*this, target);
    }
}

MeleeTarget CPed::FindMeleeTargetInFront(const CPed* preferred, bool forPlayer) const {
    const float reach = CurrentWeapon().IsLongGun() ? kLongGunReach : kShortReach;
    // Without a preferred ped everybody within reach qualifies; with one, nobody else does.
    const auto inReach = [&](const CPed* other) {
        return other != nullptr && (preferred == nullptr || other == preferred) &&
               DistanceBetween(*this, *other) < reach;
    };
    int candidates = 0;
    // The peds are counted in a first pass because the answer for the one found below depends on
    // whether it is alone in reach. Its direction plays no part in the count.
    for (size_t i = 0; i < numNearbyPeds; ++i) {
        candidates += inReach(nearbyPeds[i].Get()) ? 1 : 0;
    }
    for (size_t i = 0; i < numNearbyPeds; ++i) {
        const CPed* other = nearbyPeds[i].Get();
        if (!inReach(other)) {
            continue;
        }
        // For peds other than the player somebody down in reach ends the whole search, even behind
        // the attacker and even if a standing ped comes later in the list.
        if (!forPlayer && (other->state == ePedState::KnockedDown || other->state == ePedState::GettingUp ||
                           other->IsDyingOrDead())) {
            return MeleeTarget::None;
        }
        // The difference is wrapped before it is compared. With a heading of 170 degrees and a
        // bearing of -170 the raw value is -340, but the ped is only 20 degrees off and counts as
        // in front.
        if (std::abs(WrapRadiansClamped(BearingTo(*this, other->GetPosition()) - heading)) <
            DegToRad(kMeleeHalfAngle)) {
            // The first ped in list order inside the angle decides, not the nearest one.
            return other == preferred || candidates == 1 ? MeleeTarget::Preferred : MeleeTarget::Other;
        }
    }
    return MeleeTarget::None;
}

bool CPed::IsFightTargetInReach() const {
    const CEntity* target = attack.target.Get();
    if (target == nullptr) {
        return false;
    }
    const CVector offset = target->GetPosition() - GetPosition();
    // The distance includes height. The positive product accepts the whole half-space ahead, which
    // is wider than the 60 degrees either side in FindMeleeTargetInFront.
    return offset.Length() < kFightReach && DotProduct(offset, GetForward()) > 0.0f;
}
