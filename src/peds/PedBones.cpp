// Reading and turning the bones of a pedestrian's skeleton.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneQuat.h"
#include "render/scene/SceneSkin.h"
#include "streaming/anim/ElementGroupAnimData.h"

// Returns a pointer into the skeleton's own array, so the caller must not free it. It is null
// without a skeleton, without matrices or for a part that has no bone.
SceneMatrix* CPed::GetBoneMatrix(PedBodyPart part) const {
    const SceneElementGroup* group = GetElementGroup();
    SceneSkinHierarchy* skeleton = group != nullptr ? group->GetSkinHierarchy() : nullptr;
    const int32_t boneId = GetPedNodeBoneId(static_cast<int>(part));
    if (skeleton == nullptr || skeleton->matrices.empty() || boneId < 0) {
        return nullptr;
    }
    // The lookup answers the root for a node that the skeleton lacks.
    const auto index = static_cast<size_t>(skeleton->GetNodeIndex(boneId));
    // Comparing the ids tells a real match from the root given as a fallback. A negative index
    // turns into a huge one in the cast and fails the range check.
    if (index >= skeleton->nodes.size() || index >= skeleton->matrices.size() || skeleton->nodes[index].id != boneId) {
        return nullptr;
    }
    return &skeleton->matrices[index];
}

CVector CPed::GetBonePosition(PedBodyPart part) const {
    const SceneMatrix* bone = GetBoneMatrix(part);
    return bone != nullptr ? bone->position : GetPosition();
}

bool CPed::GetBodyPartPosition(CVector& position, PedBodyPart part) const {
    // The result says only whether the part names a bone. If this skeleton lacks it, the answer is
    // still true and the position is the ped's own.
    const bool exists = GetPedNodeBoneId(static_cast<int>(part)) >= 0;
    position = exists ? GetBonePosition(part) : CVector(0.0f, 0.0f, 0.0f, 1.0f);
    return exists;
}

bool CPed::IsHeadAbove(float height) const {
    return GetBonePosition(PedBodyPart::Head).z > GetPosition().z + height;
}

void CPed::GetTargetExtents(CVector& top, CVector& bottom, bool widen) const {
    top = GetBonePosition(PedBodyPart::Head);
    bottom = (GetBonePosition(PedBodyPart::LeftFoot) + GetBonePosition(PedBodyPart::RightFoot)) * 0.5f;
    if (widen) {
        // The margin follows the camera's axes. Added at the head and subtracted at the feet, it
        // moves the two points apart into opposite corners as the camera sees them.
        const CVector margin = gCamera.m_matrix.RotateVector({0.5f, 0.0f, 0.2f});
        top += margin;
        bottom -= margin;
    }
}

void CPed::TurnBone(PedBodyPart part, const CVector& axis, float angle, SceneCombine combine) {
    if (static_cast<int>(part) >= kPedBoneTableSize) {
        return;
    }
    // Off screen the animation does not renew the pose, so that turns would pile up.
    CAnimFrameNode* bone = Bone(part);
    if (bone != nullptr && bone->pose != nullptr && !flags.Test(EntityFlag::OffScreen)) {
        // Callers pass radians, while the rotation takes degrees.
        SceneQuat::Rotate(bone->pose->rotation, axis, RadToDeg(angle), combine);
        pedFlags.Set(PedFlag::BonesTurned);
    }
}
