// Starting, holding and ending a look or an aim.

#include <cmath>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/FixedModels.h"

namespace {

// After a look, no unforced one starts for this long.
constexpr uint32_t kLookPauseMs = 4000;
constexpr uint32_t kPlayerLookPauseMs = 2000;
/// A gesture comes in the last second of a look.
constexpr uint32_t kGestureLeadMs = 999;
/// The player's aggression at which he turns from insulting people to insulting their vehicles.
constexpr int kPlayerShortTemper = 49;
// About 2.9 degrees.
constexpr float kFacingTolerance = 0.05f;
constexpr float kTurnShare = 0.2f;

// The limit to the head is lifted only when the ped's present posture no longer calls for it.
void FreeTorso(CPed& ped) {
    if (!ped.LooksWithHeadOnly()) {
        ped.ik.flags.Clear(PedIKFlag::HeadOnly);
    }
}

// Every look begins here. A null entity means that the heading is the target, and kNoLookHeading
// means that it is not. A hold end of zero stands for no time limit, so callers that want one set
// it afterwards.
void BeginLook(CPed& ped, CEntity* entity, float heading, bool persist) {
    ped.pedFlags.Set(PedFlag::Looking);
    ped.pedFlags.Clear(PedFlag::LookEnding);
    ped.pedFlags.Set(PedFlag::LookPersists, persist);
    ped.look.entity = entity;
    ped.look.heading = heading;
    ped.look.holdEnd = 0;
    FreeTorso(ped);
}

void BeginAim(CPed& ped, CEntity* entity) {
    ped.pedFlags.Set(PedFlag::Aiming);
    ped.pedFlags.Clear(PedFlag::AimEnding);
    ped.look.entity = entity;
    // UpdateAim takes its target from here, because look.entity can be changed by a later look.
    ped.seek.entity = entity;
    ped.look.holdEnd = 0;
}

CVector GetFocusPoint(const CEntity& entity) {
    const CPed* ped = entity.AsPed();
    return ped != nullptr ? ped->GetBonePosition(PedBodyPart::Torso) : entity.GetPosition();
}

// Against people the player gestures with an aggression below 49, against vehicles above 49. At
// exactly 49 only cops and police cars provoke him. Others toss a coin.
bool WantsToGesture(const CPed& ped, const CEntity& target) {
    if (ped.CurrentWeapon().IsLongGun() || ped.CurrentWeapon().type == WeaponType::RocketLauncher) {
        return false;
    }
    if (!ped.IsPlayer()) {
        return Random_Below(2) != 0;
    }
    if (const CPed* other = target.AsPed()) {
        return ped.pedStats->aggression < kPlayerShortTemper || other->IsCop();
    }
    return ped.pedStats->aggression > kPlayerShortTemper || target.modelIndex == FixedModel::PoliceCar;
}

void GestureIfDue(CPed& ped, const CEntity& target) {
    if (!ped.pedFlags.Test(PedFlag::GestureDue) || ped.pedFlags.TestAny({PedFlag::Aiming, PedFlag::AimEnding}) ||
        ped.state == ePedState::PhoneCall || ped.look.holdEnd > TimeFromNow(kGestureLeadMs)) {
        return;
    }
    if (CAnimAssoc* assoc = WantsToGesture(ped, target) ? ped.BlendAnim(AnimId::RudeSign, 4.0f) : nullptr) {
        assoc->flags.Set({AssocFlag::FreeWhenFaded, AssocFlag::FadeOutAtEnd});
    }
    // Cleared even when the ped decided against it, so the question is settled once and not asked
    // again in each frame.
    ped.pedFlags.Clear(PedFlag::GestureDue);
}

} // namespace

void CPed::SetLookAtEntity(CEntity* entity, bool persist, bool force) {
    // holdEnd does double duty: during a look it is the end, and after ClearLookAt it is the end
    // of the pause. An unforced request is dropped silently in both.
    if (force || HasPassed(look.holdEnd)) {
        BeginLook(*this, entity, kNoLookHeading, persist);
    }
}

void CPed::SetLookAtHeading(float lookHeading, bool persist, bool force) {
    if (force || HasPassed(look.holdEnd)) {
        BeginLook(*this, nullptr, lookHeading, persist);
    }
}

void CPed::StartLookingAt(CEntity* entity) {
    if (IsAliveAndActive()) {
        StorePreviousState();
        SetState(ePedState::LookAtEntity);
        SetLookAtEntity(entity, false);
    }
}

void CPed::ClearLookAt() {
    if (!pedFlags.Test(PedFlag::Looking)) {
        return;
    }
    pedFlags.Clear({PedFlag::Looking, PedFlag::GestureDue});
    pedFlags.Set(PedFlag::LookEnding);
    FreeTorso(*this);
    look.holdEnd = TimeFromNow(IsPlayer() ? kPlayerLookPauseMs : kLookPauseMs);
    if (IsAnyOf(state, ePedState::LookAtEntity, ePedState::LookAtHeading)) {
        RevertState();
        // The restored state may have brought a look of its own, which is ended too. If not, the
        // Looking flag is already clear and the call returns at once, which ends the recursion.
        ClearLookAt();
    }
}

void CPed::UpdateLook() {
    if (HasExpired(look.holdEnd)) {
        ClearLookAt();
    } else if (LooksWithHeadOnly()) {
        ik.flags.Set(PedIKFlag::HeadOnly);
    }

    const CEntity* target = look.entity;
    // Neither an entity nor a heading is left, so there is nothing to turn to.
    if (target == nullptr && look.heading == kNoLookHeading) {
        ClearLookAt();
        return;
    }
    const LookResult result =
        target != nullptr ? ik.LookAtPosition(GetFocusPoint(*target)) : ik.LookInDirection(look.heading, 0.0f);
    if (result == LookResult::Blocked) {
        // A persistent look stays at the joint's limit and waits for the target to come back into
        // reach.
        if (!pedFlags.Test(PedFlag::LookPersists)) {
            ClearLookAt();
        }
    } else if (result == LookResult::Reached && target != nullptr) {
        GestureIfDue(*this, *target);
    }
}

// Turns the whole body, not only the head, and returns true when it faces the target or has none.
// An entity's bearing is taken anew in each call, so a moving target is followed.
bool CPed::TurnTowardsLookTarget() {
    if (look.entity != nullptr) {
        look.heading = BearingTo(*this, look.entity->GetPosition());
    } else if (look.heading == kNoLookHeading) {
        return true;
    }
    SetTargetHeading(look.heading);
    const float gap = targetHeading - heading;
    if (std::abs(gap) <= kFacingTolerance) {
        return true;
    }
    // Each call closes a fifth of the gap, so the turn slows towards its end. A gap of 1 radian
    // shrinks to 0.8, then 0.64, and is within tolerance after 14 calls.
    heading += gap * kTurnShare;
    return false;
}

void CPed::SetAimHeading(float aimHeading) {
    BeginAim(*this, nullptr);
    look.heading = aimHeading;
    ik.flags.Set(PedIKFlag::AimWithArm, CurrentWeaponAimsWithArm());
}

void CPed::SetAimAtEntity(CEntity* entity) {
    BeginAim(*this, entity);
}

void CPed::StopAiming() {
    if (!pedFlags.Test(PedFlag::Aiming)) {
        return;
    }
    pedFlags.Clear(PedFlag::Aiming);
    pedFlags.Set(PedFlag::AimEnding);
    ik.flags.Clear(PedIKFlag::AimWithArm);
    // Drops any time limit, so that an unforced look may start at once.
    look.holdEnd = 0;
    if (CPlayerPed* player = AsPlayer()) {
        player->targeting.aimPitch = 0.0f;
    }
}

void CPed::UpdateAim() {
    const CPlayerPed* player = AsPlayer();
    if (player != nullptr && pedFlags.Test(PedFlag::Ducking)) {
        ik.flags.Clear(PedIKFlag::AimWithArm);
    }
    CEntity* target = seek.entity;
    if (target == nullptr) {
        // Without a target the stored heading is used, or else straight ahead. Only the player
        // supplies a pitch.
        const float yaw = look.heading != kNoLookHeading ? look.heading : heading;
        pedFlags.Set(PedFlag::AimOnTarget, ik.AimWeapon(yaw, player != nullptr ? player->targeting.aimPitch : 0.0f));
        return;
    }
    if (!IsPlayer()) {
        RequestSpeech(SpeechPhrase::Threaten);
    }
    pedFlags.Set(PedFlag::AimOnTarget, ik.AimWeaponAt(GetFocusPoint(*target)));
    // Something else has drawn the eyes away, so they are forced back to the target.
    if (look.entity != target) {
        SetLookAtEntity(target, true, true);
    }
}

bool CPed::CurrentWeaponAimsWithArm() const {
    return CWeaponData::Get(CurrentWeapon().type).flags.Test(WeaponFlag::AimsWithArm);
}

void CPed::SetTargetEntity(CEntity* entity) {
    attack.target = entity;
}

int CPed::GetWeaponSlot(WeaponType type) {
    // The test comes first, so weapon data is looked up only for real weapons.
    return IsRealWeapon(type) ? CWeaponData::Get(type).slot : kNoWeaponSlot;
}

// Wrapping matters where the angles change sign: a bearing of 3.1 and a heading of -3.1 differ by
// 6.2, which wraps to about -0.08. `other` must not be null.
bool CPed::IsHeadingAlignedWith(const CEntity* other, float angle) const {
    return std::abs(WrapRadiansClamped(BearingTo(*this, other->GetPosition()) - heading)) < angle;
}
