/*
 * Places a cutscene object in one of two ways on each update: on a part of another entity if it
 * follows one, otherwise by adding its animation's root motion to a start position. When the
 * followed part is gone, the object switches to the second way from where it stands.
 */
#include "world/objects/CutsceneObject.h"

#include "base/FrameTimer.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "streaming/anim/ElementGroupAnimData.h"

#include <algorithm>

namespace {

/// A shorter time step counts as this when root motion is turned into a speed.
constexpr float kShortestStep = 0.5f;

} // namespace

CCutsceneObject::CCutsceneObject() {
    ownerKind = ObjectOwnerKind::Cutscene;
    status = EntityStatus::Simple;
    flags.Clear({EntityFlag::Collidable, EntityFlag::AtRest});
    flags.Set(EntityFlag::KeepInstance);
}

void CCutsceneObject::SetModelIndex(int index) {
    CEntity::SetModelIndex(index);
    if (CElementGroupAnimData* data = CElementGroupAnimData::Create(GetElementGroup())) {
        // The animation data keeps a pointer into this object and delivers root motion through
        // `moveSpeed`. The base call must come first, since it supplies the element group.
        data->rootMotion = &moveSpeed;
        data->nodes.front().flags.Set(AnimNodeFlag::FullRootMotion);
    }
}

void CCutsceneObject::Follow(CEntity* entity, FollowKind kind, size_t node) {
    parent = entity;
    // Without an entity, or with the object itself as the entity, nothing is followed, whatever
    // kind was asked for.
    followKind = entity != nullptr && entity != this ? kind : FollowKind::None;
    followedNode = node;
}

const SceneMatrix* CCutsceneObject::FindFollowedMatrix() const {
    const SceneElementGroup* group = parent != nullptr ? parent->GetElementGroup() : nullptr;
    if (group == nullptr) {
        return nullptr;
    }
    if (followKind == FollowKind::RootFrame) {
        return &group->GetFrame()->GetWorldMatrix();
    }
    if (followKind == FollowKind::Bone) {
        // Brings the parent's bones up to date before one of their matrices is handed out.
        parent->UpdateBoneMatrices();
        const SceneSkinHierarchy* skeleton = SceneFrame::FindHierarchy(group);
        const bool hasBone = skeleton != nullptr && followedNode < skeleton->GetMatrices().size();
        return hasBone ? &skeleton->GetMatrices()[followedNode] : nullptr;
    }
    const bool hasNode = HasAnimData(group) && followedNode < group->animation->nodes.size();
    SceneFrame* frame = hasNode ? group->animation->nodes[followedNode].frame : nullptr;
    return frame != nullptr ? &frame->GetWorldMatrix() : nullptr;
}

bool CCutsceneObject::MoveToFollowedPart() {
    if (!IsFollowing()) {
        return false;
    }
    const SceneMatrix* followed = FindFollowedMatrix();
    if (followed == nullptr) {
        Follow(nullptr, FollowKind::None);
        // Makes start plus offset equal the present position, so there is no jump: at 10 with an
        // offset of 3, the start becomes 7.
        startPosition = GetPosition() - animOffset;
        return false;
    }
    matrix = followed->ToMatrix();
    UpdateRenderFrame();
    return true;
}

void CCutsceneObject::MoveByAnimation() {
    // `moveSpeed` arrives as a displacement and becomes a speed here. At a time step of 2, a
    // motion of 0.1 becomes 0.05, and the next line adds 0.1 again.
    moveSpeed *= 1.0f / std::max(CFrameTimer::timeStep, kShortestStep);
    animOffset += moveSpeed * CFrameTimer::timeStep;
    SetPosition(startPosition + animOffset);
}

void CCutsceneObject::UpdateControl() {
    // A bone is followed in the second pass, when its owner has moved.
    if (followKind == FollowKind::Bone && !flags.Test(EntityFlag::ControlPostponed)) {
        flags.Set(EntityFlag::ControlPostponed);
        return;
    }
    CPhysical::UpdateControl();
    if (!MoveToFollowedPart()) {
        MoveByAnimation();
    }
}

void CCutsceneObject::BeforeDraw() {
    // Repeated before drawing because the parent may have moved since the update. The object's own
    // bones come after it, so that they use the new matrix.
    MoveToFollowedPart();
    UpdateBoneMatrices();
}
