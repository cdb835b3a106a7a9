// The one skeleton of all people. The game binds its animations to one model and plays them on all, so every person
// must have exactly these bones; only the mesh may differ.
//
// The bind pose stands upright facing +y, with the arms hanging straight down and the origin between the hips.
#pragma once

#include "sample/writers/ModelWriter.h"

namespace sample::people {

constexpr float kSoleHeight = -1.04f;
constexpr float kAnkleHeight = -0.96f;

/// Indices into the skeleton, as `OnBone` and `BetweenBones` take them.
// clang-format off
enum Joint : int {
    kRoot, kPelvis, kSpine, kChest, kNeck, kHead,
    kLeftClavicle, kLeftUpperArm, kLeftForearm, kLeftHand, kLeftFingers,
    kRightClavicle, kRightUpperArm, kRightForearm, kRightHand, kRightFingers,
    kLeftThigh, kLeftCalf, kLeftFoot,
    kRightThigh, kRightCalf, kRightFoot,
    kNumJoints
};
// clang-format on

enum class Side { Left, Right };
constexpr Side kSides[] = {Side::Left, Side::Right};

/// The sign of x on that side.
constexpr float SignOf(Side side) {
    return side == Side::Left ? -1.0f : 1.0f;
}

/// The same joint on the other side; one on the centre line is its own.
constexpr Joint Opposite(Joint joint) {
    if (joint < kLeftClavicle) {
        return joint;
    }
    const int arm = kRightClavicle - kLeftClavicle;
    const int leg = kRightThigh - kLeftThigh;
    if (joint < kLeftThigh) {
        return static_cast<Joint>(joint < kRightClavicle ? joint + arm : joint - arm);
    }
    return static_cast<Joint>(joint < kRightThigh ? joint + leg : joint - leg);
}

/// Takes a joint of the left side: `On(side, kLeftHand)`.
constexpr Joint On(Side side, Joint leftJoint) {
    return side == Side::Left ? leftJoint : Opposite(leftJoint);
}

const Skeleton& GetSkeleton();
/// The bone in the bind pose, in model space.
const CMatrix& GetBindPlacement(Joint joint);
inline const CVector& GetBindPosition(Joint joint) {
    return GetBindPlacement(joint).position;
}

} // namespace sample::people
