/*
 * Poses a skeleton: each node's keyframe becomes a local matrix, which is multiplied by the
 * parent's world matrix and stored in node order. UpdateMatrices does this in one pass over the
 * depth-first list, with a small stack of parents in place of child links. It reads the pose as it
 * stands, so the pose must be written first. FitsStack follows the same flags and tells beforehand
 * whether that stack is deep enough.
 */
#include "render/scene/SceneSkin.h"

#include "render/scene/SceneFrame.h"
#include "render/scene/SceneQuat.h"

#include <array>

namespace {

/// The world matrix of the frame above a skeleton. A dirty tree is left dirty: only this one path is worked out.
SceneMatrix ComputeSkeletonBase(const SceneFrame* rootFrame) {
    if (rootFrame == nullptr || rootFrame->parent == nullptr) {
        return SceneMatrix::Identity();
    }
    const SceneFrame* parent = rootFrame->parent;
    if (!parent->HasDirtyHierarchy()) {
        return parent->worldMatrix;
    }
    // Climbs to the root through the local matrices, because the world matrices may be stale.
    SceneMatrix base = parent->localMatrix;
    for (const SceneFrame* above = parent->parent; above != nullptr; above = above->parent) {
        base.Transform(above->localMatrix, SceneCombine::PostMultiply);
    }
    return base;
}

SceneMatrix ToMatrix(const SceneKeyframe& keyframe) {
    SceneMatrix matrix = SceneMatrix::Identity();
    SceneQuat::ToMatrix(keyframe.rotation, matrix);
    // Applied after the rotation, so the translation runs along the parent's axes and not the
    // turned ones.
    matrix.Translate(keyframe.translation, SceneCombine::PostMultiply);
    return matrix;
}

} // namespace

std::unique_ptr<SceneKeyframes> SceneKeyframes::Create(size_t count, int32_t flags, float duration) {
    return std::make_unique<SceneKeyframes>(SceneKeyframes{flags, duration, std::vector<SceneKeyframe>(count)});
}

std::unique_ptr<SceneSkinHierarchy> SceneSkinHierarchy::Create(std::span<const SceneSkinNode> nodes, int32_t flags) {
    auto hierarchy = std::make_unique<SceneSkinHierarchy>();
    hierarchy->flags = flags;
    hierarchy->nodes.reserve(nodes.size());
    for (const SceneSkinNode& node : nodes) {
        // The frame stays null, so that a clone does not move the frames of the skeleton it was
        // copied from.
        hierarchy->nodes.push_back({node.id, node.nodeFlags});
    }
    hierarchy->pose.resize(nodes.size());
    if ((flags & kNoMatrices) == 0) {
        hierarchy->matrices.resize(nodes.size(), SceneMatrix::Identity());
    }
    return hierarchy;
}

bool SceneSkinHierarchy::FitsStack(std::span<const SceneSkinNode> nodes) {
    size_t depth = 0;
    for (const SceneSkinNode& node : nodes) {
        // A node with both flags, a leaf with a later sibling, neither pushes nor pops. The 31st
        // open branch still fits; the 32nd fails.
        const int shape = node.nodeFlags & (SceneSkinNode::kPush | SceneSkinNode::kPop);
        if (shape == SceneSkinNode::kPush && ++depth > kMaxDepth) {
            return false;
        }
        if (shape == SceneSkinNode::kPop && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::unique_ptr<SceneSkinHierarchy> SceneSkinHierarchy::CloneAtRest() const {
    return Create(nodes, flags);
}

int SceneSkinHierarchy::GetNodeIndex(int id) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::unique_ptr<SceneKeyframes> SceneSkinHierarchy::CreateRestKeyframes() const {
    return SceneKeyframes::Create(nodes.size(), 0, 0.0f);
}

void SceneSkinHierarchy::UpdateMatrices() {
    const SceneMatrix base = ComputeSkeletonBase(rootFrame);
    // Sized before the loop, since the parent pointers lead into this array and growing it later
    // would leave them dangling. A skeleton created with kNoMatrices gets its matrices here.
    matrices.resize(nodes.size(), SceneMatrix::Identity());

    std::array<const SceneMatrix*, kMaxDepth> stack{};
    size_t depth = 0;
    const SceneMatrix* parent = &base;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SceneMatrix local = ToMatrix(pose[i]);
        SceneMatrix::Multiply(matrices[i], local, *parent);
        if (SceneFrame* driven = nodes[i].frame) {
            driven->localMatrix = local;
            driven->worldMatrix = matrices[i];
            driven->worldDirty = false;
        }

        const bool hasSibling = (nodes[i].nodeFlags & SceneSkinNode::kPush) != 0;
        const bool isLeaf = (nodes[i].nodeFlags & SceneSkinNode::kPop) != 0;
        // Take the flags 0, kPush, kPop, kPop. Node 1 saves node 0 and becomes the parent of node
        // 2; node 2 ends that branch and restores node 0, which then places node 3. A leaf with a
        // later sibling leaves the parent as it is.
        if (!isLeaf) {
            if (hasSibling && depth < stack.size()) {
                stack[depth++] = parent;
            }
            parent = &matrices[i];
        } else if (!hasSibling && depth > 0) {
            parent = stack[--depth];
        }
    }
}
