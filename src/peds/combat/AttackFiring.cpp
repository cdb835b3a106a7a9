// An attack frame by frame: firing or swinging as the animation crosses its moment, repeating, reloading, and
// letting go at the end of the loop.

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/marks/SwingTrails.h"
#include "peds/PedBehaviour.h"
#include "peds/combat/AttackSteps.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"

namespace {

// The cops' second firing form has fixed times of its own.
constexpr float kCopFireLoopStart = 0.36666667f;
constexpr float kCopFireLoopEnd = 0.6333333f;
constexpr float kCopFireTime = 0.46666667f;
// A swing on the move has no loop to speak of.
constexpr float kMovingSwingLoopStart = 0.1f;
constexpr float kNoLoopEnd = 99.9f;
constexpr float kMovingSwingFireTime = 0.2f;
/// The arm takes the aim this far into the loop start.
constexpr float kArmShare = 0.4f;
/// A ground swing that repeats starts again from here.
constexpr float kGroundSwingRestart = 0.1f;
constexpr uint32_t kShotMomentMs = 100;
/// The chainsaw cuts from this long before its fire time.
constexpr float kChainsawLead = 0.5f;
/// The chainsaw's cut reports what it last touched; this when nothing.
constexpr int kChainsawNothingTouched = 3;
constexpr int16_t kChainsawRumbleMs = 90;
constexpr int16_t kChainsawCutRumbleMs = 180;
constexpr uint8_t kChainsawRumble = 240;
/// Shotgun smoke rises at this time of the animation, seconds.
constexpr float kSmokeTime = 1.0f;
/// A swing trail whose loop end means no loop ends this long after the fire time.
constexpr float kTrailAfterFire = 0.46666667f;
constexpr float kNoLoopEndFrom = 98.0f;

using attack::FireHeld;
using attack::Has;
using attack::HoldTimeRunning;
using attack::StartAttackAnim;
using attack::Weapon;

struct AttackTiming {
    CAnimAssoc* anim = nullptr;
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
    float fireTime = 0.0f;
};

bool IsMeleeGroup(AnimGroupId group) {
    return group >= AnimGroupId::Unarmed && group <= AnimGroupId::Chainsaw;
}

/// The running attack animation when it is not the main one: a swing on the move, a second swing or a ground swing.
AttackTiming FindOtherSwing(const CPed& ped, AttackTiming timing) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    if (CAnimAssoc* moving = ped.FindAnim(AnimId::WeaponReload);
        moving != nullptr && !weapon.flags.Test(WeaponFlag::HasReloadAnim)) {
        timing.anim = moving;
        if (IsFistWeapon(ped.CurrentWeapon().type) && weapon.flags.Test(WeaponFlag::SwingsOnTheMove)) {
            timing = {moving, kMovingSwingLoopStart, kNoLoopEnd, kMovingSwingFireTime};
        } else if (IsMeleeGroup(weapon.animGroup)) {
            timing.loopEnd = kNoLoopEnd;
        }
        return timing;
    }
    if (weapon.flags.Test(WeaponFlag::AlternatesSwings)) {
        if (CAnimAssoc* second = ped.FindAnim(AnimId::WeaponCrouchFire)) {
            return {second, weapon.anim2LoopStart, weapon.anim2LoopEnd, weapon.anim2FireTime};
        }
    }
    for (const AnimId ground : {AnimId::WeaponCrouchFire, AnimId::WeaponSpecial, AnimId::KickFloor}) {
        if (CAnimAssoc* swing = ped.FindAnim(ground)) {
            timing.anim = swing;
            return timing;
        }
    }
    return timing;
}

AttackTiming FindAttackTiming(const CPed& ped) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    AttackTiming timing{nullptr, weapon.animLoopStart, weapon.animLoopEnd, weapon.animFireTime};
    if (ped.pedFlags.Test(PedFlag::Ducking)) {
        timing = {ped.FindAnim(AnimId::WeaponCrouchFire), weapon.anim2LoopStart, weapon.anim2LoopEnd,
                  weapon.anim2FireTime};
    } else if (ped.IsCop() && weapon.flags.Test(WeaponFlag::CopsUseSpecialAnim)) {
        timing = {ped.FindAnim(AnimId::WeaponSpecial), kCopFireLoopStart, kCopFireLoopEnd, kCopFireTime};
    } else {
        timing.anim = ped.FindAnim(weapon.flags.Test(WeaponFlag::UsesBomberAnim) ? AnimId::Bomber : AnimId::WeaponFire);
    }
    return timing.anim != nullptr ? timing : FindOtherSwing(ped, timing);
}

/// The point that the weapon fires from or strikes at.
CVector FirePoint(const CPed& ped, const AttackTiming& timing) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    CVector offset = weapon.fireOffset;
    const bool second = timing.anim != nullptr && timing.anim->animId == AnimId::WeaponCrouchFire;
    if (second) {
        offset.z = 0.7f * weapon.radius - 1.0f;
    }
    const bool byMatrix = weapon.fireType == WeaponFireType::MELEE || weapon.animGroup == AnimGroupId::BaseballBat ||
                          weapon.animGroup == AnimGroupId::GolfClub;
    if (!byMatrix) {
        const PedBodyPart hand =
            second && weapon.animGroup == AnimGroupId::Unarmed ? PedBodyPart::LeftHand : PedBodyPart::RightHand;
        if (const SceneMatrix* bone = ped.GetBoneMatrix(hand)) {
            return bone->position + bone->right * offset.x + bone->up * offset.y + bone->at * offset.z;
        }
    }
    return ped.matrix.TransformPoint(offset);
}

/// The kind of entity that the ped's last blow met, for the blow's sound.
int TouchedKind(const CPed& ped, int nothing) {
    const CEntity* touched = ped.damageEntity.Get();
    return touched != nullptr ? static_cast<int>(touched->type) : nothing;
}

void PlayBlowSound(const CPed& ped, const CAnimAssoc& anim, WeaponType type, AnimGroupId group) {
    const bool blade = group >= AnimGroupId::Knife && group <= AnimGroupId::Chainsaw;
    const bool fists =
        group == AnimGroupId::Unarmed && (anim.animId == AnimId::WeaponFire || anim.animId == AnimId::WeaponReload);
    if (blade || fists) {
        const float value = static_cast<float>(static_cast<int>(type) * 256 + TouchedKind(ped, 0));
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, blade ? eSoundEvent::WeaponBlow : eSoundEvent::HeavyKick,
                                       value);
    }
}

void Fire(CPed& ped, const AttackTiming& timing) {
    ped.attack.shotMoment = CFrameTimer::gameTime + kShotMomentMs;
    const CWeaponDataEntry& weapon = Weapon(ped);
    const CVector point = FirePoint(ped, timing);
    CWeaponSlot& slot = ped.CurrentWeapon();
    slot.Fire(&ped, &point);
    const WeaponType type = slot.type;
    if (type >= WeaponType::Grenade && type <= WeaponType::Molotov) {
        ped.DetachWeaponModel(weapon.modelId);
    }
    if (slot.state == WeaponState::Firing) {
        PlayBlowSound(ped, *timing.anim, type, weapon.animGroup);
    }
    if (!ped.IsPlayer() && weapon.fireType != WeaponFireType::MELEE && slot.ammoTotal <= 0) {
        ped.SelectFirstUsableGun();
    }
    if (FireHeld(ped) || HoldTimeRunning(ped)) {
        timing.anim->ClearCallback();
    }
}

/// On a mounted gun the player's machine pistol fires whenever it may, the animation held at its moment.
bool FiresWhenReady(const CPed& ped, const CAnimAssoc& anim, const AttackTiming& timing) {
    return ped.IsPlayer() && ped.CurrentWeapon().type == WeaponType::SilencedIngram &&
           gCamera.ActiveMode() == eCamMode::MountedGun && anim.currentTime >= timing.fireTime &&
           static_cast<int32_t>(CFrameTimer::gameTime - ped.attack.shotMoment) > 0;
}

bool IsFireMoment(const CPed& ped, const CAnimAssoc& anim, const AttackTiming& timing) {
    const bool crossed = anim.currentTime >= timing.fireTime && anim.currentTime - anim.timeStep < timing.fireTime;
    return anim.IsPlaying() && (crossed || FiresWhenReady(ped, anim, timing));
}

/// The chainsaw cuts on every frame of its window.
bool RunChainsaw(CPed& ped, const AttackTiming& timing) {
    CAnimAssoc& anim = *timing.anim;
    const bool fromStart = ped.IsPlayer() && anim.animId == AnimId::WeaponReload;
    const float from = fromStart ? 0.0f : timing.fireTime - kChainsawLead;
    if (anim.currentTime < from || anim.currentTime > timing.fireTime) {
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::ChainsawIdle);
        return false;
    }
    const bool cutting = ped.CurrentWeapon().state == WeaponState::Firing;
    const int value = cutting ? TouchedKind(ped, kChainsawNothingTouched) : 0;
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, cutting ? eSoundEvent::ChainsawCut : eSoundEvent::ChainsawSwing,
                                   static_cast<float>(value));
    if (ped.IsPlayer()) {
        CPad::StartVibration(0, cutting ? kChainsawCutRumbleMs : kChainsawRumbleMs, kChainsawRumble);
    }
    const CVector point = FirePoint(ped, timing);
    ped.CurrentWeapon().Fire(&ped, &point);
    return true;
}

void StartReload(CPed& ped) {
    const bool ducking = ped.pedFlags.Test(PedFlag::Ducking) && ped.CurrentWeapon().type != WeaponType::SniperRifle;
    if (CAnimAssoc* reload =
            ped.BlendAnim(ducking ? AnimId::WeaponCrouchReload : AnimId::WeaponReload, 8.0f, Weapon(ped).animGroup)) {
        reload->Start(0.0f);
        reload->SetFinishCallback(CPed::AttackLoopAnimFinishedCB, &ped);
    }
    ped.ClearLookAt();
    ped.StopAiming();
    ped.pedFlags.Clear({PedFlag::KeepAttacking, PedFlag::GunRaised});
    ped.attack.nextAttackTime = CFrameTimer::gameTime;
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::FiringStopped,
                                   static_cast<float>(static_cast<int>(ped.CurrentWeapon().type)));
}

void RepeatAttack(CPed& ped, const AttackTiming& timing) {
    CAnimAssoc& anim = *timing.anim;
    // A repeated blow goes to the ground only for somebody lying there, not for a body or a vehicle's roof.
    if (Weapon(ped).fireType == WeaponFireType::MELEE && ped.ClassifyPedsInReach() == PedInReach::Lying) {
        const AnimId ground = attack::GroundSwing(ped);
        if (anim.animId == ground) {
            anim.SetCurrentTime(kGroundSwingRestart);
        } else {
            StartAttackAnim(ped, ground);
        }
        return;
    }
    if (!Has(ped, WeaponFlag::AlternatesSwings)) {
        anim.SetCurrentTime(timing.loopStart);
        anim.flags.Set(AssocFlag::Playing);
        return;
    }
    StartAttackAnim(ped, anim.animId == AnimId::WeaponCrouchFire ? AnimId::WeaponFire : AnimId::WeaponCrouchFire);
}

void ReportFiringStopped(const CPed& ped) {
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::FiringStopped,
                                   static_cast<float>(static_cast<int>(ped.CurrentWeapon().type)));
}

/// The attack lets go: the player with a target raises the gun at it again, others put it down.
void LetGo(CPed& ped, const AttackTiming& timing, bool reloading) {
    CAnimAssoc& anim = *timing.anim;
    if (ped.IsPlayer() && ped.attack.target != nullptr && ped.pedFlags.Test(PedFlag::Looking) && !reloading) {
        ReportFiringStopped(ped);
        anim.SetCurrentTime(timing.loopEnd);
        anim.flags.Clear(AssocFlag::Playing);
        ped.SetAimWeapon(ped.attack.target);
        return;
    }
    ped.StopAiming();
    // Only on the frame that crosses the loop end: a shot cut short before it fades out in silence.
    if (anim.currentTime > timing.loopEnd && anim.currentTime - anim.timeStep <= timing.loopEnd) {
        ReportFiringStopped(ped);
    }
    if (ped.CurrentWeapon().type == WeaponType::FlameThrower) {
        anim.FadeOut(-4.0f);
    }
}

void EndOfLoop(CPed& ped, const AttackTiming& timing) {
    const CAnimAssoc& anim = *timing.anim;
    const CWeaponSlot& slot = ped.CurrentWeapon();
    const bool reloadPlaying =
        ped.FindAnim(AnimId::WeaponReload) != nullptr || ped.FindAnim(AnimId::WeaponCrouchReload) != nullptr;
    // With fast reloading the clip fills without the animation.
    const bool fastReload = ped.IsPlayer() && GetCurrentPlayerInfo().fastReload;
    if (slot.state == WeaponState::Reloading && Has(ped, WeaponFlag::HasReloadAnim) && !reloadPlaying && !fastReload) {
        StartReload(ped);
    }
    const float farPast = timing.loopEnd + 2.0f * CFrameTimer::TimeStepSeconds();
    const bool released =
        !FireHeld(ped) && static_cast<int32_t>(CFrameTimer::gameTime - ped.attack.nextAttackTime) >= 0;
    const bool reloading = slot.state == WeaponState::Reloading;
    // The minigun reloads without letting go.
    if (anim.currentTime > farPast || released || (reloading && slot.type != WeaponType::Minigun)) {
        LetGo(ped, timing, reloading);
    } else {
        RepeatAttack(ped, timing);
    }
}

/// The smoke of a shotgun blast, and the trail of a swung club or blade.
void LeaveTraces(CPed& ped, const AttackTiming& timing) {
    const CAnimAssoc& anim = *timing.anim;
    const CWeaponDataEntry& weapon = Weapon(ped);
    if (weapon.animGroup == AnimGroupId::Shotgun && weapon.fireType == WeaponFireType::INSTANT_HIT &&
        anim.currentTime > kSmokeTime && anim.currentTime - anim.timeStep <= kSmokeTime) {
        const CVector at =
            ped.GetBonePosition(PedBodyPart::RightHand) - ped.GetForward() * 0.6f - CVector(0.0f, 0.0f, 0.15f);
        AddGunfireParticle(&ped, at, ped.GetForward().XY(), 0.025f);
    }
    const WeaponType type = ped.CurrentWeapon().type;
    const bool swung = type == WeaponType::GolfClub || type == WeaponType::BaseballBat || type == WeaponType::Katana;
    const float trailEnd = timing.loopEnd >= kNoLoopEndFrom ? timing.fireTime + kTrailAfterFire : timing.loopEnd;
    if (ped.IsPlayer() && swung && anim.currentTime > timing.loopStart && anim.currentTime < trailEnd) {
        CSwingTrails::UpdateForPlayerWeapon(type);
    }
}

/// A reload in progress: true when it takes the frame.
bool RunReload(CPed& ped) {
    const bool ducking = ped.pedFlags.Test(PedFlag::Ducking);
    CAnimAssoc* reload = ped.FindAnim(ducking ? AnimId::WeaponCrouchReload : AnimId::WeaponReload);
    if (reload == nullptr || !Has(ped, WeaponFlag::HasReloadAnim)) {
        return false;
    }
    if (reload->IsPlaying()) {
        // The player who keeps the trigger down fires on once the clip is full.
        if (!ped.IsPlayer() || !FireHeld(ped)) {
            ped.FinishAttack();
        }
    } else if (!reload->flags.Test(AssocFlag::FreeWhenFaded)) {
        reload->FadeOut(-8.0f);
    }
    return true;
}

/// No attack animation plays: a ped left with no animation at all and no wish to go on ends the attack; any other
/// begins the next swing.
void RestartAttackAnim(CPed& ped) {
    if (GetFirstAssoc(ped.GetElementGroup()) == nullptr && !ped.IsPlayer() &&
        !ped.pedFlags.Test(PedFlag::KeepAttacking)) {
        CPed::AttackAnimFinishedCB(nullptr, &ped);
        return;
    }
    const bool alternate = Has(ped, WeaponFlag::AlternatesSwings) && Random_Below(2) == 0;
    // A swing that cannot play would leave the ped attacking for ever.
    if (StartAttackAnim(ped, attack::ChooseAttackAnim(ped, alternate)) == nullptr) {
        CPed::AttackAnimFinishedCB(nullptr, &ped);
    }
}

void FollowWithArm(CPed& ped, const CAnimAssoc& anim, const AttackTiming& timing) {
    if (anim.currentTime > kArmShare * timing.loopStart) {
        const bool copSpecial = ped.IsCop() && anim.animId == AnimId::WeaponSpecial;
        ped.ik.flags.Set(PedIKFlag::AimWithArm,
                         Has(ped, WeaponFlag::AimsWithArm) && !ped.pedFlags.Test(PedFlag::Ducking) && !copSpecial);
    }
}

/// The sprinting player breaks off a swing that has done its work.
bool BreaksOff(const CPed& ped, const CAnimAssoc& anim, bool fired) {
    return ped.AsPlayer() != nullptr && CPad::Player().SprintHeld() && !FireHeld(ped) && !fired &&
           anim.currentTime > Weapon(ped).animBreakoutTime;
}

} // namespace

void CPed::ProcessAttack() {
    const AttackTiming timing = FindAttackTiming(*this);
    if (RunReload(*this)) {
        return;
    }
    if (timing.anim == nullptr) {
        RestartAttackAnim(*this);
        return;
    }
    CAnimAssoc& anim = *timing.anim;
    FollowWithArm(*this, anim, timing);
    bool fired = false;
    if (CurrentWeapon().type == WeaponType::Chainsaw) {
        fired = RunChainsaw(*this, timing);
    } else if (IsFireMoment(*this, anim, timing)) {
        Fire(*this, timing);
        fired = true;
    }
    LeaveTraces(*this, timing);
    if (BreaksOff(*this, anim, fired)) {
        anim.FadeOut(-4.0f);
        AttackAnimFinishedCB(nullptr, this);
        return;
    }
    const bool ranged = Weapon(*this).fireType != WeaponFireType::MELEE;
    if (anim.currentTime > timing.loopEnd || (ranged && !anim.IsPlaying())) {
        EndOfLoop(*this, timing);
    }
    const bool keep = (FireHeld(*this) || HoldTimeRunning(*this)) && !fired && anim.currentTime <= timing.fireTime;
    pedFlags.Set(PedFlag::KeepAttacking, keep);
}
