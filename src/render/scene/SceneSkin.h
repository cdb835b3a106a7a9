#pragma once

#include "base/Quat.h"
#include "render/scene/SceneMatrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class SceneFrame;

/// The bind pose of a skinned geometry. The bone indices and weights are part of the vertex data.
struct SceneSkin {
    int GetBoneCount() const { return static_cast<int>(inverseBoneMatrices.size()); }
    std::span<const SceneMatrix> GetInverseMatrices() const { return inverseBoneMatrices; }

    std::vector<SceneMatrix> inverseBoneMatrices; ///< Model space to bone space, in node order.
    int32_t usedBoneCount = 0;
    std::vector<uint8_t> usedBones; ///< Eight bytes for each used bone, when the model has them.
};

/// The pose of one node, relative to its parent.
struct SceneKeyframe {
    float time = 0.0f; ///< Seconds.
    CQuat rotation{0.0f, 0.0f, 0.0f, 1.0f};
    CVector translation{0.0f, 0.0f, 0.0f};
};

struct SceneKeyframes {
    static std::unique_ptr<SceneKeyframes> Create(size_t count, int32_t flags, float duration);

    int32_t flags = 0;
    float duration = 0.0f; ///< Seconds.
    std::vector<SceneKeyframe> frames;
};

/// One bone. Nodes are listed depth first, and their flags give the shape of the tree.
struct SceneSkinNode {
    static constexpr uint8_t kPop = 1;  ///< Has no children.
    static constexpr uint8_t kPush = 2; ///< Has a later sibling.

    uint8_t id = 0; ///< The bone id by which animations name it.
    uint8_t nodeFlags = 0;
    SceneFrame* frame = nullptr; ///< A frame that follows the node, if any.
};

/// The animated skeleton of one skinned instance. It belongs to its root frame.
class SceneSkinHierarchy {
public:
    static constexpr int32_t kNoMatrices = 0x2;       ///< Flag: the node matrices are not kept.
    static constexpr int32_t kAnimatedFlags = 0x3000; ///< The flags that the model code gives its skeletons.
    static constexpr size_t kMaxDepth = 31;           ///< Most branches that can be open at once.

    /// A hierarchy with every node at rest.
    static std::unique_ptr<SceneSkinHierarchy> Create(std::span<const SceneSkinNode> nodes, int32_t flags);
    /// Whether the nodes stay within kMaxDepth.
    static bool FitsStack(std::span<const SceneSkinNode> nodes);

    /// The same skeleton at rest, driving no frames.
    std::unique_ptr<SceneSkinHierarchy> CloneAtRest() const;

    int GetNodeCount() const { return static_cast<int>(nodes.size()); }
    /// The first node with this id; 0 when there is none.
    int GetNodeIndex(int id) const;
    /// World matrices in node order, as of the last UpdateMatrices.
    std::span<SceneMatrix> GetMatrices() { return matrices; }
    std::span<const SceneMatrix> GetMatrices() const { return matrices; }

    std::unique_ptr<SceneKeyframes> CreateRestKeyframes() const;
    /// Replaces the keyframe block; null frees it.
    void SetKeyframes(std::unique_ptr<SceneKeyframes> block) { keyframes = std::move(block); }

    /// Computes the node matrices, and the frames they drive, from the pose.
    void UpdateMatrices();

    int32_t flags = 0;
    std::vector<SceneSkinNode> nodes;
    std::vector<SceneKeyframe> pose;   ///< The current keyframe of each node; the animation writes it.
    std::vector<SceneMatrix> matrices; ///< Empty when created with kNoMatrices.
    std::unique_ptr<SceneKeyframes> keyframes;
    SceneFrame* rootFrame = nullptr; ///< The skeleton is placed by this frame's parent.
};
