/*
 * Turns a few keyed poses into a function of time, and samples that function into bone tracks. A
 * clip is a length, a coverage and poseAt; Keyed and Held make one, and methods such as Changed
 * and Reversed wrap the poseAt of a copy, so no pose is worked out until someone asks for a time.
 * Named asks at even steps, solves each pose into joint rotations and leaves out the joints that
 * the clip does not cover.
 */
#include "sample/people/Clip.h"

#include "base/MathUtil.h"
#include "sample/people/Rig.h"

#include <algorithm>
#include <cmath>

namespace sample::people {
namespace {

// Also the limit in Named at or below which a clip is written as a single step.
constexpr float kHeldSeconds = 0.125f;
/// Clips that last longer than this move slowly enough for half the keys.
constexpr float kBriskSeconds = 1.25f;
constexpr float kBriskKeysPerSecond = 24.0f;
/// The foot of a runner is down for an eighth of a second, and must still be seen to stay put.
constexpr int kMinSteps = 20;

// Goes by joint numbers, so the joints from the spine to the right fingers must stay in one
// unbroken run.
bool Covers(Coverage coverage, int joint) {
    switch (coverage) {
    case Coverage::UpperBody:
        return joint >= kSpine && joint <= kRightFingers;
    case Coverage::RightArm:
        return joint >= kRightClavicle && joint <= kRightFingers;
    case Coverage::WholeBody:
        break;
    }
    return true;
}

/// A bone that keeps still needs only its first and last key.
void DropIdleKeys(std::vector<KeyFrame>& keys) {
    const auto isLikeFirst = [&](const KeyFrame& key) {
        // A quaternion and its negative are the same turn, hence the absolute value. The limit
        // lets about 0.36 degrees pass as still.
        return std::abs(key.rotation.Dot(keys.front().rotation)) > 0.999995f &&
               key.translation == keys.front().translation;
    };
    if (std::all_of(keys.begin(), keys.end(), isLikeFirst)) {
        // Needs at least two keys, which Named gives by taking one step or more.
        keys.erase(keys.begin() + 1, keys.end() - 1);
    }
}

/// The slope at a key: level at both ends, and elsewhere towards the next key from the one before.
Pose GetHandle(const std::vector<PoseKey>& keys, size_t index, float seconds) {
    const PoseKey& key = keys[index];
    if (index == 0 || index + 1 == keys.size()) {
        return key.pose;
    }
    const PoseKey& before = keys[index - 1];
    const PoseKey& after = keys[index + 1];
    // key + (after - before) * share, by mixing alone.
    const float share = seconds / (after.time - before.time) / 4.0f;
    // The inner mixes give key + after - before, so Mix must accept a share above 1. With
    // neighbours 0.4 seconds apart and a span of 0.2, share is 0.125; a negative span gives the
    // handle before the key.
    return Mix(key.pose, Mix(before.pose, Mix(key.pose, after.pose, 0.5f), 2.0f), share);
}

// Needs two keys or more in strictly rising time, as it divides by the span between them.
Pose Interpolate(const std::vector<PoseKey>& keys, float time) {
    size_t next = 1;
    while (next + 1 < keys.size() && keys[next].time < time) {
        ++next;
    }
    const PoseKey& from = keys[next - 1];
    const PoseKey& to = keys[next];
    const float span = to.time - from.time;
    // Clamped, so that a time outside the keys holds the first or last pose.
    const float share = std::clamp((time - from.time) / span, 0.0f, 1.0f);
    Pose points[] = {from.pose, GetHandle(keys, next - 1, span), GetHandle(keys, next, -span), to.pose};
    // De Casteljau's way to a point on a cubic curve: four points become three, then two, then
    // one.
    for (size_t count = std::size(points) - 1; count > 0; --count) {
        for (size_t i = 0; i < count; ++i) {
            points[i] = Mix(points[i], points[i + 1], share);
        }
    }
    return points[0];
}

} // namespace

Clip Clip::Keyed(std::vector<PoseKey> keys) {
    return {keys.back().time, [keys](float time) { return Interpolate(keys, time); }};
}

Clip Clip::Held(const Pose& pose) {
    return {kHeldSeconds, [pose](float) { return pose; }};
}

Clip Clip::Sway(const Pose& rest, const Pose& peak, float seconds) {
    // Both neighbours of the peak are the rest pose, so the slope is level there too.
    return Keyed({{0.0f, rest}, {seconds / 2.0f, peak}, {seconds, rest}});
}

Clip Clip::Gesture(const Pose& first, const Pose& second, float seconds) {
    return Keyed({{0.0f, kStand},
                  {seconds * 0.2f, first},
                  {seconds * 0.5f, second},
                  {seconds * 0.8f, first},
                  {seconds, kStand}});
}

Clip Clip::Mirrored() const {
    // The coverage is carried over as it is, not swapped to the other side.
    return Changed(&Pose::Mirrored);
}

Clip Clip::Reversed() const {
    return {duration, [*this](float time) { return poseAt(duration - time); }, coverage};
}

Clip Clip::Changed(std::function<Pose(const Pose&)> change) const {
    // Holds a copy of the clip, since this is often called on a temporary.
    return {duration, [*this, change](float time) { return change(poseAt(time)); }, coverage};
}

Clip Clip::Placed(const CVector& position, float heading) const {
    return Changed([=](const Pose& pose) {
        // The place is turned before position is added, so that a walk leads where the actor
        // faces.
        const CVector turned = CMatrix::RotationZ(DegToRad(heading)).RotateVector(pose.place);
        return pose.At(position + turned).Facing(pose.turn.yaw + heading);
    });
}

Animation Clip::Named(const std::string& name) const {
    const float rate = duration > kBriskSeconds ? kBriskKeysPerSecond / 2.0f : kBriskKeysPerSecond;
    // A clip of 0.7 seconds comes to 17 steps and is raised to 20; one of 8 seconds gets 96 at the
    // slower rate.
    const int steps = duration > kHeldSeconds ? std::max(static_cast<int>(std::ceil(duration * rate)), kMinSteps) : 1;

    std::array<std::vector<KeyFrame>, kNumJoints> keys;
    // Runs to steps inclusive, so that both ends get a key.
    for (int step = 0; step <= steps; ++step) {
        const float time = duration * static_cast<float>(step) / static_cast<float>(steps);
        const Pose pose = poseAt(time);
        const std::array<CQuat, kNumJoints> rotations = SolveRotations(pose);
        for (int joint = 0; joint < kNumJoints; ++joint) {
            keys[joint].push_back({time, rotations[joint], joint == kRoot ? GetRootPosition(pose) : CVector()});
        }
    }

    Animation animation{name, {}};
    for (int joint = 0; joint < kNumJoints; ++joint) {
        if (Covers(coverage, joint)) {
            const Bone& bone = GetSkeleton()[joint];
            DropIdleKeys(keys[joint]);
            animation.tracks.push_back({bone.name, std::move(keys[joint]), joint == kRoot, bone.id});
        }
    }
    return animation;
}

} // namespace sample::people
