// The attack animations: which one a weapon plays, starting it, and what follows when one ends.

#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "peds/combat/AttackSteps.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"

namespace {

/// An automatic weapon that keeps firing restarts its animation this far before the loop.
constexpr float kRepeatLead = 0.04f;
/// A second swing that has faded in this far is left to play.
constexpr float kSwingFadedIn = 0.95f;

using attack::FireHeld;
using attack::Has;
using attack::StartAttackAnim;
using attack::Weapon;

AnimId OtherSwing(AnimId anim) {
    // Whatever is not the first swing, a ground swing included, leads back to the first.
    return anim == AnimId::WeaponFire ? AnimId::WeaponCrouchFire : AnimId::WeaponFire;
}

/// The follow-ups of an attack animation that ends while the ped still attacks; true when the attack goes on.
bool FollowUpInAttack(CPed& ped, CAnimAssoc& assoc) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    const bool grenadeGroup = weapon.animGroup == AnimGroupId::Grenade;
    // In the grenade group WeaponReload is the wind-up, not a reload. A player who has let go of
    // the button by now throws with WeaponCrouchFire; everybody else throws with WeaponFire.
    if (grenadeGroup && assoc.animId == AnimId::WeaponReload) {
        // The wind-up is over: the throw itself.
        StartAttackAnim(ped, ped.IsPlayer() && !FireHeld(ped) ? AnimId::WeaponCrouchFire : AnimId::WeaponFire);
        // The wind-up goes at once, so that it does not blend with the throw that has just
        // started.
        assoc.FadeOut(-kInstantBlend);
        return true;
    }
    if (ped.pedFlags.Test(PedFlag::KeepAttacking) && weapon.flags.Test(WeaponFlag::AlternatesSwings) && !grenadeGroup) {
        // The attack itself may have begun the next swing, or one at the ground, already.
        const auto fadedIn = [&ped](AnimId anim) {
            // Null when that swing is not on the ped at all, which counts as not begun.
            const CAnimAssoc* next = ped.FindAnim(anim);
            return next != nullptr && next->blendAmount > kSwingFadedIn;
        };
        if (!fadedIn(attack::GroundSwing(ped)) && !fadedIn(OtherSwing(assoc.animId))) {
            StartAttackAnim(ped, OtherSwing(assoc.animId));
            return true;
        }
    }
    // A finished punch ends the attack right here; returning true keeps AttackAnimFinishedCB from
    // ending it a second time.
    if (weapon.animGroup == AnimGroupId::Unarmed && assoc.animId == AnimId::WeaponFire) {
        assoc.FadeOut(-8.0f);
        ped.FinishAttack();
        return true;
    }
    const bool thrown = assoc.animId == AnimId::WeaponFire || assoc.animId == AnimId::WeaponCrouchFire;
    // Firing took the thrown model out of the hand, so after the last one, with no ammunition
    // left, the hand stays empty.
    if (grenadeGroup && thrown && ped.CurrentWeapon().ammoTotal > 0) {
        // The next one comes out of the pocket.
        ped.DetachWeaponModel(-1);
        ped.AttachWeaponModel(weapon.modelId);
    }
    // The caller now decides by KeepAttacking whether the attack ends.
    return false;
}

/// A ped that fired from the duck stays crouched.
void CrouchAfterDuckedFire(CPed& ped, const CAnimAssoc* assoc) {
    // The null test comes first because ProcessAttack and RestartAttackAnim report an end without
    // an animation.
    if (assoc == nullptr || assoc->animId != AnimId::WeaponCrouchFire || !ped.pedFlags.Test(PedFlag::Ducking) ||
        !Has(ped, WeaponFlag::FiresCrouched) || ped.health <= 0.0f) {
        return;
    }
    if (CAnimAssoc* crouch = ped.BlendAnim(AnimId::WeaponCrouch, 8.0f)) {
        // Jumping to the last frame and stopping there holds the crouched pose instead of playing
        // the way down again.
        crouch->SetCurrentTime(crouch->GetDuration());
        crouch->flags.Clear(AssocFlag::Playing);
    }
}

bool HasTargetLock(const CPed& ped) {
    const CPlayerPed* player = ped.AsPlayer();
    return player != nullptr && player->IsTargetLocked();
}

} // namespace

namespace attack {

const CWeaponDataEntry& Weapon(const CPed& ped) {
    return CWeaponData::Get(ped.CurrentWeapon().type);
}

bool Has(const CPed& ped, WeaponFlag flag) {
    return Weapon(ped).flags.Test(flag);
}

bool FireHeld(const CPed& ped) {
    // False for everyone but the player, so the attacks of other peds are kept going by
    // HoldTimeRunning alone.
    return ped.IsPlayer() && CPad::Player().AttackValue() != 0;
}

bool HoldTimeRunning(const CPed& ped) {
    // The signed difference survives the wrap of the clock: at 0xFFFFFFF0 with the next shot due
    // at 0x10 it is -32, so the hold still runs.
    return static_cast<int32_t>(CFrameTimer::gameTime - ped.attack.nextShotTime) < 0;
}

bool IsGroundAttack(const CPed& ped) {
    const PedInReach reach = ped.ClassifyPedsInReach();
    const bool onVehicle = ped.ground.entity != nullptr && ped.ground.entity->IsVehicle();
    // A vehicle underfoot counts only when no ped is in reach; somebody standing there gets an
    // ordinary swing.
    return reach == PedInReach::Lying || reach == PedInReach::Dead || (reach == PedInReach::None && onVehicle);
}

AnimId GroundSwing(const CPed& ped) {
    // The second swing takes precedence over the third, and a weapon with neither flag falls back
    // on a kick.
    if (Has(ped, WeaponFlag::GroundAttackSecond)) {
        return AnimId::WeaponCrouchFire;
    }
    return Has(ped, WeaponFlag::GroundAttackThird) ? AnimId::WeaponSpecial : AnimId::KickFloor;
}

AnimId ChooseAttackAnim(const CPed& ped, bool alternate) {
    // These two cases win over all that follow, so an alternate swing is chosen even when a ped
    // lies in reach.
    if ((ped.pedFlags.Test(PedFlag::Ducking) && Has(ped, WeaponFlag::FiresCrouched)) || alternate) {
        return AnimId::WeaponCrouchFire;
    }
    if (Has(ped, WeaponFlag::StartsWithWindUp)) {
        return AnimId::WeaponReload;
    }
    // The flags come first, so peds in reach are classified only for weapons that have a ground
    // attack of their own.
    if ((Has(ped, WeaponFlag::GroundAttackSecond) || Has(ped, WeaponFlag::GroundAttackThird)) && IsGroundAttack(ped)) {
        return Has(ped, WeaponFlag::GroundAttackSecond) ? AnimId::WeaponCrouchFire : AnimId::WeaponSpecial;
    }
    if (ped.IsCop() && Has(ped, WeaponFlag::CopsUseSpecialAnim)) {
        return AnimId::WeaponSpecial;
    }
    return Has(ped, WeaponFlag::UsesBomberAnim) ? AnimId::Bomber : AnimId::WeaponFire;
}

CAnimAssoc* StartAttackAnim(CPed& ped, AnimId anim) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    // Bomber and KickFloor are taken from the common Man group, whatever weapon is held; other
    // animations come from the weapon's group.
    const AnimGroupId group = anim == AnimId::Bomber || anim == AnimId::KickFloor ? AnimGroupId::Man : weapon.animGroup;
    // The same id can still be on the ped from another group, as after a change of weapon, and
    // must go before this group's version is blended in.
    if (CAnimAssoc* old = ped.FindAnim(anim); old != nullptr && old->groupId != group) {
        CAnimAssoc::Delete(old);
    }
    // Swings cut in at once; only the shot from the duck blends, as guns do.
    const bool duckedFire =
        anim == AnimId::WeaponCrouchFire && ped.pedFlags.Test(PedFlag::Ducking) && Has(ped, WeaponFlag::FiresCrouched);
    const float blend = weapon.fireType == WeaponFireType::MELEE && !duckedFire ? kInstantBlend : 8.0f;
    CAnimAssoc* assoc = ped.BlendAnim(anim, blend, group);
    if (assoc == nullptr) {
        return nullptr;
    }
    // The animation may have been on the ped already, stopped by LetGo or StopAttackAnim. It is
    // set going again, and rewound only if it had reached its end; one partway through keeps its
    // time.
    assoc->flags.Set(AssocFlag::Playing);
    if (assoc->currentTime >= assoc->GetDuration()) {
        assoc->Start(0.0f);
    }
    // This callback is what carries the attack on or ends it. When null is returned above, no
    // callback comes, and the caller has to end the attack itself.
    assoc->SetDeleteCallback(CPed::AttackAnimFinishedCB, &ped);
    return assoc;
}

} // namespace attack

void CPed::FinishAttack() {
    // A ducking ped other than the player stays in the attack state, as does anyone in a timed
    // duck.
    if (state != ePedState::Attack || (pedFlags.Test(PedFlag::Ducking) && !IsPlayer()) ||
        waitKind == ePedTimedWait::Duck) {
        return;
    }
    // The order sets the priority: the player's aiming mode, then a gun already raised, then an
    // objective to get on with, and only then the state before the attack.
    if (IsPlayer() && gCamera.IsAimingModeRequested()) {
        SetAimWeapon(attack.target);
    } else if (pedFlags.Test(PedFlag::GunRaised)) {
        if (look.entity != nullptr) {
            SetAimWeapon(look.entity);
        } else {
            ClearFightAndAim();
        }
    } else if (objective.current != ePedObjective::None) {
        GoIdle();
    } else {
        RevertState();
    }
}

void CPed::StopAttackAnim() {
    if (state != ePedState::Attack) {
        return;
    }
    const bool bomber = Has(*this, WeaponFlag::UsesBomberAnim);
    struct Candidate {
        AnimId anim;
        bool allowed;
    };
    // The first candidate that is allowed and playing is the one stopped. Two ids appear twice
    // because different weapon flags permit them.
    const Candidate candidates[] = {{bomber ? AnimId::Bomber : AnimId::WeaponFire, true},
                                    {AnimId::WeaponCrouchFire, Has(*this, WeaponFlag::FiresCrouched)},
                                    {AnimId::WeaponSpecial, Has(*this, WeaponFlag::HasThirdSwing)},
                                    {AnimId::WeaponCrouchFire, Has(*this, WeaponFlag::AlternatesSwings)},
                                    {AnimId::WeaponSpecial, Has(*this, WeaponFlag::CopsUseSpecialAnim)}};
    for (const Candidate& candidate : candidates) {
        CAnimAssoc* assoc = candidate.allowed ? FindAnim(candidate.anim) : nullptr;
        if (assoc != nullptr && assoc->IsPlaying()) {
            assoc->FadeOut(-8.0f);
            assoc->flags.Clear(AssocFlag::Playing);
            // Fire may have cleared the callback while the trigger was held; without setting it
            // again, nothing would end the attack once the animation has faded.
            assoc->SetDeleteCallback(AttackAnimFinishedCB, this);
            return;
        }
    }
    // No attack animation is playing, so no callback will come and the attack ends now.
    FinishAttack();
}

void CPed::AttackAnimFinishedCB(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (ped.state == ePedState::Attack && assoc != nullptr && FollowUpInAttack(ped, *assoc)) {
        return;
    }
    // Crouched first: a gun raised again from the duck blends over the crouch, not under it.
    CrouchAfterDuckedFire(ped, assoc);
    // With KeepAttacking set the ped stays in the attack state, and ProcessAttack starts the next
    // swing when it finds no animation.
    if (!ped.pedFlags.Test(PedFlag::KeepAttacking)) {
        ped.FinishAttack();
    }
}

void CPed::AttackLoopAnimFinishedCB(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (ped.IsDyingOrDead()) {
        return;
    }
    const CWeaponDataEntry& weapon = Weapon(ped);
    // Reached when a reload ends too, since StartReload sets this as its finish callback.
    // StartReload clears KeepAttacking, so firing resumes only if ProcessAttack has set it again
    // meanwhile.
    if (ped.pedFlags.Test(PedFlag::KeepAttacking) && weapon.flags.Test(WeaponFlag::Automatic)) {
        CAnimAssoc* again =
            StartAttackAnim(ped, weapon.flags.Test(WeaponFlag::UsesBomberAnim) ? AnimId::Bomber : AnimId::WeaponFire);
        // Skips the part before the loop: with a loop start of 0.5 the animation resumes at 0.46.
        // One already inside its loop keeps its time.
        if (again != nullptr &&
            (again->currentTime >= again->GetDuration() || again->currentTime < weapon.animLoopStart)) {
            again->SetCurrentTime(weapon.animLoopStart - kRepeatLead);
        }
    }
    // After a reload in the duck the ped blends back into the crouch.
    if (ped.pedFlags.Test(PedFlag::Ducking) && weapon.flags.Test(WeaponFlag::HasReloadAnim) && assoc != nullptr &&
        assoc->animId == AnimId::WeaponCrouchReload) {
        ped.BlendAnim(AnimId::WeaponCrouch, 8.0f);
    }
    // StartReload stopped the aiming, so a player still locked on raises the gun at the target
    // again.
    if (HasTargetLock(ped) && ped.attack.target != nullptr) {
        ped.SetAimWeapon(ped.attack.target);
    }
}
