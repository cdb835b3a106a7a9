// What a pedestrian does at once when a blow or a bullet strikes it.

#include <array>

#include "base/Random.h"
#include "effects/particles/ParticlePool.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedState.h"
#include "peds/combat/FightSteps.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"

namespace {

// A knocked-down ped jerks from a ground-level blow only while its head is not above this height.
constexpr float kHeadDownHeight = -0.3f;
/// The player runs from a fight rather than standing to it beyond this move blend.
constexpr float kSprintBlend = 1.0f;
constexpr uint32_t kFlinchDuckMinMs = 1000;
constexpr uint32_t kFlinchDuckSpreadMs = 2000;
constexpr int32_t kShortFallMs = 500;
constexpr float kGunHolderReactionSpeed = 1.2f;

// The pose is recognised by a face-down animation among those on the ped, not by its state.
AnimId FloorHitAnim(const CPed& ped) {
    return FindAssocByFlags(ped.GetElementGroup(), {AssocFlag::FaceDown}) != nullptr ? AnimId::FloorHitFaceDown
                                                                                     : AnimId::FloorHit;
}

void HitOnTheFloor(CPed& victim) {
    // The jerk fades out by itself when it ends, since no callback is set to clear it up.
    if (CAnimAssoc* hit = victim.BlendAnim(FloorHitAnim(victim), 8.0f)) {
        hit->flags.Set(AssocFlag::FadeOutAtEnd);
    }
}

/// A body kicked on the ground jerks; any blow draws blood from it.
void HitDeadBody(CPed& victim, FightHitLevel level) {
    const bool faceDown = FindAssocByFlags(victim.GetElementGroup(), {AssocFlag::FaceDown}) != nullptr;
    const AnimId anim = faceDown ? AnimId::FloorHitFaceDown : GetFightMove(FightMoveId::HitOnFloor).animId;
    // Only a ground-level blow moves the body. For other levels the pointer is null and just the
    // blood below follows.
    if (CAnimAssoc* hit = level == FightHitLevel::Ground ? victim.BlendAnim(anim, 8.0f) : nullptr) {
        hit->Start(0.0f);
        hit->flags.Clear(AssocFlag::Looping);
    }
    const CVector head = victim.GetBonePosition(PedBodyPart::Head);
    for (int i = 0; i < 4; ++i) {
        CParticlePool::AddParticle(eParticleType::Blood, head, {0.0f, 0.0f, 0.1f});
    }
}

void Flinch(CPed& victim, HitQuadrant direction) {
    // Front, None and other values outside Left to Right take the frontal flinch, so FlinchAnim is
    // asked only for a direction in that range.
    const AnimId anim =
        direction >= HitQuadrant::Left && direction <= HitQuadrant::Right ? FlinchAnim(direction) : AnimId::ShotFront;
    if (CAnimAssoc* flinch = victim.BlendAnim(anim, 8.0f)) {
        flinch->Start(0.0f);
        flinch->flags.Set({AssocFlag::Partial, AssocFlag::Playing, AssocFlag::FadeOutAtEnd});
        flinch->flags.Clear(AssocFlag::Looping);
    }
}

/// Either a fall of half a second or a jolt on the upper body.
void ShortFall(CPed& victim, HitQuadrant direction, FightHitLevel level) {
    // One draw decides between jolt and fall for blows from behind and for those from the front
    // that are not low. Blows from the side ignore it and bring a fall.
    const bool half = Random_Below(2) == 0;
    AnimId partial = AnimId::None;
    AnimId fall = AnimId::None;
    switch (direction) {
    case HitQuadrant::Left:
        fall = AnimId::KoSpinRight;
        break;
    case HitQuadrant::Right:
        fall = AnimId::KoSpinLeft;
        break;
    case HitQuadrant::Back:
        (half ? partial : fall) = half ? AnimId::HitBack : AnimId::KoSkidBack;
        break;
    default:
        // A low blow from the front folds the ped up whatever the draw was.
        if (level == FightHitLevel::Low) {
            fall = AnimId::KoShotStomach;
        } else {
            (half ? partial : fall) = half ? AnimId::HitFront : AnimId::KoShotFace;
        }
        break;
    }
    // Each case above sets exactly one of the two ids. An empty fall therefore means that partial
    // holds a real animation.
    if (fall != AnimId::None) {
        victim.SetKnockedDown(kShortFallMs, fall);
    } else if (CAnimAssoc* jolt = victim.BlendAnim(partial, 8.0f)) {
        jolt->Start(0.0f);
        jolt->flags.Set({AssocFlag::Partial, AssocFlag::FadeOutAtEnd});
    }
}

/// A player running away, or a ped fleeing, flinches or stumbles instead of standing to fight.
void ReactOnTheRun(CPed& victim, HitQuadrant direction, FightHitLevel level) {
    const bool heavy = level == FightHitLevel::Low || level == FightHitLevel::High;
    // A light blow goes to the mild branch. For a heavy one the player stays there in 7 of 8
    // cases; another ped must first win an even draw as well, so 7 of 16, and otherwise goes down
    // in ShortFall.
    const bool mostly = !heavy || ((victim.IsPlayer() || Random_Below(2) == 0) && Random_Below(8) != 0);
    if (mostly) {
        if (victim.IsPlayer() || Random_Below(2) == 0) {
            Flinch(victim, direction);
        } else {
            // The spread is inclusive through the + 1, so the ped ducks for 1000 to 3000 ms.
            victim.StartTimedWait(ePedTimedWait::Duck,
                                  kFlinchDuckMinMs + static_cast<uint32_t>(Random_Below(kFlinchDuckSpreadMs + 1)));
        }
    } else {
        ShortFall(victim, direction, level);
    }
    victim.RequestSpeech(SpeechPhrase::Hit);
}

// Hands back the table row and the animation separately, because a frontal blow in a fight plays
// an animation other than the one in its row.
FightMoveId ChooseReactionMove(const CPed& victim, const CPed* attacker, HitQuadrant direction, AnimId& anim) {
    // A ped that is getting up but has not yet raised its head still reacts as one lying down,
    // whatever the direction.
    if (victim.state == ePedState::GettingUp && !victim.IsHeadAbove(0.0f)) {
        anim = GetFightMove(FightMoveId::HitOnFloor).animId;
        return FightMoveId::HitOnFloor;
    }
    const FightMoveId blow = attacker != nullptr ? attacker->fight.move : FightMoveId::None;
    // The six ids starting at HitByLeftHook must stay consecutive and match the moves LeftHook to
    // Roundhouse. An Uppercut is move 5, two after LeftHook, so it plays HitByLeftHook + 2. The
    // range test keeps steps and weapon blows out of this sum.
    if (direction == HitQuadrant::Front && attacker != nullptr && attacker->state == ePedState::Fight &&
        blow >= FightMoveId::LeftHook && blow <= FightMoveId::Roundhouse) {
        // The reactions lie in the order of the blows.
        anim = AnimId::HitByLeftHook + (static_cast<int>(blow) - static_cast<int>(FightMoveId::LeftHook));
        return FightMoveId::HitFromFront;
    }
    // Indexed by the quadrant's number, so its order must follow HitQuadrant. None and anything
    // above it has no entry and counts as a hit from the front.
    constexpr std::array<FightMoveId, 4> kByDirection = {FightMoveId::HitFromFront, FightMoveId::HitFromLeft,
                                                         FightMoveId::HitFromBehind, FightMoveId::HitFromRight};
    const FightMoveId move =
        direction < HitQuadrant::None ? kByDirection[static_cast<size_t>(direction)] : FightMoveId::HitFromFront;
    anim = GetFightMove(move).animId;
    return move;
}

void PlayReaction(CPed& victim, AnimId anim, float blend) {
    if (anim == static_cast<AnimId>(0)) {
        return;
    }
    if (CAnimAssoc* reaction = victim.BlendAnim(anim, blend)) {
        reaction->Start(0.0f);
        reaction->flags.Set(AssocFlag::Playing);
        // The victim is passed along so that the fight can go on from this ped when the reaction
        // ends.
        reaction->SetFinishCallback(CPed::FightMoveAnimFinishedCB, &victim);
    }
}

void ReactInStance(CPed& victim, const CPed* attacker, HitQuadrant direction) {
    victim.RequestSpeech(SpeechPhrase::Hit);
    AnimId anim = AnimId::None;
    const FightMoveId move = ChooseReactionMove(victim, attacker, direction, anim);
    if (victim.state == ePedState::Fight) {
        // The old move has to be saved before the next line overwrites it.
        victim.fight.previousMove = victim.fight.move;
        victim.fight.move = move;
        PlayReaction(victim, anim, 8.0f);
        // The hit cancels a follow-up that was asked for and any pending advance, so the victim
        // does not strike straight out of its reaction.
        victim.fight.request = 0;
        victim.fight.advance = false;
        return;
    }
    // Peds other than the player are drawn into the stance with any weapon. The player is drawn in
    // only with fists or a weapon swung in the stance; with a gun the branch further down plays
    // the reaction and leaves the state alone.
    const bool fists = IsFistWeapon(victim.CurrentWeapon().type) || fight::IsWeaponFight(victim);
    if (!victim.IsPlayer() || fists) {
        fight::EnterStance(victim);
        // Written after EnterStance so that the reaction, and not the stance, ends up as the
        // current move.
        victim.fight.move = move;
        PlayReaction(victim, anim, 8.0f);
        victim.pedFlags.Set(PedFlag::KeepAttacking);
    } else if (anim != static_cast<AnimId>(0)) {
        victim.fight.move = move;
        if (CAnimAssoc* reaction = victim.BlendAnim(anim, 4.0f)) {
            reaction->Start(0.0f);
            // A player with a gun is out of the reaction a fifth sooner, and it fades by itself
            // because no fight callback is attached.
            reaction->speed = kGunHolderReactionSpeed;
            reaction->flags.Set(AssocFlag::FadeOutAtEnd);
        }
    }
}

} // namespace

// The order of the tests matters. Knocked-down and dead peds are dealt with first, because the
// health test after them would drop a dead body before it could bleed. Only a ped that is neither
// down, dying nor running gets as far as ReactInStance.
void CPed::ReactToHit(CPed* attacker, HitQuadrant direction, FightHitLevel level) {
    if (fight::IsNonFighterModel(modelIndex)) {
        return;
    }
    if (state == ePedState::KnockedDown) {
        if (level == FightHitLevel::Ground && !IsHeadAbove(kHeadDownHeight)) {
            HitOnTheFloor(*this);
        }
        return;
    }
    if (state == ePedState::Dead) {
        HitDeadBody(*this, level);
        return;
    }
    if (health <= 0.0f || IsDyingOrDead()) {
        return;
    }
    const CPlayerPed* player = AsPlayer();
    // A player already in the fight state counts as standing, however high the move blend is.
    // Other peds count as running by their objective, not by their speed.
    const bool running = (player != nullptr && state != ePedState::Fight && player->moveBlend > kSprintBlend) ||
                         (!IsPlayer() && objective.current == ePedObjective::FleePedBriefly);
    if (running) {
        ReactOnTheRun(*this, direction, level);
        return;
    }
    ReactInStance(*this, attacker, direction);
    // With no player and no objective ped both sides are null and compare equal, so the second
    // test is what protects the call below.
    if (objective.ped.Get() == GetCurrentPlayerPed() && GetCurrentPlayerPed() != nullptr) {
        GetCurrentPlayerPed()->ForgetAttacker(this);
    }
}
