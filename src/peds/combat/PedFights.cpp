// The fight stance: entering it, making one move after another, and leaving it.

#include <array>

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "effects/marks/SwingTrails.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/combat/FightSteps.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"

namespace {

/// Moves start a little slower than they were drawn.
constexpr float kMoveSpeed = 0.8f;
// Used for the Cleaver and Machete; the ScrewDriver and Knife go faster than drawn instead.
constexpr float kHeavyBladeSpeed = 0.9f;
constexpr float kLightBladeSpeed = 1.05f;
/// The player's blows skip their first frames, so that they answer the button at once.
constexpr float kPlayerMoveStart = 0.08f;
/// The blow lands this far into its window.
constexpr float kBlowDelay = 0.05f;
// Widens the trail's window on both sides of the blow, in seconds of animation time.
constexpr float kTrailMargin = 0.2f;
// How long a ped waits in the stance without a new request before it relaxes. StartFight gives
// this time to the player too; the shorter one applies once he has made a move.
constexpr uint32_t kStanceTimeMs = 2000;
constexpr uint32_t kPlayerStanceTimeMs = 500;
/// Models that do not fight: they never take the stance.
constexpr std::array<int, 4> kNonFighterModels = {47, 59, 60, 61};
/// The hit levels' striking points, in the attacker's frame.
constexpr std::array<CVector, 5> kHitLevelPoints = {CVector{0.0f, 0.0f, 0.0f}, CVector{0.0f, 0.7f, -1.0f},
                                                    CVector{0.0f, 0.7f, 0.0f}, CVector{0.0f, 0.7f, 0.2f},
                                                    CVector{0.0f, 0.7f, 0.5f}};

// Blade speeds need both a weapon of the Knife animation group and a move that sorts after
// Roundhouse in FightMoveId, so the test depends on the order of that enum. A Machete blow plays
// at 0.9 and a Knife blow at 1.05, while a kick made with either in hand stays at 0.8.
float MoveSpeed(const CPed& ped, FightMoveId move) {
    const WeaponType weapon = ped.CurrentWeapon().type;
    if (CWeaponData::Get(weapon).animGroup == AnimGroupId::Knife && move > FightMoveId::Roundhouse) {
        if (weapon == WeaponType::Cleaver || weapon == WeaponType::Machete) {
            return kHeavyBladeSpeed;
        }
        if (weapon == WeaponType::ScrewDriver || weapon == WeaponType::Knife) {
            return kLightBladeSpeed;
        }
    }
    return kMoveSpeed;
}

/// The weapon blows take their windows from the weapon's own times.
void CopyWeaponTimes(const CPed& ped) {
    // The move table is keyed by the move alone, so all fighters share these three entries.
    // ProcessFight therefore copies the times anew on each pass, before it reads a window;
    // otherwise one ped's blow could be timed by the weapon of another.
    const CWeaponDataEntry& weapon = CWeaponData::Get(ped.CurrentWeapon().type);
    CFightMove& first = GetWritableFightMove(FightMoveId::FirstWeaponBlow);
    first.startTime = weapon.animFireTime;
    first.endTime = weapon.animLoopEnd;
    for (const FightMoveId move : {FightMoveId::SecondWeaponBlow, FightMoveId::ThirdWeaponBlow}) {
        CFightMove& later = GetWritableFightMove(move);
        later.startTime = weapon.anim2FireTime;
        later.endTime = weapon.anim2LoopEnd;
    }
}

// Runs once per move, from RunMoveAnim. The swing sound is for the player and for weapon fighters,
// and the player's ground kick makes none.
void LandBlow(CPed& ped, const CFightMove& move, bool weaponFight) {
    const bool quietKick = ped.IsPlayer() && ped.fight.move == FightMoveId::GroundKick;
    if ((ped.IsPlayer() || weaponFight) && !quietKick) {
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::MeleeSwing,
                                       static_cast<float>(static_cast<int>(ped.CurrentWeapon().type) * 256));
    }
    const auto level = static_cast<size_t>(move.hitLevel);
    // A level outside the table falls back to entry 0, which is the attacker's own origin.
    const CVector point = ped.matrix.TransformPoint(kHitLevelPoints[level < kHitLevelPoints.size() ? level : 0]);
    ped.FightHitTest(point, weaponFight);
    // A press made before the blow landed is dropped here, so only one made afterwards can chain
    // into the next move.
    ped.fight.request = 0;
}

/// The move's animation is playing: the blow lands as the clock crosses its moment.
void RunMoveAnim(CPed& ped, CAnimAssoc& anim, const CFightMove& move, bool weaponFight) {
    // A move that strikes at no level has nothing to land and cannot be chained early; it plays on
    // until its finish callback.
    if (move.hitLevel == FightHitLevel::None) {
        return;
    }
    const float moment = move.startTime + kBlowDelay;
    // Fires on the one frame in which the clock passes the moment. With a startTime of 0.30 the
    // moment is 0.35: at time 0.36 after a step of 0.03 the last time was 0.33, so the blow lands;
    // a frame later the last time is 0.36 and it does not land again.
    if (anim.currentTime >= moment && anim.currentTime - anim.timeStep < moment) {
        LandBlow(ped, move, weaponFight);
    }
    const bool weaponGroupNine = CWeaponData::Get(ped.CurrentWeapon().type).animGroup == AnimGroupId::Knife;
    // Past the window the player's recovery runs at full speed and a waiting request may cut it
    // short, provided the move has a chainTime. Knife group weapons skip both, so their next move
    // waits for the animation to finish.
    if (anim.currentTime > move.endTime && !weaponGroupNine) {
        anim.speed = ped.IsPlayer() ? 1.0f : kMoveSpeed;
        if (ped.IsPlayer() && ped.fight.request != 0 && move.chainTime > 0.0f) {
            ped.NextFightMove(weaponFight);
        }
    }
}

/// Between moves: the next one, the way out, or the stance.
void RunBetweenMoves(CPed& ped, bool weaponFight) {
    // Someone who now holds neither a stance weapon nor a fist weapon has no moves to make and
    // leaves at once.
    if (!weaponFight && !IsFistWeapon(ped.CurrentWeapon().type)) {
        ped.EndFight(FightExit::RelaxQuickly);
        return;
    }
    const uint32_t now = CFrameTimer::gameTime;
    // The order sets the priority: a waiting request beats the wish to advance, and both beat
    // falling back to the stance.
    if (ped.fight.request != 0) {
        ped.NextFightMove(weaponFight);
    } else if (ped.fight.advance) {
        ped.EndFight(FightExit::RelaxQuickly);
    } else if (ped.fight.move != FightMoveId::Stance) {
        // The finished move is kept as previousMove, so the next choice can still build on it
        // after the ped has dropped back to the stance.
        ped.fight.previousMove = ped.fight.move;
        ped.fight.move = FightMoveId::Stance;
        ped.waitEnd = now + (ped.IsPlayer() ? kPlayerStanceTimeMs : kStanceTimeMs);
    } else if (static_cast<int32_t>(now - ped.waitEnd) > 0) {
        ped.EndFight(FightExit::Relax);
    }
}

void DrawTrail(const CPed& ped, const CAnimAssoc& anim, const CFightMove& move) {
    const bool katanaSwing =
        ped.CurrentWeapon().type == WeaponType::Katana &&
        (ped.fight.move == FightMoveId::FirstWeaponBlow || ped.fight.move == FightMoveId::SecondWeaponBlow);
    // With a window of 0.3 to 0.5 the trail is drawn from 0.1 to 0.7.
    if (ped.IsPlayer() && katanaSwing && anim.currentTime > move.startTime - kTrailMargin &&
        anim.currentTime < move.endTime + kTrailMargin) {
        CSwingTrails::UpdateForPlayerWeapon(ped.CurrentWeapon().type);
    }
}

} // namespace

namespace fight {

bool IsNonFighterModel(int modelIndex) {
    for (const int model : kNonFighterModels) {
        if (model == modelIndex) {
            return true;
        }
    }
    return false;
}

// Unarmed is ruled out first, so bare fists never count as a weapon fight, whatever flags their
// weapon entry carries.
bool IsWeaponFight(const CPed& ped) {
    const WeaponType weapon = ped.CurrentWeapon().type;
    return weapon != WeaponType::Unarmed && CWeaponData::Get(weapon).flags.Test(WeaponFlag::UsedInFightStance);
}

AnimGroupId MoveAnimGroup(const CPed& ped, FightMoveId move) {
    // The range test needs the three weapon blows to stay next to each other in FightMoveId.
    const bool weaponBlow = move >= FightMoveId::FirstWeaponBlow && move <= FightMoveId::ThirdWeaponBlow;
    return weaponBlow ? CWeaponData::Get(ped.CurrentWeapon().type).animGroup : AnimGroupId::Man;
}

// A weapon fighter's stance is stored under the WeaponCrouchReload id in the weapon's own group,
// so this id must be paired with StanceGroup. Both answers follow the weapon held at the moment of
// the call.
AnimId StanceAnim(const CPed& ped) {
    return IsWeaponFight(ped) ? AnimId::WeaponCrouchReload : AnimId::FightIdle;
}

AnimGroupId StanceGroup(const CPed& ped) {
    return IsWeaponFight(ped) ? CWeaponData::Get(ped.CurrentWeapon().type).animGroup : AnimGroupId::Man;
}

// Null means that the move has no animation, marked by id 0, or that it is no longer on the ped;
// ProcessFight then goes on to RunBetweenMoves. StepForward is also looked for under
// FightStepBack, since that animation may be standing in for it.
CAnimAssoc* FindMoveAnim(const CPed& ped, FightMoveId move) {
    const AnimId anim = GetFightMove(move).animId;
    if (anim == static_cast<AnimId>(0)) {
        return nullptr;
    }
    CAnimAssoc* assoc = ped.FindAnim(anim);
    if (assoc == nullptr && move == FightMoveId::StepForward) {
        assoc = ped.FindAnim(AnimId::FightStepBack);
    }
    return assoc;
}

// Returns null when the move has no animation or the blend gives none, so callers must check
// before using the result.
CAnimAssoc* StartMoveAnim(CPed& ped, FightMoveId move, float blendDelta) {
    const AnimId anim = GetFightMove(move).animId;
    if (anim == static_cast<AnimId>(0)) {
        return nullptr;
    }
    CAnimAssoc* assoc = ped.BlendAnim(anim, blendDelta, MoveAnimGroup(ped, move));
    if (assoc == nullptr) {
        return nullptr;
    }
    assoc->speed = MoveSpeed(ped, move);
    if (ped.IsPlayer()) {
        assoc->SetCurrentTime(kPlayerMoveStart);
    }
    assoc->flags.Set(AssocFlag::Playing);
    // The callback gets the bare ped pointer and uses it to compare the finished animation with
    // the move then current.
    assoc->SetFinishCallback(CPed::FightMoveAnimFinishedCB, &ped);
    return assoc;
}

void EnterStance(CPed& ped) {
    // Attack and AimGun are not stored as the state to go back to, so leaving the fight does not
    // resume them from here.
    if (ped.state != ePedState::Attack && ped.state != ePedState::AimGun) {
        ped.StorePreviousState();
    }
    if (ped.waitKind != ePedTimedWait::None) {
        ped.EndTimedWait();
    }
    ped.SetState(ePedState::Fight);
    ped.fight.previousMove = FightMoveId::Stance;
    // Each pass must really remove what it found: a mere fade would leave the looping animation in
    // place and the loop would never end.
    while (CAnimAssoc* looping = FindAssocByFlags(ped.GetElementGroup(), {AssocFlag::Looping})) {
        CAnimAssoc::Delete(looping);
    }
    if (CAnimAssoc* walkStart = ped.FindAnim(AnimId::WalkStart)) {
        walkStart->FadeOut(-kInstantBlend);
    }
    for (const AnimId stop : {AnimId::RunStopLeft, AnimId::RunStopRight}) {
        if (CAnimAssoc* assoc = ped.FindAnim(stop)) {
            assoc->FadeOut(-8.0f);
            ped.ResetTurnRate();
        }
    }
    ped.SetGait(ePedGait::None);
    // Added after the looping animations are gone, or a looping stance would be deleted along with
    // them.
    ped.AddAnim(StanceAnim(ped), StanceGroup(ped));
}

} // namespace fight

void CPed::StartFight(uint8_t choice) {
    // A choice of 0 ignores the attack delay. Any other is refused until nextAttackTime: at 1000
    // with the next attack due at 1200 the difference is -200, and at 1200 it is 0 and passes.
    if (!IsAliveAndActive() ||
        (choice != 0 && static_cast<int32_t>(CFrameTimer::gameTime - attack.nextAttackTime) < 0)) {
        return;
    }
    if (state == ePedState::Fight) {
        // In a fight already, the choice is only noted. ProcessFight takes it up when the current
        // move allows, and a later call overwrites an earlier one.
        fight.request = choice;
        return;
    }
    if (fight::IsNonFighterModel(modelIndex)) {
        return;
    }
    if (state != ePedState::AimGun) {
        StorePreviousState();
    }
    if (waitKind != ePedTimedWait::None) {
        EndTimedWait();
        ResetTurnRate();
    }
    if (FindAnim(AnimId::RunStopLeft) != nullptr || FindAnim(AnimId::RunStopRight) != nullptr) {
        ResetTurnRate();
    }
    SetGait(ePedGait::None);
    const bool weaponFight = fight::IsWeaponFight(*this);
    BlendAnim(fight::StanceAnim(*this), kInstantBlend, fight::StanceGroup(*this));

    fight.previousMove = FightMoveId::Stance;
    // The player's chooser is not given the choice; for other peds the choice decides the move.
    fight.move = IsPlayer() ? ChooseFightMovePlayer(weaponFight) : ChooseFightMoveAI(choice, weaponFight);
    SetState(ePedState::Fight);
    fight.request = 0;
    // Moves up to and including Stance have nothing to play, so the ped stands and the relax timer
    // starts instead.
    if (fight.move > FightMoveId::Stance) {
        fight::StartMoveAnim(*this, fight.move, 8.0f);
    } else {
        waitEnd = CFrameTimer::gameTime + kStanceTimeMs;
    }
    fight.hitState = FightHitState::Untested;
    fight.advance = false;
    // Must be set here, because ProcessFight ends the player's fight as soon as it finds this flag
    // cleared.
    pedFlags.Set(PedFlag::KeepAttacking);
}

void CPed::NextFightMove(bool weaponFight) {
    if (!IsPlayer()) {
        RequestSpeech(SpeechPhrase::Threaten);
    }
    // The stance is never recorded as the previous move, so the last real move survives a pause
    // and the chooser can follow on from it.
    if (fight.move != FightMoveId::Stance) {
        fight.previousMove = fight.move;
    }
    fight.move = IsPlayer() ? ChooseFightMovePlayer(weaponFight) : ChooseFightMoveAI(fight.request, weaponFight);
    if (fight.move != FightMoveId::Stance) {
        CAnimAssoc* assoc = fight::StartMoveAnim(*this, fight.move, 8.0f);
        // When the same move is picked again its finished animation may come back with the clock
        // still run on. It is set playing, and for other peds rewound to 0, as a clock already
        // past the blow's moment would never cross it. StartMoveAnim has already moved the
        // player's clock to 0.08.
        if (assoc != nullptr && fight.hitState == FightHitState::AnimRemoved && assoc->currentTime > 0.0f) {
            assoc->flags.Set(AssocFlag::Playing);
            if (!IsPlayer()) {
                assoc->SetCurrentTime(0.0f);
            }
        }
    }
    // Cleared only after the choice is made, since ChooseFightMoveAI is handed the request.
    fight.request = 0;
    fight.hitState = FightHitState::Untested;
}

void CPed::ProcessFight() {
    const bool weaponFight = fight::IsWeaponFight(*this);
    if (weaponFight) {
        CopyWeaponTimes(*this);
    }
    if (fight.move == FightMoveId::None) {
        return;
    }
    // The last step of leaving: the state is given back on this pass and None stops the passes
    // after it.
    if (fight.move == FightMoveId::LeaveFight) {
        fight.move = FightMoveId::None;
        RevertState();
        return;
    }
    const CFightMove& move = GetFightMove(fight.move);
    CAnimAssoc* anim = fight::FindMoveAnim(*this, fight.move);
    if (anim != nullptr) {
        DrawTrail(*this, *anim, move);
    }
    // The player has stopped attacking: the move is cut off rather than faded, and he walks off if
    // he wanted to advance, or else relaxes quickly.
    if (IsPlayer() && !pedFlags.Test(PedFlag::KeepAttacking)) {
        if (anim != nullptr) {
            CAnimAssoc::Delete(anim);
        }
        EndFight(fight.advance ? FightExit::WalkOff : FightExit::RelaxQuickly);
        return;
    }
    // Relies on the order of FightHitState. A state below Landed goes to RunBetweenMoves even
    // while the move's animation can still be found, for instance while it fades out.
    if (anim != nullptr && fight.hitState >= FightHitState::Landed) {
        RunMoveAnim(*this, *anim, move, weaponFight);
    } else {
        RunBetweenMoves(*this, weaponFight);
    }
}

// Does nothing outside the Fight state, so a second call cannot revert the state twice.
void CPed::EndFight(FightExit way) {
    if (state != ePedState::Fight) {
        return;
    }
    fight.move = FightMoveId::None;
    RevertState();
    if (CAnimAssoc* stance = FindAnim(fight::StanceAnim(*this))) {
        // The stance frees itself once faded, so nobody has to delete it later.
        stance->flags.Set(AssocFlag::FreeWhenFaded);
        stance->blendDelta = -8.0f;
    }
    switch (way) {
    case FightExit::Relax:
    case FightExit::RelaxQuickly:
        BlendAnim(AnimId::Idle, 8.0f, animGroup);
        if (CAnimAssoc* relax = BlendAnim(AnimId::FightToIdle, 8.0f)) {
            relax->speed = way == FightExit::RelaxQuickly ? 2.0f : 1.0f;
        }
        break;
    case FightExit::WalkOff:
        BlendAnim(AnimId::Idle, 1.0f, animGroup);
        BlendAnim(AnimId::WalkStart, 8.0f, animGroup);
        break;
    }
    waitEnd = 0;
}

void CPed::FightMoveAnimFinishedCB(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    // A late finish from an earlier move in a chain must not end the move that replaced it, so
    // only the current move's animation counts.
    if (assoc == nullptr || assoc != fight::FindMoveAnim(ped, ped.fight.move)) {
        return;
    }
    // Tells the next ProcessFight that the move is over, even though its animation may still be
    // fading.
    ped.fight.hitState = FightHitState::AnimRemoved;
    assoc->FadeOut(-kInstantBlend);
    const CPlayerPed* player = ped.AsPlayer();
    // A player with a locked target goes back to aiming after each finished move.
    if (player != nullptr && player->IsTargetLocked() && ped.attack.target != nullptr) {
        ped.SetAimWeapon(ped.attack.target);
    }
}
