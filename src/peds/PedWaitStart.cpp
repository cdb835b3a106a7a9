// How each timed wait begins, and how it is cut short.

#include <array>
#include <optional>
#include <utility>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"

namespace {

using enum ePedTimedWait;

/// For a wait that its animation ends.
constexpr uint32_t kUntilAnimEndsMs = 100000;
// Given to a ped that ran into a wall or got stuck on its way to a ride.
constexpr uint32_t kBarredFromVehiclesMs = 30000;
constexpr float kWallTurnRate = 2.0f;

// Names an animation by its group and its number within the store.
struct ScriptedAnim {
    AnimGroupId group = AnimGroupId::Man;
    int32_t id = 0;
};

/// The animations of the waits from `FirstStoryAnim` to `LastStoryAnim`.
constexpr auto kStoryAnims = [] {
    using enum AnimGroupId;
    // Looked up by position, not by number: entry 0 belongs to FirstStoryAnim, and 247 and 261
    // stand near the end because their waits do. A new entry has to go where its wait stands in
    // the enumeration.
    return std::to_array<ScriptedAnim>({
        {StoryA, 239},  {StoryB, 240}, {StoryC, 241}, {StoryC, 242}, {StoryD, 243}, {StoryE, 244},  {StoryE, 245},
        {StoryF, 246},  {StoryG, 248}, {StoryH, 249}, {StoryH, 250}, {StoryH, 251}, {StoryH, 252},  {StoryI, 253},
        {StoryI, 254},  {StoryI, 255}, {StoryJ, 256}, {StoryK, 257}, {StoryK, 258}, {StoryL, 259},  {StoryL, 260},
        {StoryM, 262},  {StoryM, 263}, {StoryN, 264}, {StoryN, 265}, {StoryO, 266}, {StoryP, 267},  {StoryQ, 268},
        {StoryQ, 269},  {StoryR, 270}, {StoryR, 271}, {StoryR, 272}, {StoryS, 273}, {Tourist, 274}, {Tourist, 275},
        {Tourist, 276}, {StoryT, 277}, {StoryF, 247}, {StoryL, 261}, {StoryU, 278},
    });
}();
// Stops the build if a wait is added without its animation. It compares the counts only, so two
// entries in the wrong order pass unnoticed.
static_assert(kStoryAnims.size() == static_cast<size_t>(LastStoryAnim) - static_cast<size_t>(FirstStoryAnim) + 1);

// Empty for a wait without a scripted animation. StartScripted takes its animation from here, and
// EndTimedWait asks it whether there is one to delete.
std::optional<ScriptedAnim> GetScriptedAnim(ePedTimedWait kind) {
    // The distance from the first wait of a run is also the distance from its first animation: two
    // places after GestureNo among the waits gives GestureNo + 2. Both enumerations have to keep
    // the same order.
    const auto after = [kind](ePedTimedWait first) { return static_cast<int>(kind) - static_cast<int>(first); };
    if (kind == NoteStart || kind == NoteLoop) {
        return ScriptedAnim{AnimGroupId::Note, static_cast<int32_t>(AnimId::NoteStart + after(NoteStart))};
    }
    if (kind >= GestureNo && kind <= GestureToughChat) {
        return ScriptedAnim{AnimGroupId::Gestures, static_cast<int32_t>(AnimId::GestureNo + after(GestureNo))};
    }
    if (kind >= FirstStoryAnim && kind <= LastStoryAnim) {
        return kStoryAnims[after(FirstStoryAnim)];
    }
    return {};
}

/// The parts of which the start of a wait is made.
class WaitStarter {
public:
    // An empty duration leaves the length to the kind. Some kinds have a fixed length and ignore
    // what was asked for.
    WaitStarter(CPed& waiter, std::optional<uint32_t> durationMs) : ped(waiter), duration(durationMs) {}

    /// False for a kind that is no wait.
    bool Start(ePedTimedWait kind) { return StartPause(kind) || StartReaction(kind) || StartActivity(kind); }

    // Null if the kind plays nothing or the animation could not be had; whoever uses it has to
    // test it.
    CAnimAssoc* assoc = nullptr; ///< The animation that was started.

private:
    WaitStarter& Lasts(uint32_t ms) {
        ped.waitEnd = TimeFromNow(ms);
        return *this;
    }
    WaitStarter& LastsAsAskedOr(uint32_t ms) { return Lasts(duration.value_or(ms)); }
    WaitStarter& Stops() {
        ped.SetGait(ePedGait::Still);
        return *this;
    }
    WaitStarter& TurnsAt(float rate) {
        ped.headingRate = rate;
        return *this;
    }
    // Stores the result even if it is null. The links that follow in a chain test for that, so a
    // chain needs no checks of its own.
    WaitStarter& Plays(AnimId anim, float delta = 4.0f, AnimGroupId group = AnimGroupId::Man) {
        assoc = ped.BlendAnim(anim, delta, group);
        return *this;
    }
    WaitStarter& WithFlags(AssocFlags set, AssocFlags cleared = {}) {
        if (assoc != nullptr) {
            // Cleared first, so a flag named in both lists ends up set.
            assoc->flags.Clear(cleared);
            assoc->flags.Set(set);
        }
        return *this;
    }
    // Ends the wait when the animation has played through, whereas UntilFaded waits until it is
    // removed. Both lead to WaitAnimDone, unless the caller names another callback.
    void UntilFinished() {
        if (assoc != nullptr) {
            assoc->SetFinishCallback(CPed::WaitAnimDone, &ped);
        }
    }
    void UntilFaded(AssocCallback callback = CPed::WaitAnimDone) {
        if (assoc != nullptr) {
            assoc->SetDeleteCallback(callback, &ped);
        }
    }

    // For a ped that was walking to a vehicle as a passenger and cannot get there. Without the bar
    // it might make for the same vehicle at once. Mission peds keep their objective.
    void GiveUpRide() {
        if (ped.objective.current == ePedObjective::EnterAsPassenger && ped.IsNotMissionPed() &&
            ped.state == ePedState::GoToVehicle) {
            ped.DropObjective();
            ped.RevertState();
            ped.entry.barredUntil = TimeFromNow(kBarredFromVehiclesMs);
        }
    }

    void StrikeGround() {
        const CWeaponDataEntry& weapon = CWeaponData::Get(ped.CurrentWeapon().type);
        const AnimId anim =
            weapon.flags.Test(WeaponFlag::GroundAttackSecond) ? AnimId::WeaponCrouchFire : AnimId::WeaponSpecial;
        // An attack that is already playing is not started again, and its end time is left alone.
        // A weapon with neither flag does nothing.
        if (weapon.flags.TestAny({WeaponFlag::GroundAttackSecond, WeaponFlag::GroundAttackThird}) &&
            ped.FindAnim(anim) == nullptr) {
            Lasts(5000).Plays(anim, 8.0f, weapon.animGroup).UntilFaded();
        }
    }

    bool StartScripted(ePedTimedWait kind) {
        const std::optional<ScriptedAnim> anim = GetScriptedAnim(kind);
        if (!anim) {
            return false;
        }
        const auto id = static_cast<AnimId>(anim->id);
        // The later story animations are added outright; the others are blended in gently.
        assoc = kind >= FirstInstantStoryAnim ? ped.AddAnim(id, anim->group) : ped.BlendAnim(id, 1.0f, anim->group);
        if (assoc != nullptr) {
            assoc->speed = 1.0f;
        }
        return true;
    }

    bool StartPause(ePedTimedWait kind) {
        switch (kind) {
        case TrafficLight:
            Stops().Lasts(500);
            return true;
        case BeforeCrossing:
            Lasts(1000).Plays(AnimId::IdleLookAround);
            return true;
        case LookBothWays:
            // Not LastsAsAskedOr, because that would draw a random number even when a length was
            // given. Without one it lasts 2 to 5 seconds.
            Lasts(duration ? *duration : 2000 + Random_Scaled(3000)).Plays(AnimId::RoadCross, 8.0f);
            return true;
        case DeadEnd:
            TurnsAt(0.0f).Lasts(3500).Plays(AnimId::IdleLookAround);
            return true;
        case HitWall:
            TurnsAt(kWallTurnRate).Lasts(5000).Plays(AnimId::HitWall, 1.0f);
            WithFlags({AssocFlag::FreeWhenFaded, AssocFlag::FadeOutAtEnd}).UntilFaded();
            GiveUpRide();
            return true;
        case TurnAround:
            TurnsAt(0.0f).Lasts(5000).Plays(AnimId::TurnAround).UntilFinished();
            return true;
        case Stuck:
            Stops().TurnsAt(0.0f).Lasts(5000).Plays(AnimId::IdleTired).GiveUpRide();
            return true;
        case LostTarget:
            Stops().TurnsAt(0.0f).Lasts(5000).Plays(AnimId::IdleLookAround);
            return true;
        case CatchBreath:
            Stops().TurnsAt(0.0f).Lasts(2500).Plays(AnimId::IdleTired);
            return true;
        default:
            // These need no timer or animation of their own, yet are valid waits. False passes the
            // kind on to StartReaction.
            return kind >= FirstPlainPause && kind <= LastPlainPause;
        }
    }

    bool StartReaction(ePedTimedWait kind) {
        // The common form of the gestures: 3 seconds or as long as asked, over part of the body.
        const auto gesture = [this](AnimId anim) {
            LastsAsAskedOr(3000).Plays(anim);
            WithFlags({AssocFlag::FreeWhenFaded, AssocFlag::Partial}, {AssocFlag::FadeOutAtEnd}).UntilFaded();
        };
        switch (kind) {
        case Startled:
            TurnsAt(0.0f).Lasts(2000).Plays(AnimId::HitWall).UntilFinished();
            return true;
        case Duck:
            gesture(AnimId::DuckDown);
            return true;
        case Beckon:
            gesture(AnimId::IdleTaxi);
            return true;
        case Talk:
            gesture(AnimId::IdleChat);
            return true;
        case Cower:
        case CowerAtGunpoint:
            TurnsAt(0.0f).LastsAsAskedOr(3000).Plays(AnimId::HandsCower).UntilFaded();
            return true;
        case HandsUpAtGunpoint:
            TurnsAt(0.0f).LastsAsAskedOr(3000).Plays(AnimId::HandsUp).UntilFaded();
            return true;
        case HandsUp:
            // Without a length this is over as soon as it starts, so the caller is expected to
            // give one.
            LastsAsAskedOr(0).Plays(AnimId::HandsUp);
            WithFlags({AssocFlag::FreeWhenFaded}, {AssocFlag::FadeOutAtEnd}).UntilFaded();
            return true;
        case LieKnockedDown:
            // The fall brings its own animation and timing, so assoc stays null and a request to
            // loop has no effect.
            ped.SetKnockedDown(-1, AnimId::KoSkidFront, true);
            return true;
        default:
            return false;
        }
    }

    bool StartActivity(ePedTimedWait kind) {
        switch (kind) {
        case SitDown:
            // The finish callback ends this; the long time merely keeps the clock from doing it
            // first.
            Lasts(kUntilAnimEndsMs).Plays(AnimId::SeatDown).UntilFinished();
            return true;
        case StandUp:
            Lasts(kUntilAnimEndsMs).Plays(AnimId::SeatUp).UntilFinished();
            return true;
        case Sit:
            Lasts(duration ? *duration : 25000 + Random_Scaled(5000)).Plays(AnimId::SeatIdle, 128.0f);
            return true;
        case UseCashMachine:
            LastsAsAskedOr(kUntilAnimEndsMs).Plays(AnimId::CashMachine).UntilFinished();
            return true;
        case LieIdle:
            TurnsAt(0.0f).Lasts(50000 + Random_Scaled(50000));
            // Has its own callback, because the end of this animation before its time means that
            // the ped was disturbed.
            Plays(AnimId::Pose, 4.0f, AnimGroupId::Sunbathe).UntilFaded(CPed::LieIdleAnimDone);
            return true;
        case PlantBomb:
            LastsAsAskedOr(0).Plays(AnimId::Bomber);
            return true;
        case GroundAttack:
            StrikeGround();
            return true;
        case StoryPose:
            Plays(AnimId::Pose, 4.0f, AnimGroupId::StoryPose);
            return true;
        case Riot:
        // Nothing is started here, but the kind has to be accepted. EndTimedWait later finds their
        // animations by file.
        case Dance:
            return true;
        default:
            // The last resort: a kind that is not scripted either makes Start return false.
            return StartScripted(kind);
        }
    }

    CPed& ped;
    std::optional<uint32_t> duration;
};

// ---- Cutting a wait short ----

void BlendOut(const CPed& ped, AnimId anim, float rate = 8.0f) {
    if (CAnimAssoc* assoc = ped.FindAnim(anim)) {
        // A negative delta lowers the weight. At the default rate it goes eight times as fast as
        // at the 1.0 used for the held story animation.
        assoc->blendDelta = -rate;
    }
}

bool IsFromFileOf(const CAnimAssoc& assoc, AnimGroupId group) {
    // Compares files, not groups, so that groups loaded from the same file count as one.
    return CAnimStore::GetGroupFileName(assoc.groupId) == CAnimStore::GetGroupFileName(group);
}

/// Freed once faded: a looping crowd animation left at no weight would keep the next crowd wait from starting one.
void DropAnimsOfFile(const CPed& ped, AnimGroupId group) {
    for (CAnimAssoc* assoc = GetFirstAssoc(ped.GetElementGroup()); assoc != nullptr; assoc = assoc->GetNext()) {
        if (IsFromFileOf(*assoc, group)) {
            assoc->FadeOut(-kInstantBlend);
        }
    }
}

void AbandonAttractor(CPed& ped, AnimId anim) {
    // A wait that has run its course leaves the attractor alone; only one cut short gives up the
    // place. WaitAnimDone sets the end to 0, so an animation that finished counts as run out.
    if (HasPassed(ped.waitEnd)) {
        return;
    }
    BlendOut(ped, anim);
    if (ped.HasAttractor()) {
        CPedAttractorRegistry::Instance().DeregisterPed(&ped, ped.attractor);
    }
}

} // namespace

void CPed::StartTimedWait(ePedTimedWait kind, std::optional<uint32_t> durationMs, bool loop) {
    // A rioter accepts no other wait until None has ended the riot.
    if (!IsAliveAndActive() || (waitKind == Riot && kind != None)) {
        return;
    }
    // Ends the old wait properly before a new one begins. The same kind again skips this and
    // simply starts over.
    if (kind != waitKind) {
        WaitAnimDone(nullptr, this);
    }
    WaitStarter starter(*this, durationMs);
    if (!starter.Start(kind)) {
        EndTimedWait();
        return;
    }
    if (loop && starter.assoc != nullptr) {
        starter.assoc->flags.Set(AssocFlag::Looping);
    }
    // Set last, when the start has succeeded, so a kind that is refused is not left behind as the
    // current wait.
    waitKind = kind;
}

void CPed::EndTimedWait() {
    // Getting up and leaving an attractor may come back here.
    const ePedTimedWait kind = std::exchange(waitKind, None);
    // clang-format off
    switch (kind) {
    case Talk: AbandonAttractor(*this, AnimId::IdleChat); break;
    case SitDown: AbandonAttractor(*this, AnimId::SeatDown); break;
    case SkipSeat: AbandonAttractor(*this, AnimId::None); break;
    case StandUp: AbandonAttractor(*this, AnimId::SeatUp); break;
    case Sit: AbandonAttractor(*this, AnimId::SeatIdle); break;
    case UseCashMachine: AbandonAttractor(*this, AnimId::CashMachine); break;
    case Riot: DropAnimsOfFile(*this, AnimGroupId::Riot); break;
    case Dance: DropAnimsOfFile(*this, AnimGroupId::Strip); break;
    case PlantBomb: BlendOut(*this, AnimId::Bomber); break;
    case StoryPose: BlendOut(*this, AnimId::Pose); break;
    case HandsUp: BlendOut(*this, AnimId::HandsUp); break;
    case HeldStoryAnim: BlendOut(*this, AnimId::HeldStoryAnim, 1.0f); break;
    // clang-format on
    case LieKnockedDown:
        // Somebody whose fall animation is gone is already up or doing something else.
        if (FindAnim(AnimId::KoSkidFront) != nullptr) {
            StartGettingUp();
        }
        break;
    default:
        if (GetScriptedAnim(kind)) {
            // Found by its flag, since the kind alone does not lead to the running animation.
            CAnimAssoc::Delete(FindAssocByFlags(GetElementGroup(), {AssocFlag::ScriptedWait}));
        }
        break;
    }
}

// Keeps a crowd moving by starting random animations from one group. It may be called repeatedly:
// as long as one from the same file is running and not fading out, no other is started.
void CPed::PlayRandomGroupAnim(AnimGroupId group, AnimId first, int count) {
    if (!IsAliveAndActive()) {
        return;
    }
    CAnimAssoc* running = GetFirstAssoc(GetElementGroup());
    while (running != nullptr && !IsFromFileOf(*running, group)) {
        running = running->GetNext();
    }
    if (running != nullptr) {
        if (HasPassed(waitEnd)) {
            // Its time is up, so a looping animation is allowed to play to its end instead of
            // being cut off.
            running->flags.Clear(AssocFlag::Looping);
        }
        if (running->blendDelta >= 0.0f) {
            return;
        }
    }
    AnimId anim = first + Random_Scaled(count);
    // Draws again rather than repeat the one just seen. With a single animation to choose from
    // this would never end, hence the test of the count.
    while (count > 1 && running != nullptr && anim == running->animId) {
        anim = first + Random_Scaled(count);
    }
    if (CAnimAssoc* assoc = BlendAnim(anim, 3.0f, group)) {
        assoc->SetFinishCallback(WaitAnimDone, this);
        // A loop has no end of its own and gets 3 to 8 seconds. For the others the finish callback
        // normally comes first, and 8 seconds is the limit.
        waitEnd = TimeFromNow(assoc->IsLooping() ? 3000 + Random_Scaled(5000) : 8000);
    }
}

void CPed::WaitAnimDone(CAnimAssoc* /*assoc*/, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    // With the end at 0 the time counts as passed when UpdateTimedWait runs below. The animation
    // is not used, so StartTimedWait can call this with null.
    ped.waitEnd = 0;
    ped.ResetTurnRate();
    ped.UpdateTimedWait();
}

void CPed::LieIdleAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    // Before its time, and with nothing else planned for after getting up, the ped takes the
    // player for the cause and will flee from him.
    if (!HasPassed(ped.waitEnd) && ped.flee.afterGettingUp == nullptr &&
        !ped.pedFlags.TestAny({PedFlag::FleeAfterGettingUp, PedFlag::WanderAfterGettingUp})) {
        ped.wander.nextNode = nullptr;
        ped.pedFlags.Set(PedFlag::FleeAfterGettingUp);
        ped.flee.afterGettingUp = GetCurrentPlayerPed();
        // Comes after the flag and the target have been set, so that they are in place when the
        // getting up begins.
        ped.StartGettingUp();
        ped.EndTimedWait();
    }
    WaitAnimDone(assoc, data);
}

void CPed::ResetTurnRate() {
    // Undoes what TurnsAt set for the wait. Without stats there is no rate to go back to, and the
    // current one stays.
    if (pedStats != nullptr) {
        headingRate = pedStats->headingChangeRate;
    }
}

void CPed::ResetTurnRateAnimCB(CAnimAssoc* /*assoc*/, void* ped) {
    static_cast<CPed*>(ped)->ResetTurnRate();
}
