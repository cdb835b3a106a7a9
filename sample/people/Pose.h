#pragma once

#include "base/Quat.h"
#include "sample/people/Skeleton.h"

#include <array>

namespace sample::people {

/// How a person holds their body, in the words of a life class. Angles are degrees, and all zeros is the bind pose.
/// Each call gives a changed copy and replaces what was said about those joints before:
///
///     const Pose guard = Standing().Torso(10, -20).Arm(Side::Left, 50, 10, 110).Arm(Side::Right, 20, 15, 130);
///     const Pose jab = guard.Torso(12, 25).Reach(Side::Right, {0.05f, 0.6f, 0.45f});
///
/// Points are in the model's space, whose ground is at `kSoleHeight`. `Reach` and `Foot` work from the pose as it is,
/// so they come after whatever moves the trunk.
class Pose {
public:
    /// Moves the whole body. In an animation with root motion, y (and x, if sideways) moves the person for good.
    Pose At(const CVector& position) const;
    /// Turns the whole body about the hips: face down at a `pitch` of 90, on the back at -90. A positive `turn` is to
    /// the left and a positive `roll` to the right, here and below.
    Pose Body(float pitch, float turn = 0.0f, float roll = 0.0f) const;
    /// Turns the hips with the legs, while the spine stays as it is.
    Pose Hips(float turn, float roll = 0.0f) const;
    /// Shared between the two bones of the back.
    Pose Torso(float bend, float turn = 0.0f, float roll = 0.0f) const;
    /// Shared between neck and head.
    Pose Head(float nod, float turn = 0.0f, float roll = 0.0f) const;

    /// `forward` 90 points ahead and 180 up; `out` lifts it away from the body; `inward` then swings the whole arm
    /// about the vertical, across the chest.
    Pose Arm(Side side, float forward, float out = 0.0f, float elbow = 0.0f, float inward = 0.0f) const;
    /// A `grip` of 1 is a fist. `wrist` bends the hand the way the elbow does, and `twist` turns the palm backwards.
    Pose Hand(Side side, float grip, float wrist = 0.0f, float twist = 0.0f) const;
    /// `toesUp` is relative to the shin.
    Pose Leg(Side side, float forward, float knee = 0.0f, float out = 0.0f, float toesUp = 0.0f) const;

    /// Puts the wrist on a point, or as near as the arm reaches. An `elbowOut` of 0 keeps the elbow low, 1 lifts it.
    Pose Reach(Side side, const CVector& wrist, float elbowOut = 0.4f) const;
    /// The same for an ankle, which is at `kAnkleHeight` when standing. `toesUp` is relative to the ground.
    Pose Foot(Side side, const CVector& ankle, float toesUp = 0.0f) const;
    /// Lowers or lifts the body until its lowest part touches the ground.
    Pose Grounded() const;

    /// Any joint, by a turn about the model's axes as they are in the bind pose.
    Pose Turn(Joint joint, const CQuat& turn) const;
    /// Takes the back, the head and the arms from another pose.
    Pose WithUpperBodyOf(const Pose& other) const;
    Pose Mirrored() const;
    /// A `share` of the way to another pose.
    Pose Towards(const Pose& other, float share) const;

    CVector GetPosition(Joint joint) const;
    /// As a key frame holds it: relative to the parent bone.
    CQuat GetKeyRotation(Joint joint) const;

private:
    /// The turns of the joint and all above it.
    CQuat GetTotalTurn(int joint) const;
    Pose BendLimb(Joint upper, const CVector& target, const CVector& jointDirection, float bendSign) const;

    CVector offset;
    std::array<CQuat, kNumJoints> turns;
};

/// At ease, with the arms clear of the body.
Pose Standing();

} // namespace sample::people
