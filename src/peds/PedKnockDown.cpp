// Being knocked down, and getting up again.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "peds/Ped.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionTests.h"

namespace {

constexpr float kFallBlend = 8.0f;
/// Seconds: the fall from a bike is joined after its start in the saddle.
constexpr float kBikeFallStart = 0.4f;
/// Seconds: the part of a knock-back that is spent in the air.
constexpr float kKnockBackFlight = 0.667f;
// The exact contact test against the last striker is expensive, so a ped makes it in one frame out
// of this many.
constexpr uint32_t kTouchTestPeriod = 8;
constexpr float kCrushingDamage = 1000.0f;
constexpr int32_t kFleeAfterGettingUpMs = 10'000;
/// The wander direction drawn on getting up: twice the compass, folded back onto it by the wander.
constexpr int32_t kNumWanderValues = 2 * kNumWanderDirections;

// Saturation turns a slightly negative remaining time into 0 instead of a huge unsigned number.
uint32_t ToMs(float seconds) {
    return SaturatingCast<uint32_t>(seconds * 1000.0f);
}

CAnimAssoc* FindEitherAnim(const CPed& ped, AnimId first, AnimId second) {
    CAnimAssoc* assoc = ped.FindAnim(first);
    return assoc != nullptr ? assoc : ped.FindAnim(second);
}

CAnimAssoc* PlayFall(CPed& ped, AnimId anim) {
    if (anim == AnimId::None) {
        // Without an animation of its own the fall can still be a player's roll out of a car,
        // which is already running and is only looked up.
        return ped.IsPlayer() ? FindEitherAnim(ped, AnimId::CarRollOutLeft, AnimId::CarRollOutRight) : nullptr;
    }
    CAnimAssoc* fall = ped.FindAnim(anim);
    if (fall != nullptr) {
        // A fall that is already playing is restarted from zero blend, not added a second time.
        fall->Start();
        fall->blendAmount = 0.0f;
        fall->blendDelta = kFallBlend;
    } else {
        fall = ped.BlendAnim(anim, kFallBlend);
    }
    if (fall != nullptr && anim == AnimId::BikeFallBack) {
        fall->SetCurrentTime(kBikeFallStart);
    }
    return fall;
}

/// The player is up as soon as his fall is over; others lie a while, and not all equally long.
uint32_t GetTimeDown(const CPed& ped, const CAnimAssoc* fall, int32_t durationMs) {
    if (!ped.IsPlayer() || fall == nullptr) {
        return durationMs + ped.FramePhase() % 1000 + (fall != nullptr ? ToMs(fall->GetDuration()) : 1000);
    }
    const bool rollsOut = fall->animId == AnimId::CarRollOutLeft || fall->animId == AnimId::CarRollOutRight;
    // The player's requested duration is ignored. A roll is already under way, so only its rest
    // counts: 1.2 seconds long and 0.7 played gives 600 ms.
    return rollsOut ? 100 + ToMs(fall->GetDuration() - fall->currentTime) : 500 + ToMs(fall->GetDuration());
}

// Rewinds only in the one step that crosses the end of the flight part. With a step of 0.03, going
// from 0.65 to 0.68 rewinds; a fall already at 0.9 is past the flight and plays on. A faint or
// fading animation is left alone.
void LoopFlight(CAnimAssoc* flight) {
    if (flight != nullptr && flight->blendAmount > 0.3f && flight->blendDelta >= 0.0f &&
        flight->currentTime > kKnockBackFlight && flight->currentTime - flight->timeStep <= kKnockBackFlight) {
        flight->SetCurrentTime(0.0f);
    }
}

bool HasFinishedPartialAnim(const CPed& ped) {
    for (const CAnimAssoc* assoc = GetFirstAssoc(ped.GetElementGroup()); assoc != nullptr; assoc = assoc->GetNext()) {
        if (assoc->IsPartial() && !assoc->IsPlaying()) {
            return true;
        }
    }
    return false;
}

// Called on touchdown. The rest of a knock-back is played at triple speed. Without one, the flight
// flags are cleared only if some partial animation has finished.
void HitGround(CPed& ped, CAnimAssoc* knockBack) {
    if (knockBack != nullptr) {
        knockBack->speed = 3.0f;
        if (ped.IsPlayer()) {
            ped.RequestSpeech(SpeechPhrase::HardLanding);
        }
    } else if (!HasFinishedPartialAnim(ped)) {
        return;
    }
    ped.pedFlags.Clear({PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike});
}

// ---- Getting up ----

bool IsPinnedByVehicle(const CPed& ped) {
    const CVehicle* above = CPed::FindVehicleAtPoint(ped.GetPosition());
    if (above != nullptr && !above->IsBike() && above != ped.attachment.entity) {
        return true;
    }
    const CVehicle* striker = ped.lastCollider != nullptr ? ped.lastCollider->AsVehicle() : nullptr;
    return striker != nullptr && !striker->IsBike() && ped.FramePhase() % kTouchTestPeriod == 0 &&
           CCollisionTests::ModelVsModel(ped.matrix, ped.GetColModel(), striker->matrix, striker->GetColModel(),
                                         CWorldGrid::scratchContacts) > 0;
}

/// Others are finished off only while the player has no control, so that no scene waits for them.
void SufferUnderVehicle(CPed& ped) {
    if (ped.IsPlayer() || !CPad::Player().ControlsEnabled()) {
        // The player's loss is proportional to the time step, so it does not depend on the frame
        // rate. Anyone else takes the whole crushing amount in one go.
        ped.ApplyWeaponDamage(nullptr, WeaponType::RunOver, HitPart::Torso, HitQuadrant::Front,
                              ped.IsPlayer() ? CFrameTimer::timeStep : kCrushingDamage);
    }
}

// Reads the animations still playing, so it must be called before the get-up animation is blended
// in. It also changes the heading after a fall from a bike, by a quarter turn: 2.5 becomes 4.07,
// which wraps to about -2.21.
AnimId ChooseGetUpAnim(CPed& ped) {
    if (ped.waitKind == ePedTimedWait::LieIdle) {
        return AnimId::GetUp;
    }
    if (ped.FindAnim(AnimId::BikeFallBack) != nullptr) {
        ped.heading = WrapRadiansClamped(ped.GetHeading() + kHalfPi);
    }
    return FindAssocByFlags(ped.GetElementGroup(), {AssocFlag::FaceDown}) != nullptr ? AnimId::GetUpFront
                                                                                     : AnimId::GetUp;
}

void Rise(CPed& ped) {
    // Forgotten here, so that this striker is not tested for contact again at the next knock-down.
    ped.lastCollider = nullptr;
    ped.pedFlags.Clear({PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike, PedFlag::TurnAroundWhenIdle});
    ped.pedFlags.Set(PedFlag::GetUpStarted);
    if (CAnimAssoc* sprint = ped.FindAnim(AnimId::Sprint)) {
        // A leftover sprint would show through once the ped is up, so a run or idle takes its
        // place.
        ped.BlendAnim(ped.FindAnim(AnimId::Run) != nullptr ? AnimId::Run : AnimId::Idle, 8.0f, ped.animGroup);
        sprint->flags.Set(AssocFlag::FreeWhenFaded);
    }
    ped.FinishAnimWith(ped.BlendAnim(ChooseGetUpAnim(ped), kInstantBlend), CPed::GetUpAnimDone);
}

void CarryOn(CPed& ped) {
    // Fleeing comes before wandering. If the entity to flee from is gone, the other choices still
    // apply.
    if (ped.pedFlags.Test(PedFlag::FleeAfterGettingUp) && ped.flee.afterGettingUp != nullptr) {
        ped.SetFleeFromEntity(ped.flee.afterGettingUp, kFleeAfterGettingUpMs);
        ped.RequestSpeech(SpeechPhrase::Scream);
        ped.pedFlags.Clear(PedFlag::FleeAfterGettingUp);
        ped.flee.afterGettingUp = nullptr;
    } else if (ped.pedFlags.Test(PedFlag::WanderAfterGettingUp)) {
        ped.SetObjective(ePedObjective::None);
        ped.StartWandering(Random_Scaled(kNumWanderValues));
        ped.pedFlags.Clear(PedFlag::WanderAfterGettingUp);
    } else {
        ped.SetGait(ped.IsFleeing() ? ePedGait::Run : ePedGait::Still);
        ped.SelectMoveAnim();
    }
}

} // namespace

// `force` lets through a ped that is not active, but not one that is dying or dead, and an
// attached ped is always refused. A duration of -1 sets no end, so ProcessKnockedDown never starts
// the getting up by itself.
void CPed::SetKnockedDown(int32_t durationMs, AnimId anim, bool force) {
    if (attachment.entity != nullptr || (!IsAliveAndActive() && (!force || IsDyingOrDead()))) {
        return;
    }
    ClearLookAt();
    StopAiming();
    if (CPlayerPed* player = AsPlayer()) {
        // StopAiming does this only if the player was aiming; here the pitch is reset in any case.
        player->targeting.aimPitch = 0.0f;
    }
    // Stored before the change, so that there is a state to revert to after getting up.
    StorePreviousState();
    SetState(ePedState::KnockedDown);
    const CAnimAssoc* fall = PlayFall(*this, anim);
    knockedDownEnd = durationMs == -1 ? kPedNoEndTime : CFrameTimer::gameTime + GetTimeDown(*this, fall, durationMs);
    knockDownTime = CFrameTimer::gameTime;
    pedFlags.Set(PedFlag::KnockedDown);
}

void CPed::ProcessKnockedDown() {
    const bool onGround = pedFlags.Test(PedFlag::OnGround);
    if (onGround && knockedDownEnd != kPedNoEndTime && CFrameTimer::gameTime > knockedDownEnd) {
        // On success this also clears the two flight flags, and the test below then returns.
        StartGettingUp();
    }
    if (!pedFlags.TestAny({PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike})) {
        return;
    }
    CAnimAssoc* knockBack = FindEitherAnim(*this, AnimId::FallBack, AnimId::FallFront);
    if (!onGround && IsPlayer()) {
        LoopFlight(knockBack != nullptr ? knockBack : FindAssocByFlags(GetElementGroup(), {AssocFlag::Partial}));
    } else if (onGround && !pedFlags.Test(PedFlag::WasOnGround)) {
        HitGround(*this, knockBack);
    }
}

void CPed::StartGettingUp() {
    // In the GettingUp state, GetUpStarted tells a ped that is really rising from one still
    // pinned. The pinned one may try again; the rising one is left alone.
    if (state == ePedState::GettingUp ? pedFlags.Test(PedFlag::GetUpStarted) : !IsNotDeadOrHeld()) {
        return;
    }
    const bool maimed = pedFlags.Test(PedFlag::HeadRemoved);
    // A fraction of a health point does not count as alive: a ped lying this low dies instead of
    // getting up.
    if (health < 1.0f && !IsHeadAbove(-0.3f)) {
        health = 0.0f;
        if (!maimed) {
            StartDying(AnimId::None);
        }
        return;
    }
    if (maimed) {
        return;
    }
    if (pedFlags.Test(PedFlag::QuarterTurnPending)) {
        heading -= kHalfPi;
        pedFlags.Clear(PedFlag::QuarterTurnPending);
    }
    StorePreviousState();
    SetState(ePedState::GettingUp);
    if (IsPinnedByVehicle(*this)) {
        // Leaves the way open for another attempt through the test at the top.
        pedFlags.Clear(PedFlag::GetUpStarted);
        SufferUnderVehicle(*this);
    } else {
        Rise(*this);
    }
}

void CPed::GetUpAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    ped.pedFlags.Clear(PedFlag::KnockedDown);
    if (assoc != nullptr) {
        assoc->blendDelta = -kInstantBlend;
    }
    if (ped.state == ePedState::GettingUp) {
        SetAssocsBlendDelta(ped.GetElementGroup(), {AssocFlag::Partial}, -kInstantBlend);
        // Reverting comes before CarryOn, whose flight or wandering would otherwise be undone. The
        // remaining partial animations go at once, so that none holds the body down.
        ped.RevertState();
    }
    CarryOn(ped);
    ped.pedFlags.Clear(PedFlag::GetUpStarted);
}
