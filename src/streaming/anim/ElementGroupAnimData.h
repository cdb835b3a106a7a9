#pragma once

#include "base/FlagSet.h"
#include "base/Vector.h"
#include "streaming/anim/AnimAssoc.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class SceneElementGroup;
class SceneFrame;
struct SceneKeyframe;

enum class AnimNodeFlag : uint8_t {
    KeepRotation = 1,    ///< 0x2: the animation does not write the rotation; for a head, it was turned this frame.
    KeepTranslation = 2, ///< 0x4: nor the translation, and a root gives no root motion.
    Root = 3,            ///< 0x8: node 0.
    FullRootMotion = 4,  ///< 0x10: root motion in three dimensions, not just on the ground plane.
    NeedsResync = 5,     ///< 0x20: on node 0; the other nodes were left behind while off screen.
};

/// One bone or frame that animations can move. Exactly one of `pose` and `frame` is set.
struct CAnimFrameNode {
    FlagSet<AnimNodeFlag, 8> flags;
    CVector restTranslation;       ///< Relative to the parent.
    SceneKeyframe* pose = nullptr; ///< A bone's rotation and translation in the skin hierarchy.
    SceneFrame* frame = nullptr;   ///< The frame whose local matrix is written.
    int32_t boneId = -1;           ///< -1 for a frame.
};

/// The animations that play on one element group, and the nodes they move.
class CElementGroupAnimData {
public:
    static constexpr int kMaxBones = 48;

    /// Gives the group one node for each bone of its skin, or for each frame below its root, in place of any earlier
    /// data. Null, and no data, for a group with too many bones or nothing to move.
    static CElementGroupAnimData* Create(SceneElementGroup* group);
    /// Gives the group data without nodes.
    static CElementGroupAnimData* Attach(SceneElementGroup* group);
    /// Takes the record from its group and frees it with any associations left. Null is allowed.
    static void Destroy(CElementGroupAnimData* data);

    void AllocNodes(int count) { nodes.assign(static_cast<size_t>(count), {}); }

    template <typename Visitor>
    void ForAllNodes(Visitor&& visit) {
        for (CAnimFrameNode& node : nodes) {
            visit(node);
        }
    }

    /// Takes over an association that is on no list, and makes it the first.
    void AddAssoc(CAnimAssoc* assoc);
    void RemoveAssoc(CAnimAssoc* assoc);

    SceneElementGroup* group = nullptr; ///< Null once destroyed.
    CAnimAssoc* firstAssoc = nullptr;   ///< The newest.
    CVector* rootMotion = nullptr;      ///< Receives the root's travel of each update; null leaves it in the pose.
    std::vector<CAnimFrameNode> nodes;
};

/// The name by which animations address a bone; null for an id without one.
const char* GetBoneName(int boneId);

// All of these accept a null group, and a group without animation data: it has no nodes and plays nothing.

bool HasAnimData(const SceneElementGroup* group);

// Of several matches the last is returned.
CAnimFrameNode* FindNodeByName(const SceneElementGroup* group, std::string_view name);
CAnimFrameNode* FindNodeById(const SceneElementGroup* group, int boneId);
/// Fills a table that is indexed by `PedBodyPart`. A bone that the skin lacks gets the root.
void FillPedNodeTable(const SceneElementGroup* group, std::span<CAnimFrameNode*> table);

// These search from the newest association to the oldest.
CAnimAssoc* GetFirstAssoc(const SceneElementGroup* group);
CAnimAssoc* FindAssocById(const SceneElementGroup* group, AnimId animId);
/// The first with any flag of the mask.
CAnimAssoc* FindAssocByFlags(const SceneElementGroup* group, AssocFlags mask);
CAnimAssoc* FindNextAssocByFlags(const CAnimAssoc* after, AssocFlags mask);
bool ElementGroupHasAnim(const SceneElementGroup* group, AnimId animId);

// These act on the associations with any flag of the mask, or on all for an empty mask. No callback is called.
void SetAssocsBlendDelta(SceneElementGroup* group, AssocFlags mask, float delta);
void RemoveAssocsByFlags(SceneElementGroup* group, AssocFlags mask);
void RemoveAllAssocs(SceneElementGroup* group);
