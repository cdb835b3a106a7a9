// What happens during each timed wait, and what follows it.

#include <array>
#include <cmath>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "effects/GameClock.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "traffic/TrafficLightControl.h"
#include "vehicles/Vehicle.h"

namespace {

using enum ePedTimedWait;

constexpr uint32_t kAvoidExtensionMs = 2500;
constexpr uint32_t kDuckAgainMs = 10000;
constexpr int kNumCrowdAnims = 7;
constexpr float kRainThatRouses = 0.1f;
constexpr int kLastHourToLie = 18;
// Rolled on each call of KeepLying that gets as far as the hour test, so in the evening a ped
// rises after about 200 such calls on average, not at a fixed hour.
constexpr float kEveningRiseChance = 0.005f;
// The player's vehicle frightens those who lie within this many time steps of travel, and this near its line.
constexpr float kRunOverSteps = 8.0f * 50.0f;
constexpr float kRunOverWidth = 5.0f;

// Prolongs an avoidance that is still running. One whose end time has passed stays ended, so
// calling this on every update cannot revive it.
void KeepAvoiding(CPed& ped) {
    if (!HasPassed(ped.avoid.endTime)) {
        ped.avoid.endTime = TimeFromNow(kAvoidExtensionMs);
    }
}

void TurnAbout(CPed& ped) {
    ped.heading = WrapRadiansClamped(ped.heading + kPi);
}

void LeaveAttractor(CPed& ped) {
    if (ped.HasAttractor()) {
        CPedAttractorRegistry::Instance().DeregisterPed(&ped, ped.attractor);
    }
}

bool SensesDanger(CPed& ped) {
    return IsAnyOf(ped.FindThreat(), MaskOf(ePedRelationBit::Gun), MaskOf(ePedRelationBit::Explosion),
                   MaskOf(ePedRelationBit::DeadPeds));
}

// Records the flight without starting it, as the ped must first be on its feet. For a sitter,
// LeaveSeat reads both fields once the StandUp wait is over.
void FleeOnceUp(CPed& ped, CEntity* from) {
    ped.flee.afterGettingUp = from;
    ped.pedFlags.Set(PedFlag::FleeAfterGettingUp);
}

// ---- On the way ----

void EndHesitation(CPed& ped) {
    // Half of the peds go on at once, as does one whose waitEnd is zero. The rest get a
    // LookBothWays wait first.
    const bool goesOn = Random_Below(2) != 0 || ped.waitEnd == 0;
    ped.EndTimedWait();
    if (!goesOn) {
        ped.StartTimedWait(LookBothWays);
    }
    FadeOutAnim(ped, AnimId::IdleLookAround, 8.0f);
}

void ScratchHalfWay(CPed& ped) {
    // The window and the 500 ms cut belong together: with 2300 ms left the cut leaves 1800, which
    // is below the window, so the scratch starts once. A smaller cut could leave the time inside
    // the window and start it again on the next update. The subtraction is unsigned and relies on
    // the end time not having passed, which UpdateTimedWait has checked.
    if (const uint32_t left = ped.waitEnd - CFrameTimer::gameTime; left > 2000 && left < 2500) {
        ped.waitEnd -= 500;
        ped.BlendAnim(AnimId::ScratchHead, 4.0f);
    }
}

void FinishTurn(CPed& ped) {
    ped.EndTimedWait();
    TurnAbout(ped);
    if (ped.state == ePedState::WaitAtSpot) {
        ped.EndWaitAtSpot();
    }
}

// Runs once or more for the same wait. While the HitWall animation is still found, the wait keeps
// its kind and gets another 5000 ms, so FollowUp comes back here; once the animation is gone, the
// wait ends.
void RecoverFromFright(CPed& ped) {
    if (ped.FindAnim(AnimId::HitWall) == nullptr) {
        ped.EndTimedWait();
        return;
    }
    if (CAnimAssoc* assoc = ped.BlendAnim(AnimId::ScratchHead, 4.0f)) {
        assoc->SetFinishCallback(CPed::WaitAnimDone, &ped);
    }
    ped.waitEnd = TimeFromNow(5000);
}

// Each time the Stuck wait runs out, the previous fidget is cleared away and another drawn, with
// the kind of wait unchanged. The cycle ends here when the fidget found is TurnAround, since the
// ped then has a new way to go.
void TryAnotherFidget(CPed& ped) {
    CAnimAssoc* playing = nullptr;
    // Keeps the first match in this order and ignores later ones.
    for (const AnimId anim : {AnimId::IdleTired, AnimId::TurnAround, AnimId::ScratchHead, AnimId::RoadCross}) {
        playing = playing != nullptr ? playing : ped.FindAnim(anim);
    }
    if (playing != nullptr) {
        const bool turned = playing->animId == AnimId::TurnAround;
        if (playing->IsLooping()) {
            playing->FadeOut(-8.0f);
        } else {
            // A one-shot animation is displaced by blending in Idle and must be freed once faded;
            // a looping one is faded out directly.
            playing->flags.Set(AssocFlag::FreeWhenFaded);
            ped.BlendAnim(AnimId::Idle, 4.0f, ped.animGroup);
        }
        if (turned) {
            // The animation turns the body just for show, so the heading has to be reversed to
            // match before the ped walks off. Clearing stuckFrames also stops IsStuck from
            // treating the next wall contact as a continued jam.
            TurnAbout(ped);
            ped.EndTimedWait();
            ped.SetGait(ePedGait::Walk);
            ped.animGait = ePedGait::None;
            ped.stuckFrames = 0;
            return;
        }
    }
    constexpr std::array kFidgets = {AnimId::RoadCross, AnimId::IdleTired, AnimId::ScratchHead, AnimId::TurnAround};
    const AnimId next = kFidgets[Random_Below(kFidgets.size())];
    if (CAnimAssoc* assoc = ped.BlendAnim(next, 4.0f); assoc != nullptr && next == AnimId::TurnAround) {
        assoc->SetFinishCallback(CPed::WaitAnimDone, &ped);
    }
    ped.waitEnd = TimeFromNow(1500 + Random_Scaled(3500));
}

// The look round follows only if the tired animation is still there to blend out of; otherwise the
// wait simply ends.
void StraightenUp(CPed& ped) {
    ped.EndTimedWait();
    if (CAnimAssoc* tired = ped.FindAnim(AnimId::IdleTired)) {
        tired->flags.Set(AssocFlag::FreeWhenFaded);
        ped.BlendAnim(AnimId::Idle, 4.0f, ped.animGroup);
        ped.StartTimedWait(LookBothWays, 2000);
    }
}

// ---- Gestures ----

void FaceWhomItBeckons(CPed& ped) {
    if (ped.objective.ped != nullptr &&
        IsAnyOf(ped.objective.current, ePedObjective::AttackPedOnFoot, ePedObjective::GoToPed)) {
        ped.look.entity = ped.objective.ped;
        ped.TurnTowardsLookTarget();
    }
}

void EndGesture(CPed& ped, AnimId anim) {
    FadeOutAnim(ped, anim, 4.0f);
    // At an ice cream van the end of the gesture also ends the visit: the place is given up and
    // the ped marked as served.
    if (ped.objective.current == ePedObjective::WaitAtIceCreamVan && ped.HasAttractor()) {
        LeaveAttractor(ped);
        ped.pedFlags.Set(PedFlag::ServedAtVehicle);
    }
    ped.EndTimedWait();
}

void RunFromGunman(CPed& ped, CPed& gunman) {
    ped.SetObjectiveWithTarget(ePedObjective::FleePedBriefly, &gunman);
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    ped.SetGait(ePedGait::Run);
}

// The tests run from the most specific to the fallback: a ducking ped ducks again, a frightened
// one runs, one with a gun shoots back, and of the unarmed the cowering kind runs while the others
// wander off.
void AnswerGunman(CPed& ped, CPed& gunman) {
    if (ped.pedFlags.TestAll({PedFlag::DucksUnderThreat, PedFlag::Ducking})) {
        ped.StopDucking(false);
        DuckFor(ped, kDuckAgainMs);
    } else if (100 - gunman.pedStats->aggression < ped.pedStats->fear) {
        RunFromGunman(ped, gunman);
        ped.RequestSpeech(SpeechPhrase::FleeAttacker);
    } else if (!ped.CurrentWeapon().IsMelee()) {
        ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, &gunman);
        ped.StartObjectiveTimer(20000);
    } else if (!ped.pedStats->flags.Test(PedStatFlag::Cowers)) {
        ped.DropObjective();
        WanderAnywhere(ped);
    } else {
        RunFromGunman(ped, gunman);
        if (!ped.IsCop()) {
            // Takes up the flight objective at once, then lowers the gait from the Run that
            // RunFromGunman set. A cop keeps running.
            ped.RunObjective();
            ped.SetGait(ePedGait::Walk);
        }
    }
}

// The pose holds while the time lasts, the animation still plays and the gunman still has an
// attack target. With no gunman to look at, time and animation decide. A ped already attacking or
// fleeing drops the pose without AnswerGunman, which would replace what it is doing.
void WaitAtGunpoint(CPed& ped, AnimId anim) {
    CPed* gunman = AsPedOrNull(ped.look.entity);
    const bool busy = IsAnyOf(ped.state, ePedState::Attack, ePedState::FleeFromEntity);
    if (!busy && !HasPassed(ped.waitEnd) && ped.FindAnim(anim) != nullptr &&
        (gunman == nullptr || gunman->attack.target != nullptr)) {
        return;
    }
    ped.EndTimedWait();
    ped.waitEnd = 0;
    if (gunman != nullptr && !busy) {
        AnswerGunman(ped, *gunman);
    }
    FadeOutAnim(ped, anim, 4.0f);
}

// ---- Sitting and lying ----

void StaySeated(CPed& ped) {
    // The flag makes the half turn happen once per sitting; targetHeading follows so that the ped
    // does not turn back.
    if (ped.pedFlags.Test(PedFlag::TurnOnSeatPending)) {
        TurnAbout(ped);
        ped.targetHeading = ped.heading;
        ped.pedFlags.Clear(PedFlag::TurnOnSeatPending);
    }
    // Once the time is up the ped rises calmly. Before that, a vehicle it flees from or a sensed
    // danger gets it up with a flight noted for later.
    if (!HasPassed(ped.waitEnd)) {
        if ((ped.flee.entity == nullptr || !ped.flee.entity->IsVehicle()) && !SensesDanger(ped)) {
            return;
        }
        ped.wander.nextNode = nullptr;
        FleeOnceUp(ped, ped.threat.ped);
    }
    ped.EndTimedWait();
    ped.StartTimedWait(StandUp);
}

void LeaveSeat(CPed& ped) {
    LeaveAttractor(ped);
    ped.EndTimedWait();
    // The noted entity may be null, for instance when no threatening ped was recorded, so it is
    // tested before the flight starts.
    if (ped.pedFlags.Test(PedFlag::FleeAfterGettingUp) && ped.flee.afterGettingUp != nullptr) {
        ped.SetFleeFromEntity(ped.flee.afterGettingUp, 10000);
        ped.RequestSpeech(SpeechPhrase::Scream);
        ped.pedFlags.Clear(PedFlag::FleeAfterGettingUp);
        ped.flee.afterGettingUp = nullptr;
    }
}

// Measures the ped's offset along and across the vehicle's direction of travel. At 0.1 units per
// step the reach is 0.1 * 400 = 40 units: a ped 30 ahead and 3 to the side is in the way, one 6 to
// the side is not. A vehicle at rest has no reach and frightens nobody.
bool IsInPlayersWay(const CPed& ped) {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    if (vehicle == nullptr) {
        return false;
    }
    const CVector2D offset = (ped.GetPosition() - vehicle->GetPosition()).XY();
    const CVector2D way = vehicle->moveSpeed.XY().Normalised();
    const float ahead = DotProduct(offset, way);
    return ahead > 0.0f && ahead < vehicle->moveSpeed.Length2D() * kRunOverSteps &&
           std::abs(CrossProduct2D(way, offset)) < kRunOverWidth;
}

// Reasons to rise are tried in order, and the first decides what follows: tiredness, rain or
// evening lead to wandering, danger or the player's vehicle to flight. The end time counts just
// for peds that tire of lying; others may lie on past it.
void KeepLying(CPed& ped) {
    if ((HasPassed(ped.waitEnd) && ped.pedFlags.Test(PedFlag::TiresOfLying)) || CWeatherCycle::rain > kRainThatRouses ||
        (CGameClock::hours > kLastHourToLie && Random_Float() < kEveningRiseChance)) {
        ped.pedFlags.Set(PedFlag::WanderAfterGettingUp);
    } else if (SensesDanger(ped)) {
        FleeOnceUp(ped, ped.threat.ped);
    } else if (IsInPlayersWay(ped)) {
        FleeOnceUp(ped, GetCurrentPlayerPed());
    } else {
        return;
    }
    ped.EndTimedWait();
    ped.StartGettingUp();
}

// ---- The three stages ----

/// False for a wait that goes by its end time alone.
bool RunOpenEnded(CPed& ped) {
    // True keeps UpdateTimedWait from looking at the end time, so these handlers must end their
    // own waits. Riot and Dance do not end here at all.
    switch (ped.waitKind) {
    case HandsUpAtGunpoint:
        WaitAtGunpoint(ped, AnimId::HandsUp);
        return true;
    case CowerAtGunpoint:
        WaitAtGunpoint(ped, AnimId::HandsCower);
        return true;
    case Sit:
        StaySeated(ped);
        return true;
    case LieIdle:
        KeepLying(ped);
        return true;
    case Riot:
        if (!IsAnyOf(ped.state, ePedState::Attack, ePedState::FleeFromEntity)) {
            ped.PlayRandomGroupAnim(AnimGroupId::Riot, AnimId::RiotAngry, kNumCrowdAnims);
        }
        return true;
    case Dance:
        ped.PlayRandomGroupAnim(AnimGroupId::Strip, AnimId::StripA, kNumCrowdAnims);
        return true;
    default:
        return false;
    }
}

void RunBeforeEnd(CPed& ped) {
    if (ped.waitKind == DeadEnd) {
        ScratchHalfWay(ped);
    } else if (ped.waitKind == HitWall || ped.waitKind == TurnAround) {
        KeepAvoiding(ped);
    } else if (ped.waitKind == Beckon) {
        FaceWhomItBeckons(ped);
    }
}

void WalkOn(CPed& ped) {
    ped.EndTimedWait();
    ped.SetGait(ePedGait::Walk);
}

void FollowUp(CPed& ped) {
    // clang-format off
    switch (ped.waitKind) {
    case TrafficLight:
        // The end time is merely the earliest moment to go. On any other phase the wait stays, and
        // the light is looked at again on the next update.
        if (CTrafficLightControl::PhaseFromTimer() == LightPhase::Go) {
            WalkOn(ped);
        }
        break;
    case BeforeCrossing: EndHesitation(ped); break;
    case LookBothWays: ped.EndTimedWait(); FadeOutAnim(ped, AnimId::RoadCross, 8.0f); break;
    case DeadEnd: WalkOn(ped); break;
    case TurnAround: FinishTurn(ped); KeepAvoiding(ped); break;
    case Startled: RecoverFromFright(ped); break;
    case Stuck: TryAnotherFidget(ped); break;
    case LostTarget: ped.EndTimedWait(); FadeOutAnim(ped, AnimId::IdleLookAround, 8.0f); break;
    case Duck: EndGesture(ped, AnimId::DuckDown); break;
    case Cower: EndGesture(ped, AnimId::HandsCower); break;
    case Beckon: EndGesture(ped, AnimId::IdleTaxi); break;
    case Talk: EndGesture(ped, AnimId::IdleChat); break;
    case CatchBreath: StraightenUp(ped); break;
    // Sitting is a chain of waits: SitDown leads to Sit, StaySeated moves on to StandUp, and
    // LeaveSeat gives up the place.
    case SitDown: ped.EndTimedWait(); ped.StartTimedWait(Sit); break;
    case StandUp: LeaveSeat(ped); break;
    case UseCashMachine: LeaveAttractor(ped); ped.EndTimedWait(); break;
    case HitWall:
    case PlantBomb:
    case HandsUp: ped.EndTimedWait(); break;
    default: break;
    }
    // clang-format on
}

} // namespace

void CPed::UpdateTimedWait() {
    if (IsDyingOrDead()) {
        return;
    }
    if (!RunOpenEnded(*this)) {
        if (HasPassed(waitEnd)) {
            FollowUp(*this);
        } else {
            RunBeforeEnd(*this);
        }
    }
    // Tested after the handlers, so a wait that ended in this update counts, while one replaced by
    // a follow-up wait does not.
    if (waitKind == None) {
        ResetTurnRate();
    }
}
