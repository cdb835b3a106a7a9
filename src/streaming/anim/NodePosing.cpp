/*
 * Blends the states of the given associations into one rotation and translation for a node, and
 * writes them to the bone's pose or the frame's matrix. When the data has an output for root
 * motion, the root's travel is taken out of the translation and written there instead. Blending
 * also advances the states, so a node must not be posed twice in one update. Off screen only a
 * root with such an output is posed; the other states stand still until the first update on screen
 * brings them back to their clocks.
 */
#include "streaming/anim/NodePosing.h"

#include "render/scene/SceneFrame.h"
#include "render/scene/SceneQuat.h"
#include "streaming/anim/AnimNodeState.h"
#include "streaming/anim/ElementGroupAnimData.h"

#include <algorithm>
#include <array>

namespace {

// A skinned root that sinks from the first height to the second lets go of its rest height on the way.
constexpr float kStandingRootHeight = -0.4f;
constexpr float kLyingRootHeight = -0.8f;

enum class RootMode { None, Planar, Full };

struct BlendInput {
    std::span<CAnimAssoc* const> assocs;
    bool onlyMovementCycles = true; ///< Then partial associations take no weight from the others.
};

/// The states that drive one node.
struct NodeStates {
    std::array<CAnimNodeState*, kMaxBlendedAssocs> states;
    size_t count = 0;
    float baseWeight = 1.0f; ///< What the partial associations leave to the others.
};

struct NodeBlend {
    CQuat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    CVector translation; ///< Without the part that is taken out as root motion.
    CVector travel;      ///< The root motion of this update.
};

NodeStates GatherStates(const BlendInput& input, size_t nodeIndex) {
    NodeStates gathered;
    float partialSum = 0.0f;
    for (const CAnimAssoc* assoc : input.assocs) {
        CAnimNodeState* state = assoc->GetNodeState(static_cast<int>(nodeIndex));
        if (state != nullptr && state->track != nullptr) {
            // The array has no bounds check: the caller may pass at most `kMaxBlendedAssocs`
            // associations.
            gathered.states[gathered.count++] = state;
            if (assoc->IsPartial() && !input.onlyMovementCycles) {
                // Only partial associations with a track for this node count. One at 0.25 that
                // moves just the arms leaves the others 0.75 there and their full weight on the
                // legs.
                partialSum += assoc->blendAmount;
            }
        }
    }
    gathered.baseWeight = 1.0f - partialSum;
    return gathered;
}

/// The components of a translation that count as this association's root motion.
CVector GetRootPart(const CVector& translation, const CAnimAssoc& assoc, RootMode mode) {
    if (mode == RootMode::Full) {
        return translation;
    }
    // Without the X flag a translation of (0.1, 0.5, 0.2) gives (0, 0.5, 0); the sideways and
    // vertical parts then stay in the pose.
    return {assoc.flags.Test(AssocFlag::RootMotionX) ? translation.x : 0.0f, translation.y, 0.0f};
}

NodeBlend BlendStates(const NodeStates& gathered, RootMode mode, bool alignRotations) {
    NodeBlend blend;
    for (CAnimNodeState* state : std::span(gathered.states.data(), gathered.count)) {
        const CAnimAssoc& assoc = *state->assoc;
        const float weight = state->GetWeight(gathered.baseWeight);
        const bool movesOwner = mode != RootMode::None && assoc.flags.Test(AssocFlag::RootMotion);
        // Has to be read before `Advance`, since the travel is the difference between the two
        // positions.
        const CVector before = movesOwner ? state->GetTranslation(weight) : CVector();
        const bool wrapped = state->Advance();

        const CQuat rotation = state->GetRotation(weight);
        // A quaternion and its negative are the same rotation, but added together they would
        // cancel out. The sum starts at zero, so the first state is simply added.
        if (alignRotations && blend.rotation.Dot(rotation) < 0.0f) {
            blend.rotation.Subtract(rotation);
        } else {
            blend.rotation.Add(rotation);
        }

        const CVector translation = state->GetTranslation(weight);
        blend.translation += translation;
        if (movesOwner) {
            // Closes the gap when the animation starts again. From 1.9 to 0.1, with an end at 2.0,
            // the travel is 0.1 - 1.9 + 2.0 = 0.2 and not a jump back of 1.8.
            const CVector bridge = wrapped ? state->GetEndTranslation(weight) : CVector();
            // What counts as travel leaves the pose, or the root would move twice.
            blend.translation -= GetRootPart(translation, assoc, mode);
            blend.travel += GetRootPart(translation - before + bridge, assoc, mode);
        }
    }
    blend.rotation.Normalise();
    return blend;
}

float GetPlanarRootHeight(float animated, float rest) {
    if (animated < kLyingRootHeight) {
        return animated;
    }
    // Between the two heights the share of `rest` runs from 1 at -0.4 down to 0 at -0.8, so the
    // height does not jump at either. At -0.6 the share is 0.5, and a rest height of 1.0 gives
    // -0.1.
    return animated >= kStandingRootHeight ? rest + animated : animated + rest * (animated * 2.5f + 2.0f);
}

CVector GetNodeTranslation(const CAnimFrameNode& node, const CVector& animated, RootMode mode) {
    const CVector& rest = node.restTranslation;
    const bool skinned = node.pose != nullptr;
    switch (mode) {
    case RootMode::None:
        // A bone keeps its rest translation whatever the animation holds, while a frame is moved
        // by it.
        return skinned ? rest : rest + animated;
    case RootMode::Planar:
        return skinned ? CVector(rest.XY() + animated.XY(), GetPlanarRootHeight(animated.z, rest.z)) : animated;
    case RootMode::Full:
        break;
    }
    return rest + animated;
}

void WriteRotation(CAnimFrameNode& node, const CQuat& rotation) {
    if (node.pose != nullptr) {
        node.pose->rotation = rotation;
    } else {
        SceneQuat::ToMatrix(rotation, node.frame->localMatrix);
    }
}

void WriteRootMotion(CVector& output, const CVector& travel, RootMode mode) {
    if (mode == RootMode::Full) {
        output = {travel.x, travel.y, travel.z, 1.0f};
    } else {
        // The output's height is left as it was.
        output.x = travel.x;
        output.y = travel.y;
    }
}

void PoseNode(CElementGroupAnimData& data, const BlendInput& input, size_t index, RootMode mode) {
    CAnimFrameNode& node = data.nodes[index];
    const bool skinned = node.pose != nullptr;
    // Runs even if the node keeps both its rotation and its translation, because the states have
    // to advance with their clocks.
    const NodeBlend blend = BlendStates(GatherStates(input, index), mode, skinned && mode != RootMode::Full);

    if (!node.flags.Test(AnimNodeFlag::KeepRotation)) {
        WriteRotation(node, blend.rotation);
    }
    if (!node.flags.Test(AnimNodeFlag::KeepTranslation)) {
        CVector& translation = skinned ? node.pose->translation : node.frame->localMatrix.position;
        translation = GetNodeTranslation(node, blend.translation, mode);
        if (mode != RootMode::None) {
            WriteRootMotion(*data.rootMotion, blend.travel, mode);
        }
    }
}

RootMode GetRootMode(const CElementGroupAnimData& data, size_t index) {
    const CAnimFrameNode& node = data.nodes[index];
    // Any mode but `None` thus guarantees an output, which `PoseNode` dereferences without a
    // check.
    if (!node.flags.Test(AnimNodeFlag::Root) || data.rootMotion == nullptr) {
        return RootMode::None;
    }
    return node.flags.Test(AnimNodeFlag::FullRootMotion) ? RootMode::Full : RootMode::Planar;
}

/// Brings the states that stood still off screen to where their next step will put them on their clock.
void Resync(const CElementGroupAnimData& data, std::span<CAnimAssoc* const> assocs) {
    for (const CAnimAssoc* assoc : assocs) {
        // The pose that follows advances the states by one step, so that step is taken off first:
        // a clock at 1.30 with a step of 0.05 seeks 1.25.
        const float time = assoc->currentTime - (assoc->IsPlaying() ? assoc->timeStep : 0.0f);
        for (size_t i = 0; i < data.nodes.size(); ++i) {
            CAnimNodeState* state = assoc->GetNodeState(static_cast<int>(i));
            // A root with root motion was posed off screen too, so its states are already in time.
            if (state != nullptr && GetRootMode(data, i) == RootMode::None) {
                state->Seek(time);
            }
        }
    }
}

} // namespace

void PoseNodes(CElementGroupAnimData& data, std::span<CAnimAssoc* const> assocs, bool onScreen) {
    const auto isCycle = [](const CAnimAssoc* assoc) { return assoc->flags.Test(AssocFlag::MovementCycle); };
    const BlendInput input{assocs, std::all_of(assocs.begin(), assocs.end(), isCycle)};
    // There must be at least one node.
    CAnimFrameNode& root = data.nodes.front();

    if (!onScreen) {
        if (GetRootMode(data, 0) != RootMode::None) {
            // Even a root with full root motion is treated as planar here, so off screen it
            // reports no vertical travel.
            PoseNode(data, input, 0, RootMode::Planar);
        }
        root.flags.Set(AnimNodeFlag::NeedsResync);
        return;
    }
    if (root.flags.Test(AnimNodeFlag::NeedsResync)) {
        Resync(data, assocs);
        root.flags.Clear(AnimNodeFlag::NeedsResync);
    }
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        PoseNode(data, input, i, GetRootMode(data, i));
    }
}
