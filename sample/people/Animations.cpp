/*
 * Gives the names in the game's group table a simple clip each, chosen by id. FillWithPlainOnes
 * walks the table, MakePlain picks a gait, a first step, breathing or standing still, and Towards
 * turns a gait to suit the name's ending.
 */
#include "sample/people/AnimationSet.h"

#include "streaming/anim/AnimGroupTable.h"

namespace sample::people {
namespace {

constexpr float kPlainActionTime = 0.75f;

Clip Breathing() {
    const Pose inhaled = Standing().Torso(-2.5f).Head(2.0f).Arm(Side::Left, -4, 8, 15).Arm(Side::Right, -4, 8, 15);
    return Clip(Standing()).Ease(1.4f, inhaled).Close(3.0f);
}

/// Half a step, into the pose with which the cycle begins.
Clip SettingOff(const Gait& gait) {
    const Pose first = PoseOfGait(gait, 0.0f);
    // The last key stands 0.2 units along the gait's direction from where the cycle's first pose
    // has its root.
    const CVector travel(gait.direction * 0.2f, 0.0f);
    return Clip(Standing()).Key(0.25f, first.At(first.GetPosition(kRoot) + travel));
}

// Works on a copy, so kWalk and its like stay as they are. A name ending in _back, _left or _right
// sets the direction and cuts the speed to 0.6, so 5 would become 3; other names leave the gait
// unchanged.
Gait Towards(Gait gait, std::string_view name) {
    constexpr std::pair<std::string_view, CVector2D> kDirections[] = {
        {"_back", {0.0f, -1.0f}}, {"_left", {-1.0f, 0.0f}}, {"_right", {1.0f, 0.0f}}};
    for (const auto& [suffix, direction] : kDirections) {
        if (name.ends_with(suffix)) {
            gait.direction = direction;
            gait.speed *= 0.6f;
        }
    }
    return gait;
}

/// The plainest animation that does the job of its id: it travels if it must, and takes time.
Clip MakePlain(const AnimDesc& anim) {
    switch (anim.id) {
    case AnimId::Walk:
        return MakeGait(Towards(kWalk, anim.name));
    case AnimId::Run:
        return MakeGait(Towards(kRun, anim.name));
    case AnimId::Sprint:
        return MakeGait(Towards(kSprint, anim.name));
    case AnimId::WalkStart:
        return SettingOff(Towards(kWalk, anim.name));
    case AnimId::Idle:
        return Breathing();
    default:
        return Clip(Standing()).Hold(kPlainActionTime);
    }
}

void FillWithPlainOnes(AnimationSet& set) {
    for (const AnimGroupDesc& group : GetAnimGroupTable()) {
        for (const AnimDesc& anim : group.anims) {
            // Groups may share a name, and Add throws for a second one, so the first entry's id
            // decides the clip.
            if (!set.Has(anim.name)) {
                set.Add(anim.name, MakePlain(anim));
            }
        }
    }
}

} // namespace

AnimationSet MakeAnimations() {
    AnimationSet set;
    FillWithPlainOnes(set);
    return set;
}

} // namespace sample::people
