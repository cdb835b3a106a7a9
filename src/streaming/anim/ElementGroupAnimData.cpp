/*
 * Builds the nodes that animations move on an element group, keeps the group's list of
 * associations, and answers searches over both. `Create` collects the nodes first and attaches new
 * data only when there are some; `Destroy` takes the associations away before it lets go of the
 * group. Searches that start from a group pass through `HasAnimData`, so data without nodes looks
 * the same to them as no data. The nodes hold plain pointers into the skin hierarchy or to frames,
 * and can be used only as long as those exist.
 */
#include "streaming/anim/ElementGroupAnimData.h"

#include "base/Log.h"
#include "base/StringUtil.h"
#include "peds/PedBones.h"
#include "render/scene/IntrusiveList.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/anim/DeferredFree.h"

#include <algorithm>
#include <array>

namespace {

struct BoneName {
    PedBoneId id;
    const char* name;
};

// A bone whose id is not listed here has no name, so `FindNodeByName` cannot find it, while
// `FindNodeById` still can.
constexpr BoneName kBoneNames[] = {
    {PedBoneId::Root, "Root"},
    {PedBoneId::Pelvis, "Pelvis"},
    {PedBoneId::Spine, "Spine"},
    {PedBoneId::UpperSpine, "Spine1"},
    {PedBoneId::Neck, "Neck"},
    {PedBoneId::Head, "Head"},
    {PedBoneId::RightClavicle, "Bip01 R Clavicle"},
    {PedBoneId::RightUpperArm, "R UpperArm"},
    {PedBoneId::RightForearm, "R Forearm"},
    {PedBoneId::RightHand, "R Hand"},
    {PedBoneId::RightFingers, "R Fingers"},
    {PedBoneId::LeftClavicle, "Bip01 L Clavicle"},
    {PedBoneId::LeftUpperArm, "L UpperArm"},
    {PedBoneId::LeftForearm, "L Forearm"},
    {PedBoneId::LeftHand, "L Hand"},
    {PedBoneId::LeftFingers, "L Fingers"},
    {PedBoneId::LeftThigh, "L Thigh"},
    {PedBoneId::LeftCalf, "L Calf"},
    {PedBoneId::LeftFoot, "L Foot"},
    {PedBoneId::RightThigh, "R Thigh"},
    {PedBoneId::RightCalf, "R Calf"},
    {PedBoneId::RightFoot, "R Foot"},
};

// The group must have a skin, since the chain of pointers to it is followed unchecked. An empty
// result makes `Create` fail.
std::vector<CAnimFrameNode> MakeBoneNodes(const SceneElementGroup& group) {
    const int numBones = group.GetFirstElement()->GetGeometry()->GetSkin()->GetBoneCount();
    SceneSkinHierarchy* hierarchy = group.GetSkinHierarchy();
    if (numBones > CElementGroupAnimData::kMaxBones || hierarchy == nullptr || hierarchy->GetNodeCount() < numBones) {
        LogError("A skin of %d bones cannot be animated: it may have %d, and needs a node for each", numBones,
                 CElementGroupAnimData::kMaxBones);
        return {};
    }
    std::array<CVector, CElementGroupAnimData::kMaxBones> offsets;
    group.GetBoneOffsets(offsets);

    std::vector<CAnimFrameNode> nodes(static_cast<size_t>(numBones));
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Node, pose and hierarchy node share one index. `FillPedNodeTable` relies on this when it
        // uses a hierarchy index on the nodes.
        nodes[i].restTranslation = offsets[i];
        nodes[i].pose = &hierarchy->pose[i];
        nodes[i].boneId = hierarchy->nodes[i].id;
    }
    return nodes;
}

// Adds the frames below `parent` depth first, each ahead of its own children; `parent` itself gets
// no node. `node` must not be used after the recursive call, which can grow the vector and move
// its elements.
void AddFrameNodes(SceneFrame* parent, std::vector<CAnimFrameNode>& nodes) {
    parent->ForAllChildren([&nodes](SceneFrame* frame) {
        CAnimFrameNode& node = nodes.emplace_back();
        node.restTranslation = frame->localMatrix.position;
        node.frame = frame;
        AddFrameNodes(frame, nodes);
    });
}

std::span<CAnimFrameNode> NodesOf(const SceneElementGroup* group) {
    return HasAnimData(group) ? std::span(group->animation->nodes) : std::span<CAnimFrameNode>();
}

template <typename Test>
CAnimFrameNode* FindLastNode(const SceneElementGroup* group, const Test& test) {
    const std::span<CAnimFrameNode> nodes = NodesOf(group);
    const auto found = std::find_if(nodes.rbegin(), nodes.rend(), test);
    // The pointer leads into the group's own vector, so it is lost when the nodes are allocated
    // anew or the data is freed.
    return found != nodes.rend() ? &*found : nullptr;
}

CAnimAssoc* FindFrom(CAnimAssoc* assoc, AssocFlags mask) {
    while (assoc != nullptr && !assoc->flags.TestAny(mask)) {
        assoc = assoc->GetNext();
    }
    return assoc;
}

bool IsSelected(const CAnimAssoc& assoc, AssocFlags mask) {
    return mask.None() || assoc.flags.TestAny(mask);
}

} // namespace

const char* GetBoneName(int boneId) {
    for (const BoneName& bone : kBoneNames) {
        if (static_cast<int>(bone.id) == boneId) {
            return bone.name;
        }
    }
    return nullptr;
}

CElementGroupAnimData* CElementGroupAnimData::Create(SceneElementGroup* group) {
    if (group == nullptr) {
        return nullptr;
    }
    // Earlier data goes even if the group turns out to have nothing to move, so a failed call
    // leaves it with none.
    Destroy(group->animation);
    std::vector<CAnimFrameNode> nodes;
    if (group->HasSkin()) {
        nodes = MakeBoneNodes(*group);
    } else if (group->GetFrame() != nullptr) {
        AddFrameNodes(group->GetFrame(), nodes);
    }
    if (nodes.empty()) {
        return nullptr;
    }
    CElementGroupAnimData* data = Attach(group);
    data->AllocNodes(static_cast<int>(nodes.size()));
    std::copy(nodes.begin(), nodes.end(), data->nodes.begin());
    data->nodes.front().flags.Set(AnimNodeFlag::Root);
    return data;
}

CElementGroupAnimData* CElementGroupAnimData::Attach(SceneElementGroup* group) {
    Destroy(group->animation);
    group->animation = new CElementGroupAnimData;
    group->animation->group = group;
    return group->animation;
}

void CElementGroupAnimData::Destroy(CElementGroupAnimData* data) {
    if (data == nullptr) {
        return;
    }
    // Ends only because deleting an association takes it off this list and moves `firstAssoc` on.
    while (data->firstAssoc != nullptr) {
        CAnimAssoc::Delete(data->firstAssoc);
    }
    data->group->animation = nullptr;
    // Inside a deferred scope the data outlives this call, and the null group tells the running
    // update that it was destroyed. It has to be set before `Free`, which may delete the data at
    // once.
    data->group = nullptr;
    CDeferredAnimFree::Free(data);
}

// Since it goes in at the head, a walk of the list that is already under way does not meet the new
// association.
void CElementGroupAnimData::AddAssoc(CAnimAssoc* assoc) {
    assoc->next = firstAssoc;
    assoc->list = this;
    firstAssoc = assoc;
}

void CElementGroupAnimData::RemoveAssoc(CAnimAssoc* assoc) {
    CAnimAssoc* following = assoc->next;
    UnlinkFromList(firstAssoc, assoc, &CAnimAssoc::next);
    // The link is put back after the unlinking, so that a walk standing on the removed association
    // can still go on to the next one.
    assoc->next = following;
    assoc->list = nullptr;
}

bool HasAnimData(const SceneElementGroup* group) {
    return group != nullptr && group->animation != nullptr && !group->animation->nodes.empty();
}

CAnimFrameNode* FindNodeByName(const SceneElementGroup* group, std::string_view name) {
    return FindLastNode(group, [name](const CAnimFrameNode& node) {
        // Frames go by their own names, bones by the table's; a node without a name never matches.
        const char* nodeName = node.frame != nullptr ? GetFrameName(node.frame) : GetBoneName(node.boneId);
        return nodeName != nullptr && EqualsIgnoreCase(nodeName, name);
    });
}

CAnimFrameNode* FindNodeById(const SceneElementGroup* group, int boneId) {
    return FindLastNode(group, [boneId](const CAnimFrameNode& node) { return node.boneId == boneId; });
}

void FillPedNodeTable(const SceneElementGroup* group, std::span<CAnimFrameNode*> table) {
    const std::span<CAnimFrameNode> nodes = NodesOf(group);
    const size_t numSlots = std::min<size_t>(table.size(), kPedBoneTableSize);
    if (!nodes.empty() && group->HasSkin()) {
        // Slot 0 is left as the caller had it.
        for (size_t slot = 1; slot < numSlots; ++slot) {
            const int boneId = GetPedNodeBoneId(static_cast<int>(slot));
            const auto index = static_cast<size_t>(group->GetSkinHierarchy()->GetNodeIndex(boneId));
            // A negative index turns into a huge one in the cast, so it fails the same test as an
            // index past the last bone, and both give node 0.
            table[slot] = &nodes[index < nodes.size() ? index : 0];
        }
        return;
    }
    // Here the frame's part id is the slot. When two frames share an id the later one wins, and
    // slots that no frame claims keep what the caller put there.
    for (CAnimFrameNode& node : nodes) {
        const auto slot = static_cast<size_t>(node.frame->partId);
        if (slot < numSlots) {
            table[slot] = &node;
        }
    }
}

CAnimAssoc* GetFirstAssoc(const SceneElementGroup* group) {
    return HasAnimData(group) ? group->animation->firstAssoc : nullptr;
}

CAnimAssoc* FindAssocById(const SceneElementGroup* group, AnimId animId) {
    CAnimAssoc* assoc = GetFirstAssoc(group);
    while (assoc != nullptr && assoc->animId != animId) {
        assoc = assoc->GetNext();
    }
    return assoc;
}

CAnimAssoc* FindAssocByFlags(const SceneElementGroup* group, AssocFlags mask) {
    return FindFrom(GetFirstAssoc(group), mask);
}

CAnimAssoc* FindNextAssocByFlags(const CAnimAssoc* after, AssocFlags mask) {
    return after != nullptr ? FindFrom(after->GetNext(), mask) : nullptr;
}

bool ElementGroupHasAnim(const SceneElementGroup* group, AnimId animId) {
    return FindAssocById(group, animId) != nullptr;
}

void SetAssocsBlendDelta(SceneElementGroup* group, AssocFlags mask, float delta) {
    for (CAnimAssoc* assoc = GetFirstAssoc(group); assoc != nullptr; assoc = assoc->GetNext()) {
        if (IsSelected(*assoc, mask)) {
            assoc->blendDelta = delta;
        }
    }
}

void RemoveAssocsByFlags(SceneElementGroup* group, AssocFlags mask) {
    for (CAnimAssoc* assoc = GetFirstAssoc(group); assoc != nullptr;) {
        // Read before the deletion, which may free the association at once when no deferred scope
        // is open.
        CAnimAssoc* following = assoc->GetNext();
        if (IsSelected(*assoc, mask)) {
            CAnimAssoc::Delete(assoc);
        }
        assoc = following;
    }
}

void RemoveAllAssocs(SceneElementGroup* group) {
    RemoveAssocsByFlags(group, {});
}
