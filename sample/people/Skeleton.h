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

const Skeleton& GetSkeleton();
/// The bone in the bind pose, in model space.
const CMatrix& GetBindPlacement(int joint);
inline const CVector& GetBindPosition(int joint) {
    return GetBindPlacement(joint).position;
}

} // namespace sample::people
