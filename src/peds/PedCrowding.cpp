// What a pedestrian does on bumping into another.

#include <algorithm>

#include "audio/SoundFrontEnd.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"

namespace {

/// Above this move blend the player barges through.
constexpr float kPlayerRunBlend = 1.8f;
// Applies to the one being run into: above this damage factor it can be knocked flat, though just
// by a runner whose own factor is higher still.
constexpr float kFrailDamageFactor = 1.5f;
constexpr uint32_t kStepAsidePauseMs = 3000;
// Compared with a squared distance, so the radius is about 1.22 units.
constexpr float kNearDestinationSquared = 1.5f;

/// Two pedestrians that touch, as one of them sees it.
struct Bump {
    CPed& self;
    CPed& other;

    // Points from self to the other; the tests below depend on that sign, and Shove negates it to
    // get the side the blow comes from.
    CVector Offset() const { return other.GetPosition() - self.GetPosition(); }
    // True when self stands behind the other. With self at (0, 0) and the other at (0, 1) looking
    // along +y, the product is 1.
    bool OtherFacesAway() const { return DotProduct2D(Offset(), other.GetForward()) > 0.0f; }
    /// Whether it touches the other's right side.
    bool OnOthersRight() const { return DotProduct2D(Offset(), other.GetRight()) < 0.0f; }
    // The other's aggression and self's fear must add up to more than 100. Aggression 60 against
    // fear 50 gives 40 < 50, so self is frightened; at fear 40 it is not.
    bool IsFrightened() const { return 100 - other.pedStats->aggression < self.pedStats->fear; }
    // Both distances run to self's goal, not the other's. A tie counts as not nearer.
    bool OtherIsNearerToGoal() const {
        return DistanceSquared2D(other.GetPosition(), self.seek.point) <
               DistanceSquared2D(self.GetPosition(), self.seek.point);
    }
};

bool IsRunning(const CPed& ped) {
    return IsAnyOf(ped.gait, ePedGait::Run, ePedGait::Sprint);
}

bool IsArmed(const CPed& ped) {
    return ped.CurrentWeapon().type != WeaponType::Unarmed;
}

// One direction only, so a caller that cares about either ped leading has to ask twice, as Barges
// does.
bool Follows(const CPed& ped, const CPed& leader) {
    return ped.objective.current == ePedObjective::FollowInFormation && ped.objective.ped == &leader;
}

void Wait(CPed& ped, uint32_t durationMs) {
    ped.StartTimedWait(ePedTimedWait::LookBothWays, durationMs);
}

/// Waits, and takes no notice of bumps for as long.
void Pause(CPed& ped, uint32_t durationMs) {
    Wait(ped, durationMs);
    // BumpAtWalk tests this time, so the wait isn't broken off by the contact that caused it.
    ped.reactionTime = TimeFromNow(durationMs);
}

void StepAside(const Bump& bump, PedStepAway mode) {
    bump.self.StepAwayFromVehicle(&bump.other, mode);
    // The peds usually still touch on the next frame; the delay keeps most reactions from starting
    // again at once.
    bump.self.reactionTime = TimeFromNow(kStepAsidePauseMs);
}

void WalkRoundGrumbling(const Bump& bump) {
    bump.self.PlanPathAroundVehicle(&bump.other);
    bump.self.RequestSpeech(SpeechPhrase::Bumped);
}

void TurnOn(CPed& ped, CPed& other) {
    // The target has to be set first, since the turn is made towards it.
    ped.SetLookAtEntity(&other, false);
    ped.TurnTowardsLookTarget();
}

void Shove(const Bump& bump) {
    TurnOn(bump.self, bump.other);
    // The blend can yield no animation, hence the test; the delay and the other's reaction follow
    // either way.
    if (CAnimAssoc* assoc = bump.self.BlendAnim(AnimId::FightShove, 8.0f)) {
        assoc->flags.Set(AssocFlag::FadeOutAtEnd);
    }
    bump.self.reactionTime = TimeFromNow(2000);
    // Mission peds are shoved without being made to react, which leaves their scripted behaviour
    // undisturbed.
    if (bump.other.IsNotMissionPed()) {
        bump.other.ReactToHit(&bump.self, bump.other.GetHitQuadrant(-bump.Offset().XY()), FightHitLevel::High);
    }
}

// ---- At a walk ----

void PassOnTheWayToPed(const Bump& bump) {
    // The names bind to the references inside the bump, so both peds can be changed although the
    // bump itself is const.
    auto& [self, other] = bump;
    if (bump.OtherFacesAway() || self.objective.ped == &other) {
        StepAside(bump, PedStepAway::Step);
    } else if (!self.IsAliveAndActive()) {
        return;
    } else if (self.pedStats == other.pedStats || 100 - self.pedStats->aggression >= other.pedStats->fear ||
               other.IsPlayer() || !HasPassed(self.reactionTime)) {
        // Reached when a shove is ruled out: same stats record, an other that isn't frightened
        // enough, a player, or a reaction time still running. Self then just steers past, by its
        // turning rate in degrees scaled to this frame and signed by the side it touches.
        const float turn = DegToRad(self.headingRate) * CFrameTimer::timeStep;
        self.heading += bump.OnOthersRight() ? -turn : turn;
    } else {
        Shove(bump);
    }
}

void MeetBystander(const Bump& bump) {
    auto& [self, other] = bump;
    // A fight needs all of this: an ordinary ped more aggressive than fearful, both sides unarmed,
    // and an other of a different type that isn't CivFemale. Equal fear and aggression means
    // walking round.
    if (self.pedStats->fear >= self.pedStats->aggression || IsArmed(self) || !self.IsNotMissionPed() ||
        other.pedType == ePedType::CivFemale || other.pedType == self.pedType || IsArmed(other)) {
        WalkRoundGrumbling(bump);
    } else {
        TurnOn(self, other);
        self.StartAttack(&other);
        self.heading += 0.3f;
    }
    // Set after either outcome, so a lasting contact doesn't start a new attack or a new path on
    // each frame.
    self.reactionTime = TimeFromNow(250 + Random_Scaled(200));
}

/// Whoever is nearer to the goal goes first.
void GiveWayOnMission(const Bump& bump) {
    auto& [self, other] = bump;
    if (!IsMovingGait(other.gait)) {
        // Someone standing still won't clear the way, so waiting for him would be pointless.
        self.PlanPathAroundVehicle(&other);
    } else if (other.IsPlayer() && CPad::Player().ControlsEnabled()) {
        // Neither side is halted when the player is in control; he can walk out of the way
        // himself.
        return;
    } else if (DistanceSquared2D(self.GetPosition(), self.seek.point) >= kNearDestinationSquared &&
               !bump.OtherIsNearerToGoal()) {
        // With self at squared distance 9 from its goal and the other at 16, the other waits a
        // second. At squared distance 1, self is under the limit and takes the short wait below
        // instead, even if it is the nearer.
        Pause(other, 1000);
    } else {
        Pause(self, 500);
    }
}

bool AttacksPlayer(const CPed& ped) {
    // The null test must precede IsPlayer. QueueForPlayer dereferences the same target unchecked
    // and relies on this having held.
    return HasAttackObjective(ped) && ped.objective.ped != nullptr && ped.objective.ped->IsPlayer();
}

void QueueForPlayer(const Bump& bump) {
    auto& [self, other] = bump;
    CPlayerPed& player = *self.objective.ped->AsPlayer();
    const auto& attackers = player.surroundings.attackers;
    // Places in the list serve as the queue order. A ped that isn't listed gets the end iterator,
    // which compares as behind everyone.
    const auto own = std::find(attackers.begin(), attackers.end(), &self);
    const auto others = std::find(attackers.begin(), attackers.end(), &other);
    if (own == attackers.end()) {
        // Without a place in the list there is no turn to wait for, so self pauses and the player
        // drops it as an attacker.
        Wait(self, 500);
        player.ForgetAttacker(&self);
    } else if (bump.OtherIsNearerToGoal() ? own > others : others > own) {
        // Someone waits only if distance and list order agree. With self at index 2, the other at
        // index 0 and the other nearer, self waits 300 ms. If self were the nearer one, the two
        // orders would conflict and it would walk round.
        Wait(own > others ? self : other, 300);
    } else {
        self.PlanPathAroundVehicle(&other);
    }
}

void BumpAtWalk(const Bump& bump) {
    auto& [self, other] = bump;
    // The follow and go-to branch applies this just to the ped it is heading for; the branches
    // after it all need it to have passed.
    const bool rested = HasPassed(self.reactionTime);
    const bool otherMoves = IsMovingGait(other.gait);
    if (IsAnyOf(self.objective.current, ePedObjective::FollowInFormation, ePedObjective::GoToPed)) {
        if (self.objective.ped != &other || rested) {
            PassOnTheWayToPed(bump);
        }
    } else if (!rested) {
        return;
    } else if (other.IsNotMissionPed() && (!self.IsNotMissionPed() || !otherMoves)) {
        MeetBystander(bump);
    } else if (!self.IsNotMissionPed() && IsAnyOf(self.state, ePedState::SeekPosition, ePedState::SeekEntity)) {
        // An ordinary other was taken by the branch above, so here both are mission peds, and self
        // is on its way to a goal.
        GiveWayOnMission(bump);
    } else if (AttacksPlayer(self) && self.CurrentWeapon().IsMelee() && otherMoves && AttacksPlayer(other)) {
        QueueForPlayer(bump);
    } else if (!self.IsNotMissionPed()) {
        self.PlanPathAroundVehicle(&other);
    } else if (otherMoves && bump.IsFrightened()) {
        // Called directly rather than through StepAside, so the reaction time stays as it was.
        self.StepAwayFromVehicle(&other, PedStepAway::Cower);
    } else {
        WalkRoundGrumbling(bump);
    }
}

// ---- At a run ----

AnimId ChooseFlinch(const Bump& bump) {
    if (IsRunning(bump.other)) {
        // A running other gets the stronger shot animations, a slower one the hit animations; the
        // side is chosen alike in both.
        return bump.OtherFacesAway() ? AnimId::ShotBack : (bump.OnOthersRight() ? AnimId::ShotRight : AnimId::ShotLeft);
    }
    return bump.OtherFacesAway() ? AnimId::HitBack : (bump.OnOthersRight() ? AnimId::HitRight : AnimId::HitLeft);
}

AnimId ChooseFall(const Bump& bump) {
    if (bump.OtherFacesAway()) {
        return bump.OnOthersRight() ? AnimId::KoTumbleRight : AnimId::KoTumbleLeft;
    }
    // From the front the spin goes to the opposite side: a bump on the right spins the ped left.
    // VehicleRules in the damage code pairs them the same way.
    return bump.OnOthersRight() ? AnimId::KoSpinLeft : AnimId::KoSpinRight;
}

void Barge(const Bump& bump) {
    auto& [self, other] = bump;
    // Pushes the runner away from the other: if the other is on its right, it moves left. The
    // small upward part is added to the force below.
    const CVector sideways = DotProduct2D(bump.Offset(), self.GetRight()) > 0.0f ? -self.GetRight() : self.GetRight();
    self.AddMoveForceClamped(sideways + CVector(0.0f, 0.0f, 0.1f));

    const float frailty = other.pedStats->damageFactor;
    // The other falls only if it is frail and also frailer than self isn't: factor 1.6 falls to a
    // runner with 2.0, but merely flinches before one with 1.6.
    if (other.IsNotMissionPed() && frailty > kFrailDamageFactor && frailty < self.pedStats->damageFactor) {
        other.SetKnockedDown(3000, ChooseFall(bump));
    } else if (other.IsAliveAndActive() && HasPassed(other.reactionTime)) {
        if (CAnimAssoc* assoc = other.BlendAnim(ChooseFlinch(bump), 8.0f)) {
            assoc->flags.Set(AssocFlag::FadeOutAtEnd);
        }
        // Limits the flinch to one a second while the two stay in contact.
        other.reactionTime = TimeFromNow(1000);
    }
    if (self.state == ePedState::Attack) {
        CSoundFrontEnd::AddEntityEvent(self.audioHandle, eSoundEvent::Shove);
    }
}

bool Barges(const Bump& bump) {
    auto& [self, other] = bump;
    if (const CPlayerPed* player = self.AsPlayer()) {
        // For a player the analogue move blend decides, not the gait.
        return player->moveBlend > kPlayerRunBlend;
    }
    // Two mission peds never barge each other, and neither do a leader and his follower, whichever
    // of them is self.
    return IsRunning(self) && (self.IsNotMissionPed() || other.IsNotMissionPed()) && !Follows(self, other) &&
           !Follows(other, self);
}

// ---- Standing ----

void BeBumped(const Bump& bump) {
    auto& [self, other] = bump;
    if (!self.IsAliveAndActive() || !IsMovingGait(other.gait) || bump.OtherFacesAway()) {
        // An other that stands, or is walking away, gets no reaction from a ped at rest.
        return;
    }
    if (self.pedType == other.pedType && !IsAnyOf(self.pedType, ePedType::CivMale, ePedType::CivFemale)) {
        // If either is already stepping aside, a second step could put them in each other's way
        // again.
        if (self.state != ePedState::EvasiveStep && other.state != ePedState::EvasiveStep) {
            StepAside(bump, PedStepAway::Step);
        }
    } else if (!self.IsNotMissionPed() || !bump.IsFrightened()) {
        return;
    } else if (Random_Below(2) != 0 && !HasPassed(self.reactionTime)) {
        StepAside(bump, PedStepAway::Cower);
    } else if (IsRunning(other)) {
        // Comes up when the coin toss fails or the reaction time has passed; a bump from a walker
        // then has no effect.
        self.StartTimedWait(ePedTimedWait::Duck, 2000);
    }
}

} // namespace

void CPed::CollideWithPed(CPed* other) {
    if (IsNotMissionPed() && other->IsPlayer() && other->state == ePedState::UsePhone) {
        // Read before the flight begins, so that it reflects the gait at the moment of contact. A
        // ped that wasn't running leaves at a walk.
        const bool ran = IsRunning(*this);
        FleeAlongPaths(*this, other, 5000);
        if (!ran) {
            SetGait(ePedGait::Walk);
        }
    }
    // The bumping ped is checked first. Whichever lies idle gets up, and that ends the whole
    // collision: no barge, no step aside, no look.
    for (CPed* ped : {this, other}) {
        if (ped->waitKind == ePedTimedWait::LieIdle) {
            ped->StartGettingUp();
            return;
        }
    }

    const Bump bump = {*this, *other};
    // Relies on the gaits being declared in order of speed, with the standing ones before Walk.
    if (gait < ePedGait::Walk) {
        BeBumped(bump);
    } else if (Barges(bump)) {
        Barge(bump);
    } else {
        BumpAtWalk(bump);
    }
    if (IsPlayer()) {
        // The player looks at whoever he touched for 800 ms, whichever branch ran before.
        SetLookAtEntity(other, true);
        HoldLook(800);
    }
}
