// Raising a gun to aim, holding the aim pose, and putting the weapon down again.

#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/combat/FightSteps.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"

namespace {

/// The aim pose holds the gun where it fires from.
constexpr float kAimPoseShare = 0.4f;

const CWeaponDataEntry& Weapon(const CPed& ped) {
    return CWeaponData::Get(ped.CurrentWeapon().type);
}

// Ducking alone is not enough: a ducked ped with a weapon that cannot fire crouched is given the
// standing animation.
bool DucksToFire(const CPed& ped) {
    return ped.pedFlags.Test(PedFlag::Ducking) && Weapon(ped).flags.Test(WeaponFlag::FiresCrouched);
}

/// The playing aim animation, and the moment at which it holds.
CAnimAssoc* FindAimAnim(const CPed& ped, float& fireTime) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    // The hold time goes with the animation that is found: the first fire time for the standing
    // one, the second for the crouched one. It is set even when null is returned, so callers must
    // test the pointer.
    fireTime = weapon.animFireTime;
    if (CAnimAssoc* aim = ped.FindAnim(AnimId::WeaponFire)) {
        return aim;
    }
    if (weapon.flags.Test(WeaponFlag::FiresCrouched)) {
        fireTime = weapon.anim2FireTime;
        return ped.FindAnim(AnimId::WeaponCrouchFire);
    }
    return nullptr;
}

} // namespace

void CPed::SetAimWeapon(CEntity* target) {
    const CWeaponDataEntry& weapon = Weapon(*this);
    if (weapon.fireType == WeaponFireType::MELEE) {
        return;
    }
    // Done before the early return below, so a ped that is already aiming can still be turned to a
    // new target.
    if (target != nullptr) {
        SetLookAtEntity(target, true, true);
        SetAimAtEntity(target);
        attack.target = target;
        HoldLook(kPedNoEndTime);
    }
    // Through a scope or from a mounted gun the player aims already.
    const bool aiming = state == ePedState::AimGun || state == ePedState::ScopeAim;
    if (aiming || (pedFlags.Test(PedFlag::Ducking) && !IsPlayer()) || waitKind == ePedTimedWait::Duck) {
        return;
    }
    // StorePreviousState keeps what ClearFightAndAim later goes back to. Coming from an attack it
    // is skipped, or the ped would revert into the attack.
    if (state != ePedState::Attack) {
        StorePreviousState();
    }
    SetState(ePedState::AimGun);
    pedFlags.Set(PedFlag::GunRaised);
    SetGait(ePedGait::Still);
    if (!weapon.flags.Test(WeaponFlag::AimsWithArm)) {
        // Leftover running and stopping animations are faded quickly so that they do not mix with
        // the aim pose.
        for (const AnimId run : {AnimId::Sprint, AnimId::RunStopLeft, AnimId::RunStopRight}) {
            if (CAnimAssoc* assoc = FindAnim(run)) {
                assoc->FadeOut(-15.0f);
            }
        }
    }
    const AnimId anim = DucksToFire(*this) ? AnimId::WeaponCrouchFire : AnimId::WeaponFire;
    CAnimAssoc* aim = FindAnim(anim);
    // An aim animation that is fading out counts as absent; kept as it is, it would vanish while
    // the ped is in the aim state.
    if (aim == nullptr || aim->blendDelta < 0.0f) {
        aim = anim == AnimId::WeaponFire ? AddAnim(anim, weapon.animGroup) : BlendAnim(anim, 4.0f, weapon.animGroup);
        if (aim != nullptr) {
            // Overrides the blend set by either call above, so both kinds of aim come in from
            // nothing at the same rate.
            aim->blendAmount = 0.0f;
            aim->blendDelta = 8.0f;
        }
    }
    if (target != nullptr && !IsPlayer()) {
        RequestSpeech(SpeechPhrase::Threaten);
    }
}

void CPed::UpdateAimAnim() {
    if (state != ePedState::AimGun || Weapon(*this).fireType == WeaponFireType::MELEE) {
        return;
    }
    float fireTime = 0.0f;
    CAnimAssoc* aim = FindAimAnim(*this, fireTime);
    // With a fire time of 0.5 the animation runs freely up to 0.2, and on the first update after
    // that it jumps to 0.5 and stops.
    if (aim == nullptr || aim->currentTime <= kAimPoseShare * fireTime) {
        return;
    }
    aim->SetCurrentTime(fireTime);
    // Stopping the clock holds the pose. Later updates pass the test above again and only repeat
    // the same settings.
    aim->flags.Clear(AssocFlag::Playing);
    // Written on every pass, so the arm is released again once the ped ducks or changes to a
    // weapon without the flag.
    ik.flags.Set(PedIKFlag::AimWithArm,
                 Weapon(*this).flags.Test(WeaponFlag::AimsWithArm) && !pedFlags.Test(PedFlag::Ducking));
}

void CPed::ClearFightAndAim() {
    if (pedFlags.Test(PedFlag::Looking)) {
        ClearLookAt();
    }
    StopAiming();
    pedFlags.Clear(PedFlag::GunRaised);
    // Other states are left alone, so calling this on a ped that is neither attacking nor aiming
    // does not change what it is doing.
    if (state == ePedState::Attack || state == ePedState::AimGun) {
        SetState(ePedState::Idle);
        RevertState();
    }
    CAnimAssoc* aim = FindAnim(AnimId::WeaponFire);
    if (aim == nullptr && Weapon(*this).flags.Test(WeaponFlag::FiresCrouched)) {
        aim = FindAnim(AnimId::WeaponCrouchFire);
    }
    if (aim != nullptr) {
        aim->FadeOut(-4.0f);
    }
}

// The delta is expected to be negative, as for a fade-out. Its sign is turned for the idle below,
// so -4 fades the weapon animations while the idle comes in at 4.
void CPed::BlendOutWeaponAnims(WeaponType /*type*/, float blendDelta) {
    for (const AnimId anim :
         {AnimId::WeaponFire, AnimId::WeaponCrouchFire, AnimId::WeaponSpecial, AnimId::WeaponReload}) {
        if (CAnimAssoc* assoc = FindAnim(anim)) {
            assoc->FadeOut(blendDelta);
        }
    }
    if (CAnimAssoc* stance = FindAnim(AnimId::WeaponCrouchReload)) {
        stance->flags.Set(AssocFlag::FreeWhenFaded);
        // A partial animation lies over another pose, but a full-body one needs the idle to take
        // its place.
        if (!stance->IsPartial()) {
            BlendAnim(AnimId::Idle, -blendDelta, animGroup);
        }
    }
}
