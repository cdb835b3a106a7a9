// The mix of the player's move animations, and what he does when left alone.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "world/WorldGrid.h"

#include <algorithm>

namespace {

constexpr float kLeastSprintBlend = 0.4f;
// Stamina runs below zero down to this floor. Under zero he counts as winded, and at the floor a
// sprint ends.
constexpr float kExhausted = -150.0f;
// Each 500 of stamina spent on sprinting adds 10 to his maximum while that is under kMostStamina.
constexpr float kSprintForMoreStamina = 500.0f;
constexpr float kMostStamina = 2000.0f;
constexpr float kAtOnce = -1000.0f;

constexpr uint32_t kIdleAfterMs = 30'000;
constexpr uint32_t kIdleAnimGapMs = 25'000;
constexpr int kMaxIdleAnims = 8; ///< Room in the animation ids after the first idle.

/// Those of the move animations that are playing.
struct MoveAnims {
    // A snapshot: pointers are null for animations not on the body now, and ones added later do
    // not appear in it. Either foot's stop animation fills the one stop field.
    explicit MoveAnims(const SceneElementGroup* body)
        : walk(FindAssocById(body, AnimId::Walk)), run(FindAssocById(body, AnimId::Run)),
          sprint(FindAssocById(body, AnimId::Sprint)), stop(FindAssocById(body, AnimId::RunStopLeft)) {
        if (stop == nullptr) {
            stop = FindAssocById(body, AnimId::RunStopRight);
        }
    }

    CAnimAssoc* walk;
    CAnimAssoc* run;
    CAnimAssoc* sprint;
    CAnimAssoc* stop;
};

/// The stop animations belong to the common group when the ped's own has none.
AnimGroupId GroupWith(AnimGroupId group, AnimId anim) {
    return CAnimStore::GetGroupAssoc(group, anim) != nullptr ? group : AnimGroupId::Man;
}

/// The walk or run that is still carrying him, if any. A sprint has no halt of its own.
const CAnimAssoc* MovingCycle(const MoveAnims& anims) {
    for (const CAnimAssoc* cycle : {anims.walk, anims.run}) {
        // A negative blendDelta means the animation is fading out, so it no longer carries him.
        if (cycle != nullptr && cycle->blendDelta >= 0.0f && cycle->blendAmount > 0.0f) {
            return cycle;
        }
    }
    return nullptr;
}

/// He halts on the foot that is down, and cannot turn until he has.
bool StartStopping(CPlayerPed& ped, const MoveAnims& anims, const CAnimAssoc& cycle) {
    // The first half of the cycle ends on the left foot, the second on the right: in a cycle of
    // 1.0, time 0.6 gives RunStopRight.
    const AnimId anim = cycle.currentTime > cycle.GetDuration() / 2.0f ? AnimId::RunStopRight : AnimId::RunStopLeft;
    CAnimAssoc* stop = CAnimStore::BlendAssoc(ped.GetElementGroup(), GroupWith(ped.animGroup, anim), anim, 8.0f);
    // Without a stop animation nothing has been changed yet, and UpdateMoveAnims lets him stand
    // instead.
    if (stop == nullptr) {
        return false;
    }
    stop->SetFinishCallback(CPed::ResetTurnRateAnimCB, &ped);
    ped.headingRate = 0.0f;
    for (CAnimAssoc* cycleAnim : {anims.walk, anims.run}) {
        if (cycleAnim != nullptr) {
            // The smaller value is the faster fade, so a fade of -10 already under way is kept,
            // while 0 or -4 becomes -8.
            cycleAnim->FadeOut(std::min(cycleAnim->blendDelta, -8.0f));
        }
    }
    return true;
}

void Stand(CPlayerPed& ped) {
    SceneElementGroup* body = ped.GetElementGroup();
    const auto isComingIn = [body](AnimId anim) {
        const CAnimAssoc* assoc = FindAssocById(body, anim);
        return assoc != nullptr && assoc->blendDelta >= 0.0f;
    };
    ped.SetGait(ePedGait::Still);
    // Whichever idle he fell into plays on until he moves again.
    if (isComingIn(AnimId::Idle) || isComingIn(AnimId::IdleTired)) {
        return;
    }
    const bool winded = ped.stamina.current < 0.0f;
    const CWorldFilter solid{.buildings = true, .objects = true};
    // The tired idle needs free space: a building or object within 0.5 of him gives the ordinary
    // idle even when he is winded.
    if (winded && CWorldGrid::FindEntityTouchingSphere(ped.GetPosition(), 0.5f, &ped, solid) == nullptr) {
        CAnimStore::BlendAssoc(body, AnimGroupId::Man, AnimId::IdleTired, 4.0f);
    } else {
        CAnimStore::BlendAssoc(body, ped.animGroup, AnimId::Idle, 4.0f);
    }
    ped.waitEnd = CFrameTimer::gameTime + 2500 + Random_Scaled(1500);
}

/// Walk and run play side by side, in step, and share whatever weight the other animations leave.
void MixWalkAndRun(CPlayerPed& ped, MoveAnims anims) {
    SceneElementGroup* body = ped.GetElementGroup();
    const auto join = [&](CAnimAssoc*& assoc, AnimId anim) {
        if (assoc == nullptr) {
            assoc = CAnimStore::AddAssoc(body, ped.animGroup, anim);
        }
        return assoc != nullptr;
    };
    // Both must be on the body, as the weight is split between them; if either cannot be added,
    // weights and gait stay as they are.
    if (!join(anims.walk, AnimId::Walk) || !join(anims.run, AnimId::Run)) {
        return;
    }
    // Suppose an idle still holds 0.3 and moveBlend is 1.6. Then 0.7 is left, the run share is
    // 0.6, and walk gets 0.28 and run 0.42. As the idle fades, later calls hand its weight to
    // these two.
    float weight = 1.0f;
    for (CAnimAssoc* other = GetFirstAssoc(body); other != nullptr; other = other->GetNext()) {
        if (other != anims.walk && other != anims.run && !other->IsPartial()) {
            other->FadeOut(std::min(other->blendDelta, -4.0f));
            weight -= other->blendAmount;
        }
    }
    // Several animations blending at once can add up to more than 1, which would make the weight
    // negative.
    weight = std::max(weight, 0.0f);
    const float runShare = std::clamp(ped.moveBlend - 1.0f, 0.0f, 1.0f);
    for (const auto& [assoc, share] : {std::pair(anims.walk, 1.0f - runShare), std::pair(anims.run, runShare)}) {
        assoc->flags.Set(AssocFlag::Playing);
        // At moveBlend 1 or less the run has weight 0, and at 2 or more the walk has; clearing the
        // flag keeps the silent one in place for the next change of pace.
        assoc->flags.Clear(AssocFlag::FreeWhenFaded);
        assoc->speed = 1.0f;
        assoc->blendDelta = 0.0f;
        assoc->blendAmount = weight * share;
    }
    ped.SetGait(ped.moveBlend < 1.0f ? ePedGait::Walk : ePedGait::Run);
}

// Costs 0.5 per unit of timeStep and stops at the floor. Infinite sprint and slow motion make
// sprinting free, and then the counter towards a higher maximum stands still too.
void SpendStamina(CPlayerPed& ped) {
    PlayerStamina& stamina = ped.stamina;
    if (stamina.current <= kExhausted || GetCurrentPlayerInfo().infiniteSprint || ped.slowMotionOn) {
        return;
    }
    const float spent = 0.5f * CFrameTimer::timeStep;
    stamina.current = std::max(stamina.current - spent, kExhausted);
    stamina.sprintCounter += spent;
    if (stamina.sprintCounter >= kSprintForMoreStamina) {
        stamina.sprintCounter = 0.0f;
        stamina.maximum += stamina.maximum < kMostStamina ? 10.0f : 0.0f;
    }
}

// Weapons not listed fall to the last line, where a long gun gets the two-handed group and the
// rest, bare fists included, the plain player group.
AnimGroupId GroupForWeapon(const CWeaponSlot& slot) {
    using enum WeaponType;
    if (IsAnyOf(slot.type, GolfClub, BaseballBat, Machete, Katana, Colt45, Python, Tec9, Uzi, SilencedIngram, Mp5)) {
        return AnimGroupId::PlayerOneHanded;
    }
    if (IsAnyOf(slot.type, Chainsaw, FlameThrower, Minigun)) {
        return AnimGroupId::PlayerChainsaw;
    }
    if (slot.type == RocketLauncher) {
        return AnimGroupId::PlayerRocket;
    }
    return slot.IsLongGun() ? AnimGroupId::PlayerTwoHanded : AnimGroupId::Player;
}

// Outlives single calls, since the idle file is loaded over several frames. While fileRequested is
// set, UpdateIdleAnims still has the file to let go of.
struct Idling {
    bool fileRequested = false;
    uint32_t nextAnimTime = 0;
    int lastAnim = -1; ///< None yet.
} idling;

CAnimAssoc* FindIdleAnim(const CPlayerPed& ped) {
    CAnimAssoc* assoc = GetFirstAssoc(ped.GetElementGroup());
    while (assoc != nullptr && assoc->groupId != AnimGroupId::PlayerIdles) {
        assoc = assoc->GetNext();
    }
    return assoc;
}

/// The idle animations of the group are numbered on from the first; the group decides how many there are.
int CountIdleAnims() {
    int count = 0;
    // Counting ends at the first id that the group lacks, so a gap in the numbering hides what
    // comes after it.
    while (count < kMaxIdleAnims &&
           CAnimStore::GetGroupAssoc(AnimGroupId::PlayerIdles, AnimId::PlayerIdleStretch + count) != nullptr) {
        ++count;
    }
    return count;
}

void PlayIdleAnim(CPlayerPed& ped) {
    const int count = CountIdleAnims();
    if (count == 0) {
        return;
    }
    // Never the one that played last, when there is another.
    const bool hasLast = idling.lastAnim >= 0 && idling.lastAnim < count;
    // The step from the last one runs from 1 to count - 1, so it cannot come back round to the
    // same one. With 4 animations and 2 played last, the sum is 3, 4 or 5, which gives 3, 0 or 1.
    idling.lastAnim = !hasLast     ? Random_Scaled(count)
                      : count == 1 ? 0
                                   : (idling.lastAnim + 1 + Random_Scaled(count - 1)) % count;
    idling.nextAnimTime = CFrameTimer::gameTime + kIdleAnimGapMs;
    if (CAnimAssoc* anim = CAnimStore::BlendAssoc(ped.GetElementGroup(), AnimGroupId::PlayerIdles,
                                                  AnimId::PlayerIdleStretch + idling.lastAnim, 8.0f)) {
        anim->flags.Set(AssocFlag::ScriptedWait);
    }
}

} // namespace

// Picks one of four courses from gait and moveBlend: sprint, walk and run mixed, come to a halt,
// or stand. Callers set moveBlend first, as the choice rests on it.
void CPlayerPed::UpdateMoveAnims() {
    const MoveAnims anims(GetElementGroup());
    // A stop animation that is not fading has the body to itself; mixing in a walk here would cut
    // the halt short.
    if (anims.stop != nullptr && anims.stop->IsPlaying() && anims.stop->blendDelta >= 0.0f) {
        return;
    }
    // A sprint gait with moveBlend under 0.4 is treated as walking, which also costs no stamina.
    if (gait == ePedGait::Sprint && moveBlend >= kLeastSprintBlend) {
        // Out of breath he can finish a sprint, but not start one, and at the end of his breath he stops.
        const bool fading = anims.sprint != nullptr && anims.sprint->blendDelta < 0.0f;
        // At -50 a sprint in full swing carries on, but one that is fading is not brought back; at
        // -150 both end.
        if (stamina.current < 0.0f && (fading || stamina.current <= kExhausted)) {
            SetGait(ePedGait::Still);
            return;
        }
        if (anims.sprint == nullptr || fading) {
            CAnimStore::BlendAssoc(GetElementGroup(), animGroup, AnimId::Sprint, 2.0f);
        }
        SpendStamina(*this);
    } else if (moveBlend > 0.0f) {
        MixWalkAndRun(*this, anims);
    } else if (const CAnimAssoc* cycle = MovingCycle(anims); cycle != nullptr && StartStopping(*this, anims, *cycle)) {
        // The stop animation now plays, so the next calls return early until it fades.
        SetGait(ePedGait::Still);
    } else {
        Stand(*this);
    }
}

// Swaps the move animations in place when the weapon calls for another group, so that a change of
// weapon in mid-stride does not break the step.
void CPlayerPed::MatchAnimGroupToWeapon() {
    const AnimGroupId group = GroupForWeapon(CurrentWeapon());
    if (group == animGroup) {
        return;
    }
    animGroup = group;
    for (const AnimId anim : {AnimId::Walk, AnimId::Run, AnimId::Sprint, AnimId::Idle, AnimId::WalkStart}) {
        CAnimAssoc* old = FindAssocById(GetElementGroup(), anim);
        const CAnimAssoc* wanted = CAnimStore::GetGroupAssoc(group, anim);
        // Nothing to swap if he is not playing it, if the new group has none, or if both groups
        // share the same animation.
        if (old == nullptr || wanted == nullptr || wanted->animation == old->animation) {
            continue;
        }
        if (CAnimAssoc* replacement = CAnimStore::AddAssoc(GetElementGroup(), group, anim)) {
            // Time and weight carry over, so the new animation takes up the stride where the old
            // one was. They are copied before FadeOut gives the old one its own blendDelta.
            replacement->SetCurrentTime(old->currentTime);
            replacement->blendAmount = old->blendAmount;
            replacement->blendDelta = old->blendDelta;
            old->FadeOut(kAtOnce);
        }
    }
}

// Asks for the idle file once he has been left alone, plays from it at intervals, and lets it go
// after he is active again. The work is spread over many calls.
void CPlayerPed::UpdateIdleAnims(CPad& pad) {
    if (gCamera.m_wideScreenOn || pedFlags.Test(PedFlag::Ducking)) {
        // Counted as fresh input, so the 30 seconds start over when the wide screen ends or he
        // gets up.
        pad.LastInputTime = CFrameTimer::gameTime;
    }
    const bool handsFree = IsFistWeapon(CurrentWeapon().type) ||
                           IsAnyOf(CurrentWeapon().type, WeaponType::Grenade, WeaponType::DetonateGrenade);
    const bool idle = handsFree && pad.GetIdleTime() > kIdleAfterMs;
    // When he is active again but the file is still held, the calls must go on until it has been
    // released below.
    if (!idle && !idling.fileRequested) {
        return;
    }
    const int file = CAnimStore::GetFileIndex("playidles");
    if (file < 0) {
        return;
    }
    const int resource = kFirstAnimResource + file;
    CAnimAssoc* playing = FindIdleAnim(*this);
    if (idle) {
        idling.fileRequested = true;
        CResourceStreamer::RequestResource(resource, {ResourceFlag::KeptByGame});
        // Loading may take several frames, so this is tried again on each call; one idle at a
        // time, and not while he is looking at something.
        if (CResourceStreamer::IsLoaded(resource) && playing == nullptr &&
            CFrameTimer::gameTime >= idling.nextAnimTime &&
            !pedFlags.TestAny({PedFlag::Looking, PedFlag::LookEnding})) {
            PlayIdleAnim(*this);
        }
    } else if (playing != nullptr) {
        // The file is kept until no idle animation is left on the body, since the one fading out
        // still plays from it.
        playing->FadeOut(-8.0f);
    } else {
        CResourceStreamer::ClearKeepFlag1(resource);
        idling.fileRequested = false;
        // Zero lets the first idle of the next spell start without waiting out the old gap.
        idling.nextAnimTime = 0;
    }
}
