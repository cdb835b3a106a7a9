/*
 * Ties the tracks of one animation to the nodes of an element group and keeps the clock that poses
 * them. A template is bound once through Init; playing copies duplicate its node states, so they
 * need no new search for nodes. Setting the time moves each node state along, as long as the
 * animation still has the revision that was bound.
 */
#include "streaming/anim/AnimAssoc.h"

#include "base/RelocBlobWriter.h"
#include "render/scene/SceneElementGroup.h"
#include "streaming/anim/AnimNodeState.h"
#include "streaming/anim/Animation.h"
#include "streaming/anim/DeferredFree.h"
#include "streaming/anim/ElementGroupAnimData.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

// The copied states still point to the template, so each is given its new owner. Clock, weight and
// callback start from their defaults.
CAnimAssoc::CAnimAssoc(const CAnimAssoc& source)
    : flags(source.flags), animId(source.animId), groupId(source.groupId), animation(source.animation),
      boundRevision(source.boundRevision) {
    AllocNodeStates(source.numNodes);
    for (int i = 0; i < numNodes; ++i) {
        nodeStates[i] = source.nodeStates[i];
        nodeStates[i].assoc = this;
    }
}

CAnimAssoc::~CAnimAssoc() {
    Unlink();
}

void CAnimAssoc::Delete(CAnimAssoc* assoc) {
    if (assoc != nullptr) {
        assoc->Unlink();
        CDeferredAnimFree::Free(assoc);
    }
}

void CAnimAssoc::AllocNodeStates(int count) {
    delete[] nodeStates;
    numNodes = count;
    nodeStates = count > 0 ? new CAnimNodeState[static_cast<size_t>(count)] : nullptr;
    for (int i = 0; i < count; ++i) {
        nodeStates[i].assoc = this;
    }
}

// A track without keys or without a matching node is passed over, and that node keeps a state
// without a track. If two tracks name the same node, the later one wins. The states point into the
// animation's own tracks, which is why its revision is noted.
void CAnimAssoc::Init(SceneElementGroup* group, const CAnimation* boundAnimation) {
    const std::vector<CAnimFrameNode>& nodes = group->animation->nodes;
    AllocNodeStates(static_cast<int>(nodes.size()));
    animation = boundAnimation;
    boundRevision = animation->revision;
    for (const CAnimTrack& track : animation->Tracks()) {
        const CAnimFrameNode* node = track.flags.Test(AnimTrackFlag::BoundById)
                                         ? FindNodeById(group, static_cast<uint8_t>(track.boneId))
                                         : FindNodeByName(group, track.name);
        if (node != nullptr && track.numKeys > 0) {
            nodeStates[node - nodes.data()].track = &track;
        }
    }
}

// With the node count at 0, later calls such as SetCurrentTime find no states to touch.
void CAnimAssoc::Unlink() {
    AllocNodeStates(0);
    if (list != nullptr) {
        list->RemoveAssoc(this);
    }
}

// A changed revision means that the track pointers taken in Init may no longer be followed.
bool CAnimAssoc::HasTracks() const {
    return animation != nullptr && animation->numTracks > 0 && animation->revision == boundRevision;
}

float CAnimAssoc::GetDuration() const {
    return animation != nullptr ? animation->duration : 0.0f;
}

CAnimNodeState* CAnimAssoc::GetNodeState(int index) const {
    return index >= 0 && index < numNodes ? &nodeStates[index] : nullptr;
}

// With a duration of 2, a time of 5 becomes 1 when looping and 2 otherwise; exactly 2 wraps to 0.
// No duration, or a time that is not finite, gives 0.
void CAnimAssoc::SetCurrentTime(float time) {
    const float duration = GetDuration();
    if (duration <= 0.0f || !std::isfinite(time)) {
        time = 0.0f;
    } else if (time >= duration) {
        time = IsLooping() ? std::fmod(time, duration) : duration;
    }
    currentTime = time;
    if (HasTracks()) {
        for (int i = 0; i < numNodes; ++i) {
            nodeStates[i].Seek(time);
        }
    }
}

// If the other is at 0.5 of 2 seconds and this one lasts 4, it goes to 1.
void CAnimAssoc::SyncTime(const CAnimAssoc* other) {
    const float otherDuration = other->GetDuration();
    SetCurrentTime(otherDuration > 0.0f ? GetDuration() * (other->currentTime / otherDuration) : 0.0f);
}

void CAnimAssoc::Start(float time) {
    flags.Set(AssocFlag::Playing);
    SetCurrentTime(time);
}

// Both kinds share one slot, so setting this one replaces a delete callback, and the reverse.
void CAnimAssoc::SetFinishCallback(AssocCallback function, void* data) {
    callbackKind = AssocCallbackKind::Finish;
    callback = function;
    callbackData = data;
}

void CAnimAssoc::SetDeleteCallback(AssocCallback function, void* data) {
    callbackKind = AssocCallbackKind::Delete;
    callback = function;
    callbackData = data;
}

// The kind is cleared before the call, so the callback may set a new one or delete the
// association; no member is read afterwards.
void CAnimAssoc::FireCallback() {
    if (std::exchange(callbackKind, AssocCallbackKind::None) != AssocCallbackKind::None && callback != nullptr) {
        callback(this, callbackData);
    }
}

// Only the node states are added as an object here; the association's own bytes and the animation
// are not. The playing-only pointers are paired with null, as is the node array when it is empty.
void CAnimAssoc::AddTemplateToImage(cRelocBlobWriter& writer) {
    writer.AddPointer(&animation);
    for (const void* playing : {reinterpret_cast<const void*>(callback), static_cast<const void*>(callbackData),
                                static_cast<const void*>(next), static_cast<const void*>(list)}) {
        writer.AddStandIn(playing, nullptr);
    }
    for (const void* slot : {static_cast<const void*>(&callback), static_cast<const void*>(&callbackData),
                             static_cast<const void*>(&next), static_cast<const void*>(&list)}) {
        writer.AddPointer(slot);
    }
    const auto count = static_cast<size_t>(std::max(numNodes, 0));
    if (count == 0) {
        writer.AddStandIn(nodeStates, nullptr);
    }
    writer.AddObject(nodeStates, sizeof(CAnimNodeState) * count, alignof(CAnimNodeState));
    writer.AddPointer(&nodeStates);
    for (CAnimNodeState& node : std::span(nodeStates, nodeStates != nullptr ? count : 0)) {
        writer.AddPointer(&node.track);
        writer.AddPointer(&node.assoc);
    }
}
