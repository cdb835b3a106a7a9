// Using the current weapon: starting an attack, firing or swinging as the animation crosses its moment, repeating,
// reloading and finishing.

#include <cmath>

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/marks/SwingTrails.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/combat/FightSteps.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "world/WorldGrid.h"

namespace {

constexpr float kCopFireLoopStart = 0.36666667f;
constexpr float kCopFireLoopEnd = 0.6333333f;
constexpr float kCopFireTime = 0.46666667f;
constexpr float kMovingSwingLoopStart = 0.1f;
constexpr float kMovingSwingLoopEnd = 99.9f;
constexpr float kMovingSwingFireTime = 0.2f;
constexpr float kRepeatLead = 0.04f;
constexpr float kArmShare = 0.4f;
constexpr float kGroundSwingRestart = 0.1f;
constexpr uint32_t kShotMomentMs = 100;
constexpr uint32_t kBlockedRetryMs = 1500;
constexpr float kMuzzleTestRadius = 0.2f;
constexpr float kFloorDifference = 3.0f;
constexpr float kTargetCloseDistance = 1.6f;
constexpr float kLongGunReach = 1.6f;
constexpr float kShortReach = 1.1f;
constexpr float kFightReach = 1.6f;

struct AttackTiming {
    CAnimAssoc* anim = nullptr;
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
    float fireTime = 0.0f;
};

const CWeaponDataEntry& Weapon(const CPed& ped) {
    return CWeaponData::Get(ped.CurrentWeapon().type);
}

bool Has(const CPed& ped, WeaponFlag flag) {
    return Weapon(ped).flags.Test(flag);
}

bool FireHeld(const CPed& ped) {
    return ped.IsPlayer() && CPad::Player().AttackValue() != 0;
}

bool HoldTimeRunning(const CPed& ped) {
    return static_cast<int32_t>(CFrameTimer::gameTime - ped.attack.nextShotTime) < 0;
}

bool CanFireDucked(const CPed& ped) {
    return !ped.pedFlags.Test(PedFlag::Ducking) || Has(ped, WeaponFlag::FiresCrouched);
}

bool IsGroundAttack(const CPed& ped) {
    const PedInReach reach = ped.ClassifyPedsInReach();
    const bool onVehicle = ped.ground.entity != nullptr && ped.ground.entity->IsVehicle();
    return reach == PedInReach::Lying || reach == PedInReach::Dead || (reach == PedInReach::None && onVehicle);
}

AnimId GroundSwing(const CPed& ped) {
    if (Has(ped, WeaponFlag::GroundAttackSecond)) {
        return AnimId::WeaponCrouchFire;
    }
    return Has(ped, WeaponFlag::GroundAttackThird) ? AnimId::WeaponSpecial : AnimId::KickFloor;
}

AnimId ChooseAttackAnim(const CPed& ped, bool alternate) {
    if (ped.pedFlags.Test(PedFlag::Ducking) && Has(ped, WeaponFlag::FiresCrouched)) {
        return AnimId::WeaponCrouchFire;
    }
    if (Has(ped, WeaponFlag::StartsWithWindUp)) {
        return AnimId::WeaponReload;
    }
    if ((Has(ped, WeaponFlag::GroundAttackSecond) || Has(ped, WeaponFlag::GroundAttackThird)) && IsGroundAttack(ped)) {
        return Has(ped, WeaponFlag::GroundAttackSecond) ? AnimId::WeaponCrouchFire : AnimId::WeaponSpecial;
    }
    if (alternate) {
        return AnimId::WeaponCrouchFire;
    }
    if (ped.IsCop() && Has(ped, WeaponFlag::CopsUseSpecialAnim)) {
        return AnimId::WeaponSpecial;
    }
    return Has(ped, WeaponFlag::UsesBomberAnim) ? AnimId::Bomber : AnimId::WeaponFire;
}

CAnimAssoc* StartAttackAnim(CPed& ped, AnimId anim) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    const AnimGroupId group = anim == AnimId::Bomber || anim == AnimId::KickFloor ? AnimGroupId::Man : weapon.animGroup;
    if (CAnimAssoc* old = ped.FindAnim(anim); old != nullptr && old->groupId != group) {
        CAnimAssoc::Delete(old);
    }
    const float blend = weapon.fireType == WeaponFireType::MELEE ? kInstantBlend : 8.0f;
    CAnimAssoc* assoc = ped.BlendAnim(anim, anim == AnimId::WeaponCrouchFire ? 8.0f : blend, group);
    if (assoc == nullptr) {
        return nullptr;
    }
    assoc->flags.Set(AssocFlag::Playing);
    if (assoc->currentTime >= assoc->GetDuration()) {
        assoc->Start(0.0f);
    }
    assoc->SetDeleteCallback(CPed::AttackAnimFinishedCB, &ped);
    return assoc;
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
    if (timing.anim != nullptr) {
        return timing;
    }
    if (CAnimAssoc* moving = ped.FindAnim(AnimId::WeaponReload);
        moving != nullptr && !weapon.flags.Test(WeaponFlag::HasReloadAnim)) {
        timing.anim = moving;
        if (IsFistWeapon(ped.CurrentWeapon().type) && weapon.flags.Test(WeaponFlag::SwingsOnTheMove)) {
            timing = {moving, kMovingSwingLoopStart, kMovingSwingLoopEnd, kMovingSwingFireTime};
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

bool IsMuzzleBlocked(const CPed& ped) {
    const CVector muzzle =
        ped.GetPosition() + ped.matrix.right * 0.1f + ped.matrix.forward * 0.2f + ped.matrix.up * 0.35f;
    const CEntity* hit =
        CWorldGrid::FindEntityTouchingSphere(muzzle, kMuzzleTestRadius, &ped, {.buildings = true, .objects = true});
    if (hit == nullptr) {
        return false;
    }
    const SurfaceKind surface = CWorldGrid::sphereContacts[0].surfaceB;
    return surface != SurfaceKind::Mesh && surface != SurfaceKind::Railing && surface != SurfaceKind::WireFence &&
           surface != SurfaceKind::Lattice;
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

void Fire(CPed& ped, const AttackTiming& timing) {
    ped.attack.shotMoment = CFrameTimer::gameTime + kShotMomentMs;
    const CVector point = FirePoint(ped, timing);
    CWeaponSlot& slot = ped.CurrentWeapon();
    slot.Fire(&ped, &point);
    const WeaponType type = slot.type;
    if (type >= WeaponType::Grenade && type <= WeaponType::Molotov) {
        ped.DetachWeaponModel(Weapon(ped).modelId);
    }
    if (!ped.IsPlayer() && Weapon(ped).fireType != WeaponFireType::MELEE && slot.ammoTotal <= 0) {
        ped.SelectFirstUsableGun();
    }
    const AnimGroupId group = Weapon(ped).animGroup;
    if (slot.state == WeaponState::Firing) {
        const int groupIndex = static_cast<int>(group);
        const bool blade = groupIndex >= 9 && groupIndex <= 12;
        const bool club = groupIndex == 7 &&
                          (timing.anim->animId == AnimId::WeaponFire || timing.anim->animId == AnimId::WeaponReload);
        if (blade || club) {
            const float touched = static_cast<float>(static_cast<int>(type) * 256);
            CSoundFrontEnd::AddEntityEvent(ped.audioHandle, blade ? eSoundEvent::WeaponBlow : eSoundEvent::HeavyKick,
                                           touched);
        }
    }
    if (FireHeld(ped) || HoldTimeRunning(ped)) {
        timing.anim->ClearCallback();
    }
}

/// The chainsaw cuts on every frame of its window.
bool RunChainsaw(CPed& ped, const AttackTiming& timing) {
    CAnimAssoc& anim = *timing.anim;
    const bool fromStart = ped.IsPlayer() && anim.animId == AnimId::WeaponReload;
    const float from = fromStart ? 0.0f : timing.fireTime - 0.5f;
    if (anim.currentTime >= from && anim.currentTime <= timing.fireTime) {
        const bool firing = ped.CurrentWeapon().state == WeaponState::Firing;
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, firing ? eSoundEvent::ChainsawCut : eSoundEvent::ChainsawSwing,
                                       firing ? 3.0f : 0.0f);
        if (ped.IsPlayer()) {
            CPad::StartVibration(0, firing ? 180 : 90, 240);
        }
        const CVector point = FirePoint(ped, timing);
        ped.CurrentWeapon().Fire(&ped, &point);
        return true;
    }
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::ChainsawIdle);
    return false;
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
    if (Weapon(ped).fireType == WeaponFireType::MELEE && IsGroundAttack(ped)) {
        const AnimId ground = GroundSwing(ped);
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

void EndOfLoop(CPed& ped, const AttackTiming& timing) {
    CAnimAssoc& anim = *timing.anim;
    CWeaponSlot& slot = ped.CurrentWeapon();
    const bool reloadPlaying =
        ped.FindAnim(AnimId::WeaponReload) != nullptr || ped.FindAnim(AnimId::WeaponCrouchReload) != nullptr;
    const bool unlimited = ped.IsPlayer() && GetCurrentPlayerInfo().fastReload;
    if (slot.state == WeaponState::Reloading && Has(ped, WeaponFlag::HasReloadAnim) && !reloadPlaying && !unlimited) {
        StartReload(ped);
    }
    const float farPast = timing.loopEnd + 2.0f * CFrameTimer::TimeStepSeconds();
    const bool released =
        !FireHeld(ped) && static_cast<int32_t>(CFrameTimer::gameTime - ped.attack.nextAttackTime) >= 0;
    const bool reloading = slot.state == WeaponState::Reloading && slot.type != WeaponType::Minigun;
    if (anim.currentTime > farPast || released || reloading) {
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::FiringStopped,
                                       static_cast<float>(static_cast<int>(slot.type)));
        if (ped.IsPlayer() && ped.attack.target != nullptr && ped.pedFlags.Test(PedFlag::Looking) && !reloading) {
            anim.SetCurrentTime(timing.loopEnd);
            anim.flags.Clear(AssocFlag::Playing);
            ped.SetAimWeapon(ped.attack.target);
        } else {
            ped.StopAiming();
            if (slot.type == WeaponType::FlameThrower) {
                anim.FadeOut(-4.0f);
            }
        }
        return;
    }
    RepeatAttack(ped, timing);
}

/// The smoke of a shotgun blast, and the trail of a swung club or blade.
void LeaveTraces(CPed& ped, const AttackTiming& timing) {
    const CAnimAssoc& anim = *timing.anim;
    const CWeaponDataEntry& weapon = Weapon(ped);
    constexpr float kSmokeTime = 1.0f;
    if (weapon.animGroup == AnimGroupId::Shotgun && weapon.fireType == WeaponFireType::INSTANT_HIT &&
        anim.currentTime > kSmokeTime && anim.currentTime - anim.timeStep <= kSmokeTime) {
        const CVector at =
            ped.GetBonePosition(PedBodyPart::RightHand) - ped.GetForward() * 0.6f - CVector(0.0f, 0.0f, 0.15f);
        AddGunfireParticle(&ped, at, ped.GetForward().XY(), 0.025f);
    }
    const WeaponType type = ped.CurrentWeapon().type;
    const bool swung = type == WeaponType::GolfClub || type == WeaponType::BaseballBat || type == WeaponType::Katana;
    const float trailEnd = timing.loopEnd >= 98.0f ? timing.fireTime + 0.46666667f : timing.loopEnd;
    if (ped.IsPlayer() && swung && anim.currentTime > timing.loopStart && anim.currentTime < trailEnd) {
        CSwingTrails::UpdateForPlayerWeapon(type);
    }
}

void BeginStandingAttack(CPed& ped, CEntity* target) {
    const CWeaponDataEntry& weapon = Weapon(ped);
    ped.attack.target = target;
    if (weapon.flags.Test(WeaponFlag::KeepsTarget) && weapon.fireType != WeaponFireType::MELEE) {
        if (IsMuzzleBlocked(ped)) {
            if (!ped.IsPlayer()) {
                ped.pedFlags.Set(PedFlag::LineOfFireBlocked);
                ped.DelayNextAttack(kBlockedRetryMs);
                ped.attack.blockedSince = CFrameTimer::gameTime;
            }
            return;
        }
        if (target != nullptr) {
            ped.SetLookAtEntity(target, true, true);
            ped.SetAimAtEntity(target);
        } else if (weapon.flags.Test(WeaponFlag::AimsWithArm) ||
                   (ped.IsPlayer() && gCamera.ActiveView().IsFollowingPlayer())) {
            ped.SetAimHeading(ped.heading);
        }
    }
    if (ped.state == ePedState::Attack) {
        ped.pedFlags.Set(PedFlag::KeepAttacking);
        return;
    }
    CPed* victim = AsPedOrNull(target);
    if (!ped.IsPlayer() && victim != nullptr && !victim->IsAliveAndActive()) {
        if (ped.CurrentWeapon().type == WeaponType::BaseballBat && victim->state == ePedState::GettingUp) {
            ped.StartTimedWait(ePedTimedWait::Startled);
        }
        ped.SetLookAtEntity(victim, false);
        ped.HoldLook(100);
        return;
    }
    if (weapon.fireType == WeaponFireType::INSTANT_HIT || ped.CurrentWeapon().type == WeaponType::FlameThrower) {
        const eCamMode mode = gCamera.RequestedPlayerMode();
        const bool scoped = mode == eCamMode::Sniper || mode == eCamMode::RifleFirstPerson ||
                            mode == eCamMode::MovingSniper || mode == eCamMode::MovingRifle ||
                            mode == eCamMode::MountedGun || mode == eCamMode::PhotoCamera;
        const CPlayerPed* player = ped.AsPlayer();
        if (!scoped && (player == nullptr || !player->IsTargetLocked())) {
            const MeleeTarget near = ped.FindMeleeTargetInFront(victim, ped.IsPlayer());
            if (near != MeleeTarget::None) {
                ped.StopAiming();
                const bool hasVehicleTarget = ped.objective.vehicle != nullptr;
                if (near == MeleeTarget::Other && (target != nullptr || (!ped.IsPlayer() && hasVehicleTarget))) {
                    return;
                }
                ped.StartFight(200);
                return;
            }
        }
    }
    if (!weapon.flags.Test(WeaponFlag::KeepsTarget)) {
        ped.attack.target = nullptr;
    }
    if (ped.state != ePedState::AimGun) {
        ped.StorePreviousState();
    }
    ped.SetState(ePedState::Attack);
    ped.SetGait(ePedGait::Still);
    StartAttackAnim(ped, ChooseAttackAnim(ped, false));
}

void BeginMovingAttack(CPed& ped) {
    if (ped.state == ePedState::Attack) {
        return;
    }
    ped.SetState(ePedState::Attack);
    ped.pedFlags.Clear(PedFlag::KeepAttacking);
    if (CAnimAssoc* swing = ped.BlendAnim(AnimId::WeaponReload, 8.0f, Weapon(ped).animGroup)) {
        swing->flags.Set(AssocFlag::Playing);
        if (swing->currentTime >= swing->GetDuration()) {
            swing->Start(0.0f);
        }
        swing->SetDeleteCallback(CPed::AttackAnimFinishedCB, &ped);
    }
}

} // namespace

void CPed::StartAttack(CEntity* target) {
    const CWeaponDataEntry& weapon = Weapon(*this);
    if (static_cast<int32_t>(CFrameTimer::gameTime - attack.nextAttackTime) < 0 ||
        waitKind == ePedTimedWait::Startled || !CanFireDucked(*this)) {
        return;
    }
    if (target != nullptr) {
        const CVector offset = target->GetPosition() - GetPosition();
        if (offset.Length2D() < kTargetCloseDistance && std::abs(offset.z) > kFloorDifference) {
            return;
        }
    }
    if (weapon.flags.Test(WeaponFlag::HasReloadAnim) &&
        (FindAnim(AnimId::WeaponReload) != nullptr || FindAnim(AnimId::WeaponCrouchReload) != nullptr)) {
        pedFlags.Set(PedFlag::KeepAttacking, IsPlayer() && state == ePedState::Attack && FireHeld(*this));
        return;
    }
    const bool moving = IsMovingGait(gait) || (AsPlayer() != nullptr && AsPlayer()->moveBlend >= 1.0f);
    const bool swingsOnTheMove = weapon.flags.Test(WeaponFlag::SwingsOnTheMove);
    if (IsFistWeapon(CurrentWeapon().type) || weapon.flags.Test(WeaponFlag::UsedInFightStance)) {
        const bool takesStance = state == ePedState::Fight || !IsMovingGait(gait) ||
                                 (pedStats != nullptr && pedStats->flags.Test(PedStatFlag::AlwaysTakesStance)) ||
                                 !swingsOnTheMove;
        if (!IsPlayer() && takesStance) {
            StartFight(static_cast<uint8_t>(Random_Below(255) + 1));
            return;
        }
        if (!swingsOnTheMove) {
            return;
        }
        BeginMovingAttack(*this);
        return;
    }
    if (swingsOnTheMove && moving) {
        BeginMovingAttack(*this);
    } else {
        BeginStandingAttack(*this, target);
    }
}

void CPed::ProcessAttack() {
    AttackTiming timing = FindAttackTiming(*this);
    const bool ducking = pedFlags.Test(PedFlag::Ducking);
    if (CAnimAssoc* reload = FindAnim(ducking ? AnimId::WeaponCrouchReload : AnimId::WeaponReload);
        reload != nullptr && Has(*this, WeaponFlag::HasReloadAnim)) {
        if (reload->IsPlaying() && (!IsPlayer() || !FireHeld(*this))) {
            FinishAttack();
        } else if (!reload->flags.Test(AssocFlag::FreeWhenFaded)) {
            reload->FadeOut(-8.0f);
        }
        return;
    }
    if (timing.anim == nullptr) {
        if (GetFirstAssoc(GetElementGroup()) == nullptr || (!IsPlayer() && !pedFlags.Test(PedFlag::KeepAttacking))) {
            AttackAnimFinishedCB(nullptr, this);
        } else {
            StartAttackAnim(*this,
                            ChooseAttackAnim(*this, Has(*this, WeaponFlag::AlternatesSwings) && Random_Below(2) == 0));
        }
        return;
    }
    CAnimAssoc& anim = *timing.anim;
    if (anim.currentTime > kArmShare * timing.loopStart) {
        const bool copSpecial = IsCop() && anim.animId == AnimId::WeaponSpecial;
        ik.flags.Set(PedIKFlag::AimWithArm, Has(*this, WeaponFlag::AimsWithArm) && !ducking && !copSpecial);
    }
    bool fired = false;
    if (CurrentWeapon().type == WeaponType::Chainsaw) {
        fired = RunChainsaw(*this, timing);
    } else if (anim.IsPlaying() && anim.currentTime >= timing.fireTime &&
               anim.currentTime - anim.timeStep < timing.fireTime) {
        Fire(*this, timing);
        fired = true;
    }
    LeaveTraces(*this, timing);
    const CPlayerPed* player = AsPlayer();
    if (player != nullptr && CPad::Player().SprintHeld() && !FireHeld(*this) && !fired &&
        anim.currentTime > Weapon(*this).animBreakoutTime) {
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

void CPed::FinishAttack() {
    if (state != ePedState::Attack || (pedFlags.Test(PedFlag::Ducking) && !IsPlayer()) ||
        waitKind == ePedTimedWait::Duck) {
        return;
    }
    if (IsPlayer() && gCamera.IsAimingModeRequested()) {
        SetAimWeapon(attack.target);
    } else if (pedFlags.Test(PedFlag::GunRaised)) {
        if (look.entity != nullptr) {
            SetAimWeapon(look.entity);
        } else {
            ClearFightAndAim();
        }
    } else if (objective.current != ePedObjective::None) {
        SetState(ePedState::Idle);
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
            assoc->SetDeleteCallback(AttackAnimFinishedCB, this);
            return;
        }
    }
    FinishAttack();
}

void CPed::AttackAnimFinishedCB(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    const CWeaponDataEntry& weapon = Weapon(ped);
    const bool grenadeGroup = weapon.animGroup == AnimGroupId::Grenade;
    if (ped.state == ePedState::Attack && assoc != nullptr) {
        if (grenadeGroup && assoc->animId == AnimId::WeaponReload) {
            StartAttackAnim(ped, ped.IsPlayer() && !FireHeld(ped) ? AnimId::WeaponCrouchFire : AnimId::WeaponFire);
            assoc->FadeOut(-kInstantBlend);
            return;
        }
        if (ped.pedFlags.Test(PedFlag::KeepAttacking) && weapon.flags.Test(WeaponFlag::AlternatesSwings) &&
            !grenadeGroup) {
            const CAnimAssoc* next =
                ped.FindAnim(assoc->animId == AnimId::WeaponFire ? AnimId::WeaponCrouchFire : AnimId::WeaponFire);
            if (next == nullptr || next->blendAmount <= 0.95f) {
                StartAttackAnim(ped,
                                assoc->animId == AnimId::WeaponFire ? AnimId::WeaponCrouchFire : AnimId::WeaponFire);
                return;
            }
        }
        const bool throwDone = assoc->animId == AnimId::WeaponFire || assoc->animId == AnimId::WeaponCrouchFire;
        if (grenadeGroup && throwDone && ped.CurrentWeapon().ammoTotal > 0) {
            ped.DetachWeaponModel(-1);
            ped.AttachWeaponModel(weapon.modelId);
        }
    }
    if (!ped.pedFlags.Test(PedFlag::KeepAttacking)) {
        ped.FinishAttack();
    }
    if (ped.pedFlags.Test(PedFlag::Ducking) && weapon.flags.Test(WeaponFlag::FiresCrouched) && assoc != nullptr &&
        assoc->animId == AnimId::WeaponCrouchFire && ped.health > 0.0f) {
        if (CAnimAssoc* crouch = ped.BlendAnim(AnimId::WeaponCrouch, 8.0f)) {
            crouch->SetCurrentTime(crouch->GetDuration());
            crouch->flags.Clear(AssocFlag::Playing);
        }
    }
}

void CPed::AttackLoopAnimFinishedCB(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (ped.IsDyingOrDead()) {
        return;
    }
    const CWeaponDataEntry& weapon = Weapon(ped);
    if (ped.pedFlags.Test(PedFlag::KeepAttacking) && weapon.flags.Test(WeaponFlag::Automatic)) {
        CAnimAssoc* again =
            StartAttackAnim(ped, weapon.flags.Test(WeaponFlag::UsesBomberAnim) ? AnimId::Bomber : AnimId::WeaponFire);
        if (again != nullptr &&
            (again->currentTime >= again->GetDuration() || again->currentTime < weapon.animLoopStart)) {
            again->SetCurrentTime(weapon.animLoopStart - kRepeatLead);
        }
    }
    if (ped.pedFlags.Test(PedFlag::Ducking) && weapon.flags.Test(WeaponFlag::HasReloadAnim) && assoc != nullptr &&
        assoc->animId == AnimId::WeaponCrouchReload) {
        ped.BlendAnim(AnimId::WeaponCrouch, 8.0f);
    }
    const CPlayerPed* player = ped.AsPlayer();
    if (player != nullptr && player->targeting.hasTarget && ped.attack.target != nullptr) {
        ped.SetAimWeapon(ped.attack.target);
    }
}

MeleeTarget CPed::FindMeleeTargetInFront(const CPed* preferred, bool forPlayer) const {
    const float reach = CurrentWeapon().IsLongGun() ? kLongGunReach : kShortReach;
    int candidates = 0;
    for (size_t i = 0; i < numNearbyPeds; ++i) {
        const CPed* other = nearbyPeds[i].Get();
        if (other == nullptr || (preferred != nullptr && other != preferred) ||
            DistanceBetween(*this, *other) >= reach) {
            continue;
        }
        if (!forPlayer && (other->state == ePedState::KnockedDown || other->state == ePedState::GettingUp ||
                           other->IsDyingOrDead())) {
            return MeleeTarget::None;
        }
        ++candidates;
        if (std::abs(WrapRadiansClamped(BearingTo(*this, other->GetPosition()) - heading)) < DegToRad(60.0f)) {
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
    return offset.Length() < kFightReach && DotProduct(offset, GetForward()) > 0.0f;
}
