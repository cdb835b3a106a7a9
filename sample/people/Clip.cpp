#include "sample/people/Clip.h"

#include "base/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace sample::people {
namespace {

constexpr int kEaseSteps = 5;
constexpr int kGaitSteps = 20;
constexpr float kFirstFootfall = 1.0f / 15.0f;

// How a foot rolls from heel to toe.
constexpr float kLandingToesUp = 14.0f;
constexpr float kLeavingToesUp = -38.0f;
constexpr float kHeelLift = 0.1f;

float Smooth(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    return share * share * (3.0f - 2.0f * share);
}

CVector GroundPosition(const Pose& pose) {
    return {pose.GetPosition(kRoot).XY(), 0.0f};
}

Pose Moved(const Pose& pose, const CVector& shift) {
    return pose.At(pose.GetPosition(kRoot) + shift);
}

/// `phase` runs from 0, when this foot lands, to 1.
Pose PlaceFoot(const Pose& pose, const Gait& gait, Side side, float phase) {
    const float stride = gait.speed * gait.duration * gait.stance;
    float ahead = 0.0f;
    float height = 0.0f;
    float toesUp = 0.0f;
    if (phase < gait.stance) {
        const float share = phase / gait.stance;
        const float heelOff = Smooth((share - 0.55f) / 0.45f);
        ahead = stride * (0.45f - share);
        height = kHeelLift * heelOff;
        toesUp = kLandingToesUp * (1.0f - Smooth(share * 5.0f)) + kLeavingToesUp * heelOff;
    } else {
        const float share = (phase - gait.stance) / (1.0f - gait.stance);
        ahead = stride * (Smooth(share * 1.25f - 0.15f) - 0.55f);
        height = kHeelLift * (1.0f - Smooth(share)) + gait.lift * std::sin(kPi * std::pow(share, 0.75f));
        toesUp = kLeavingToesUp + (kLandingToesUp - kLeavingToesUp) * Smooth(share) -
                 100.0f * gait.lift * std::sin(kPi * share);
    }
    const CVector ankle = GetBindPosition(On(side, kLeftFoot)) + CVector(gait.direction * ahead, height);
    return pose.Foot(side, ankle, toesUp * std::max(gait.direction.y, 0.3f));
}

/// `swing` is 1 when the left leg is furthest ahead, and -1 for the right.
Pose SwingUpperBody(const Gait& gait, float swing) {
    Pose pose = Standing().Torso(gait.lean, gait.hipSwing * swing).Head(-gait.lean * 0.7f, -gait.hipSwing * swing);
    for (const Side side : kSides) {
        const float forward = SignOf(side) * swing;
        pose = pose.Arm(side, gait.armSwing * forward - gait.elbow * 0.15f, 7.0f, gait.elbow + 10.0f * forward)
                   .Hand(side, std::min(0.2f + gait.elbow / 110.0f, 1.0f));
    }
    return pose;
}

} // namespace

Joints From(Joint joint) {
    Joints joints;
    joints.set(joint);
    for (size_t later = joint + 1; later < joints.size(); ++later) {
        joints[later] = joints[static_cast<size_t>(GetSkeleton()[later].parent)];
    }
    return joints;
}

Clip& Clip::Key(float time, const Pose& pose) {
    keys.push_back({time, pose});
    return *this;
}

Clip& Clip::Ease(float time, const Pose& pose) {
    const TimedPose start = keys.back();
    for (int step = 1; step < kEaseSteps; ++step) {
        const float share = static_cast<float>(step) / kEaseSteps;
        Key(start.time + (time - start.time) * share, start.pose.Towards(pose, Smooth(share)));
    }
    return Key(time, pose);
}

Clip& Clip::Then(const Clip& next, float blendTime) {
    const float start = GetDuration() + blendTime;
    const CVector shift = GroundPosition(keys.back().pose) - GroundPosition(next.keys.front().pose);
    for (const TimedPose& key : std::vector(next.keys)) {
        Key(start + key.time, Moved(key.pose, shift));
    }
    return *this;
}

Clip& Clip::Only(const Joints& moved) {
    joints = moved;
    return *this;
}

Clip& Clip::Place(const CVector& position, float heading) {
    const CMatrix turn = CMatrix::RotationZ(heading * kPi / 180.0f);
    for (TimedPose& key : keys) {
        key.pose = key.pose.Turn(kRoot, CQuat::FromMatrix(turn) * key.pose.GetKeyRotation(kRoot))
                       .At(turn.RotateVector(key.pose.GetPosition(kRoot)) + position);
    }
    return *this;
}

Clip Clip::Mirrored() const {
    Clip clip = *this;
    for (TimedPose& key : clip.keys) {
        key.pose = key.pose.Mirrored();
    }
    for (int joint = 0; joint < kNumJoints; ++joint) {
        clip.joints[Opposite(static_cast<Joint>(joint))] = joints[static_cast<size_t>(joint)];
    }
    return clip;
}

Clip Clip::Reversed() const {
    Clip clip = *this;
    std::reverse(clip.keys.begin(), clip.keys.end());
    for (TimedPose& key : clip.keys) {
        key.time = GetDuration() - key.time;
    }
    return clip;
}

Clip Clip::Lasting(float duration) const {
    Clip clip = *this;
    for (TimedPose& key : clip.keys) {
        key.time = key.time / GetDuration() * duration;
    }
    return clip;
}

Animation Clip::Named(const std::string& name) const {
    Animation animation{name, {}};
    for (size_t index = 0; index < joints.size(); ++index) {
        if (!joints[index]) {
            continue;
        }
        const auto joint = static_cast<Joint>(index);
        AnimationTrack track{GetSkeleton()[index].name, {}, joint == kRoot, GetSkeleton()[index].id};
        for (const TimedPose& key : keys) {
            track.keys.push_back({key.time, key.pose.GetKeyRotation(joint), key.pose.GetPosition(kRoot)});
        }
        animation.tracks.push_back(std::move(track));
    }
    return animation;
}

Pose PoseOfGait(const Gait& gait, float time) {
    const float phase = std::fmod((time - kFirstFootfall) / gait.duration + 1.0f, 1.0f);
    const float swing = std::cos(2.0f * kPi * phase) * gait.direction.y;
    // A walker is highest over the standing foot, a runner lowest.
    const float overFoot = std::cos(4.0f * kPi * (phase - gait.stance / 2.0f));
    const float height = (gait.stance < 0.5f ? -gait.bounce : gait.bounce) * overFoot - gait.crouch;

    Pose pose = gait.upperBody ? Standing().WithUpperBodyOf(*gait.upperBody) : SwingUpperBody(gait, swing);
    pose = pose.At({0.0f, 0.0f, height}).Hips(-gait.hipSwing * swing);
    pose = PlaceFoot(pose, gait, Side::Left, phase);
    pose = PlaceFoot(pose, gait, Side::Right, std::fmod(phase + 0.5f, 1.0f));
    return Moved(pose, {gait.direction * (gait.speed * time), 0.0f});
}

Clip MakeGait(const Gait& gait) {
    Clip clip(PoseOfGait(gait, 0.0f));
    for (int step = 1; step <= kGaitSteps; ++step) {
        const float time = gait.duration * static_cast<float>(step) / kGaitSteps;
        clip.Key(time, PoseOfGait(gait, time));
    }
    return clip;
}

} // namespace sample::people
