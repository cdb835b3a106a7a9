/*
 * Builds the shared skeleton from a table of bones given in model space. BuildSkeleton converts
 * each bone into a placement relative to its parent, and GetBindPlacement serves the model-space
 * placements derived from the result. Both are made once, on first use, and then handed out by
 * reference.
 */
#include "sample/people/Skeleton.h"

#include "base/Convert.h"
#include "peds/PedBones.h"
#include "streaming/anim/ElementGroupAnimData.h"

#include <array>

namespace sample::people {
namespace {

/// A bone's x and y axes in model space.
struct Axes {
    // Must be of unit length and at right angles to y, since PlacementOf derives z from the pair
    // and BuildSkeleton inverts the matrix as orthonormal.
    CVector x;
    CVector y;
};

// The game turns head and chest about x to look aside and about z to look down. It aims the right arm by replacing its
// rotation, which points it forwards only when the clavicle's y points backwards and its z down.
constexpr Axes kUpright{{1, 0, 0}, {0, 1, 0}};
// Here z = x × y comes out as (-1, 0, 0), to the figure's left.
constexpr Axes kAlongSpine{{0, 0, 1}, {0, 1, 0}};
constexpr Axes kToLeft{{-1, 0, 0}, {0, -1, 0}};
// Gives z = (0, 0, -1), the downward z that aiming the right arm calls for; kToLeft gives an
// upward one.
constexpr Axes kToRight{{1, 0, 0}, {0, -1, 0}};
constexpr Axes kAlongArm{{0, 0, -1}, {0, -1, 0}};
constexpr Axes kAlongLeg{{0, 0, -1}, {0, 1, 0}};

struct BoneRow {
    PedBoneId id;
    int parent;
    // In model space, not relative to the parent.
    CVector position;
    Axes axes;
};

// Row order must match Joint, because parents and callers index by it. A parent must also precede
// its children: SolveRotations reads the parent's result while going through the joints in order.
constexpr BoneRow kBones[kNumJoints] = {
    {PedBoneId::Root, kNoParent, {0.0f, 0.0f, 0.0f}, kUpright},
    {PedBoneId::Pelvis, kRoot, {0.0f, 0.0f, 0.0f}, kAlongSpine},
    {PedBoneId::Spine, kPelvis, {0.0f, 0.0f, 0.10f}, kAlongSpine},
    {PedBoneId::UpperSpine, kSpine, {0.0f, 0.0f, 0.27f}, kAlongSpine},
    {PedBoneId::Neck, kChest, {0.0f, 0.0f, 0.50f}, kAlongSpine},
    {PedBoneId::Head, kNeck, {0.0f, 0.0f, 0.59f}, kAlongSpine},
    {PedBoneId::LeftClavicle, kChest, {-0.04f, 0.0f, 0.45f}, kToLeft},
    {PedBoneId::LeftUpperArm, kLeftClavicle, {-0.22f, 0.0f, 0.45f}, kAlongArm},
    {PedBoneId::LeftForearm, kLeftUpperArm, {-0.22f, 0.0f, 0.16f}, kAlongArm},
    {PedBoneId::LeftHand, kLeftForearm, {-0.22f, 0.0f, -0.11f}, kAlongArm},
    {PedBoneId::LeftFingers, kLeftHand, {-0.22f, 0.0f, -0.20f}, kAlongArm},
    {PedBoneId::RightClavicle, kChest, {0.04f, 0.0f, 0.45f}, kToRight},
    {PedBoneId::RightUpperArm, kRightClavicle, {0.22f, 0.0f, 0.45f}, kAlongArm},
    {PedBoneId::RightForearm, kRightUpperArm, {0.22f, 0.0f, 0.16f}, kAlongArm},
    {PedBoneId::RightHand, kRightForearm, {0.22f, 0.0f, -0.11f}, kAlongArm},
    {PedBoneId::RightFingers, kRightHand, {0.22f, 0.0f, -0.20f}, kAlongArm},
    {PedBoneId::LeftThigh, kPelvis, {-0.095f, 0.0f, -0.06f}, kAlongLeg},
    {PedBoneId::LeftCalf, kLeftThigh, {-0.095f, 0.0f, -0.52f}, kAlongLeg},
    {PedBoneId::LeftFoot, kLeftCalf, {-0.095f, 0.0f, kAnkleHeight}, kAlongLeg},
    {PedBoneId::RightThigh, kPelvis, {0.095f, 0.0f, -0.06f}, kAlongLeg},
    {PedBoneId::RightCalf, kRightThigh, {0.095f, 0.0f, -0.52f}, kAlongLeg},
    {PedBoneId::RightFoot, kRightCalf, {0.095f, 0.0f, kAnkleHeight}, kAlongLeg},
};

CMatrix PlacementOf(const BoneRow& bone) {
    const CVector z = CrossProduct(bone.axes.x, bone.axes.y);
    return {bone.axes.x, bone.axes.y, {z.x, z.y, z.z}, bone.position};
}

Skeleton BuildSkeleton() {
    Skeleton skeleton;
    for (const BoneRow& bone : kBones) {
        // The root has no parent, so an identity matrix leaves its placement as it is.
        const CMatrix parent = bone.parent == kNoParent ? CMatrix() : PlacementOf(kBones[bone.parent]);
        const int id = ToUnderlying(bone.id);
        // Example: the left forearm lies 0.45 - 0.16 = 0.29 below the upper arm, whose x points
        // down, so its local position is (0.29, 0, 0).
        skeleton.push_back({GetBoneName(id), id, bone.parent, parent.InverseOrthonormal() * PlacementOf(bone)});
    }
    return skeleton;
}

} // namespace

const Skeleton& GetSkeleton() {
    static const Skeleton skeleton = BuildSkeleton();
    return skeleton;
}

const CMatrix& GetBindPlacement(int joint) {
    static const std::vector<CMatrix> bindPose = GetBindPose(GetSkeleton());
    // A joint outside the skeleton, negative ones included, makes at() throw.
    return bindPose.at(static_cast<size_t>(joint));
}

} // namespace sample::people
