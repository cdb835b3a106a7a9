// Going to a spot and lingering there: an officer at a scene, a customer at a cash machine, an idler at a view.

#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/PedBehaviour.h"
#include "streaming/anim/AnimAssoc.h"

namespace {

// Added to the spot's radius: with a radius of 1, somebody alarmed runs while more than 6 away and
// walks the rest.
constexpr float kRunExtraDistance = 5.0f;
/// Those who queue stop this close to the spot while somebody else stands on it.
constexpr float kQueueDistance = 1.2f;
// Another ped within this distance of the spot is taken to be using it.
constexpr float kTakenDistance = 0.4f;
constexpr float kFadeDelta = -8.0f;
// Written to spot.endTime after a visit has ended, when the field no longer times a stay.
constexpr uint32_t kNoNewSpotMs = 15'000;

bool StartsCowering(PedSpotKind kind) {
    // These tests rest on the order of the enumeration: a new kind has to be put on the right side
    // of the markers.
    return kind <= PedSpotKind::LastAlarming;
}

bool IsQueued(PedSpotKind kind) {
    return kind >= PedSpotKind::FirstQueued && kind <= PedSpotKind::LastQueued;
}

/// Keeps the look, and the next change of animation, away until then.
void HoldFor(CPed& ped, uint32_t baseMs, uint32_t spanMs) {
    // With 1500 and 2500 the hold lasts from 1.5 to about 4 seconds. The random part keeps
    // bystanders from moving in step.
    const uint32_t durationMs = baseMs + static_cast<uint32_t>(Random_Scaled(static_cast<int32_t>(spanMs)));
    ped.HoldLook(durationMs);
    ped.spot.nextAnimTime = TimeFromNow(durationMs);
}

void FadeOut(CAnimAssoc* anim) {
    if (anim != nullptr) {
        anim->FadeOut(kFadeDelta);
    }
}

bool IsSpotTaken(const CPed& ped) {
    // Lifted to the ped's own height, since the spot is stored without one.
    const CVector spot(ped.spot.position, ped.GetPosition().z);
    for (const CPed* other : NearbyPedsOf(ped)) {
        if (other != nullptr && DistanceSquared2D(other->GetPosition(), spot) < Square(kTakenDistance)) {
            return true;
        }
    }
    return false;
}

// Runs while the ped is outside the radius. The frightened hurry from afar, and those in a queue
// stop short while the spot is in use.
void GoToSpot(CPed& ped, float distance) {
    const PedSpotKind kind = ped.spot.kind;
    ePedGait pace = ePedGait::Walk;
    if (StartsCowering(kind) && distance > ped.spot.radius + kRunExtraDistance) {
        pace = ePedGait::Run;
    } else if (IsQueued(kind) && distance < kQueueDistance && IsSpotTaken(ped)) {
        // Returns without seeking, so the ped holds its place and looks again in the next frame.
        ped.SetGait(ePedGait::Still);
        return;
    }
    // The walk is the seek's, without leaving this state; the pace is the spot's.
    ped.seek.point = {ped.spot.position, ped.GetPosition().z};
    ped.seek.radius = ped.spot.radius;
    if (!ped.ProcessSeek()) {
        // Set after ProcessSeek, so that the spot's pace replaces whatever the seek chose.
        ped.SetGait(pace);
        ped.SelectMoveAnim();
    }
}

// ---- What it does there ----

void LookOnAtScene(CPed& ped) {
    // Swings between two phases: gazing about with the crossing animation, and staring at the
    // victim after it has faded.
    if (CAnimAssoc* crossing = ped.FindAnim(AnimId::RoadCross)) {
        crossing->FadeOut(kFadeDelta);
        if (ped.look.entity != nullptr) {
            ped.SetLookAtEntity(ped.look.entity, true);
        }
        HoldFor(ped, 1500, 2500);
    } else if (Random_Below(4) != 0) {
        ped.ClearLookAt();
        ped.BlendAnim(AnimId::RoadCross, 4.0f);
        HoldFor(ped, 1000, 1500);
        ped.RequestSpeech(SpeechPhrase::Shocked);
    }
}

void FidgetAtScene(CPed& ped) {
    if (ped.FindAnim(AnimId::IdleFidget) != nullptr) {
        ped.BlendAnim(AnimId::Idle, 4.0f, ped.animGroup);
        HoldFor(ped, 1000, 1500);
    } else if (Random_Below(4) == 0) {
        // One time in four it starts nothing; the zero lets it draw again in the next frame
        // instead of holding still.
        ped.spot.nextAnimTime = 0;
    } else {
        ped.BlendAnim(AnimId::IdleFidget, 4.0f);
        HoldFor(ped, 2500, 2500);
    }
}

// Picks the next animation by the one that is running, so that the same one is not simply started
// again: after looking round comes scratching the head, after idling either of them.
void StandAtScene(CPed& ped) {
    if (CAnimAssoc* looking = ped.FindAnim(AnimId::IdleLookAround)) {
        looking->FadeOut(kFadeDelta);
        ped.BlendAnim(AnimId::ScratchHead, 4.0f);
        HoldFor(ped, 1500, 2500);
    } else if (ped.FindAnim(AnimId::Idle) != nullptr) {
        ped.BlendAnim(Random_Below(2) == 0 ? AnimId::IdleLookAround : AnimId::ScratchHead, 4.0f);
        HoldFor(ped, 1500, 2500);
    } else if (Random_Below(2) == 0) {
        ped.BlendAnim(AnimId::Idle, 4.0f, ped.animGroup);
        HoldFor(ped, 1000, 1500);
    } else {
        ped.BlendAnim(AnimId::IdleLookAround, 4.0f);
        HoldFor(ped, 1000, 1500);
    }
    ped.RequestSpeech(SpeechPhrase::Shocked);
}

/// Looks round, does what it came for, and goes.
void UseSpot(CPed& ped) {
    const AnimId activity = ped.spot.kind == PedSpotKind::CashMachine ? AnimId::CashMachine : AnimId::ScratchHead;
    // The step advances as it is read: 0 looks round, 1 does the activity, and 2 ends the visit.
    // Being pushed off the spot does not reset it, so the ped goes on where it stopped.
    switch (ped.spot.visitStep++) {
    case 0:
        ped.BlendAnim(AnimId::RoadCross, 4.0f);
        HoldFor(ped, 1000, 1500);
        break;
    case 1:
        FadeOut(ped.FindAnim(AnimId::RoadCross));
        ped.BlendAnim(activity, 4.0f);
        HoldFor(ped, 2000, 3000);
        break;
    default:
        FadeOut(ped.FindAnim(activity));
        ped.EndWaitAtSpot();
        break;
    }
}

bool HasSpotHeading(PedSpotKind kind) {
    return kind == PedSpotKind::CashMachine || kind == PedSpotKind::Sight;
}

void StayAtSpot(CPed& ped) {
    // A cash machine or a view is faced the spot's way throughout, rather than turned to between the animations.
    ped.SetTargetHeading(HasSpotHeading(ped.spot.kind) ? ped.spot.heading
                                                       : BearingTo(ped, {ped.spot.position, ped.GetPosition().z}));
    ped.SetGait(ePedGait::Still);
    // The facing and the gait above are kept up in each frame; a new animation has to wait until
    // the last hold is over.
    if (!HasPassed(ped.spot.nextAnimTime)) {
        return;
    }
    switch (ped.spot.kind) {
    case PedSpotKind::DeadBody:
    case PedSpotKind::RunOverPed:
    case PedSpotKind::RunOverCop:
        LookOnAtScene(ped);
        break;
    case PedSpotKind::Fire:
    case PedSpotKind::Explosion:
        if (ped.pedFlags.Test(PedFlag::Fidgets)) {
            FidgetAtScene(ped);
        } else {
            StandAtScene(ped);
        }
        break;
    case PedSpotKind::CashMachine:
    case PedSpotKind::Sight:
        UseSpot(ped);
        break;
    // Other kinds just stand there facing the spot until their time is over.
    default:
        break;
    }
}

} // namespace

void CPed::SetWaitAtSpot(PedSpotKind kind, uint32_t durationMs, const CVector2D& position, float radius,
                         float spotHeading) {
    // Mission peds are left to their mission, and a ped that is not active cannot be sent
    // anywhere.
    if (!IsAliveAndActive() || !IsNotMissionPed()) {
        return;
    }
    // Stored before the state changes, because EndWaitAtSpot goes back to it.
    StorePreviousState();
    pedFlags.Clear(PedFlag::ResumeWander);
    LeaveRoute();
    state = ePedState::WaitAtSpot;
    spot.endTime = TimeFromNow(durationMs);
    spot.kind = kind;
    spot.position = position;
    spot.radius = radius;
    spot.heading = spotHeading;
    spot.visitStep = 0;
    if (StartsCowering(kind)) {
        BlendAnim(AnimId::HandsCower, 4.0f);
    } else {
        // Zero lets the first animation start as soon as the ped arrives.
        spot.nextAnimTime = 0;
    }
}

// Ends in two steps. When the time is up the end time becomes 0 and some kinds start to turn away;
// a later call, after the turn, sees the 0 and ends the visit.
void CPed::ProcessWaitAtSpot() {
    if (waitKind == ePedTimedWait::TurnAround) {
        return;
    }
    // Tested before HasPassed: a 0 would also count as passed, and the ped would start turning
    // round again and again.
    if (spot.endTime == 0) {
        EndWaitAtSpot();
        return;
    }
    if (HasPassed(spot.endTime)) {
        if (spot.kind <= PedSpotKind::LastTurnedFrom) {
            StartTimedWait(ePedTimedWait::TurnAround);
        }
        spot.endTime = 0;
        return;
    }
    // Measured on the flat, so the zero height does not matter.
    const float distance = Distance2D(GetPosition(), CVector(spot.position, 0.0f));
    if (distance > spot.radius) {
        GoToSpot(*this, distance);
    } else {
        StayAtSpot(*this);
    }
}

void CPed::EndWaitAtSpot() {
    for (const AnimId anim : {AnimId::RoadCross, AnimId::ScratchHead, AnimId::IdleLookAround, AnimId::IdleChat}) {
        if (CAnimAssoc* playing = FindAnim(anim)) {
            FadeOut(playing);
            // One of these is faded at most, the first in the list that is found.
            break;
        }
    }
    // Kinds that come after Explosion are visits by choice. The end time is reused to keep the ped
    // from a new one for 15 seconds.
    if (spot.kind > PedSpotKind::Explosion) {
        spot.endTime = TimeFromNow(kNoNewSpotMs);
    }
    pedFlags.Clear(PedFlag::FollowingEvent);
    look.entity = nullptr;
    ClearLookAt();
    RevertState();
    // The stay has set the gait to Still, and without this the ped could go back to its old state
    // and not move.
    if (gait == ePedGait::Still) {
        SetGait(ePedGait::Walk);
    }
}
