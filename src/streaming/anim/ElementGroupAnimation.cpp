/*
 * Runs one update of a group's animations: fades the associations, has the nodes posed from those
 * that still have tracks, and then moves the clocks on. Callbacks run during the fading and during
 * the clock step, and may delete associations or the group's whole data. The deferred scope keeps
 * that memory readable, so the walks test whether an association is still on a list, and the
 * update tests whether the data still has its group.
 */
#include "streaming/anim/ElementGroupAnimation.h"

#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "streaming/anim/DeferredFree.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/anim/NodePosing.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Per second: from full weight the fade takes a quarter of a second.
constexpr float kEndFadeDelta = -4.0f;

void UpdateBlend(CAnimAssoc& assoc, float seconds) {
    assoc.blendAmount += assoc.blendDelta * seconds;
    // With an amount of 0.1, a delta of -4 and 0.05 seconds the sum is -0.1, which becomes 0 and
    // ends the fade.
    if (assoc.blendDelta < 0.0f && assoc.blendAmount <= 0.0f) {
        assoc.blendAmount = 0.0f;
        assoc.blendDelta = 0.0f;
        if (assoc.flags.Test(AssocFlag::FreeWhenFaded)) {
            assoc.FireCallback();
            CAnimAssoc::Delete(&assoc);
        }
    } else if (assoc.blendAmount > 1.0f) {
        assoc.blendAmount = 1.0f;
        assoc.blendDelta = std::min(assoc.blendDelta, 0.0f);
    }
}

bool CanPose(const CAnimAssoc* assoc) {
    return assoc->IsOnList() && assoc->HasTracks();
}

/// Fades the associations and gathers those that take part in the pose.
std::span<CAnimAssoc*> BlendAndCollect(const CElementGroupAnimData& data, float seconds, std::span<CAnimAssoc*> room) {
    size_t count = 0;
    // Once the room is full, the remaining, older associations are neither faded nor posed in this
    // update, though their clocks still run.
    for (CAnimAssoc* assoc = data.firstAssoc; assoc != nullptr && count < room.size(); assoc = assoc->GetNext()) {
        if (assoc->IsOnList() && seconds != 0.0f) {
            UpdateBlend(*assoc, seconds);
        }
        if (CanPose(assoc)) {
            room[count++] = assoc;
        }
    }
    // A callback may have deleted some that were collected before it ran.
    const std::span<CAnimAssoc*> collected = room.first(count);
    return {collected.begin(), std::remove_if(collected.begin(), collected.end(), std::not_fn(CanPose))};
}

/// Cycles per second: one over the weighted mean of the movement cycles' lengths.
float GetCycleRate(std::span<CAnimAssoc* const> assocs) {
    // Two cycles of 1.0 and 0.6 seconds, each at weight 0.5 and speed 1, have a mean length of 0.8
    // and so a rate of 1.25. In 0.04 seconds they advance by 0.05 and 0.03, both 5% of their
    // length, which keeps the steps of a walk and a run together.
    float totalWeight = 0.0f;
    float weightedLength = 0.0f;
    for (const CAnimAssoc* assoc : assocs) {
        if (!assoc->flags.Test(AssocFlag::MovementCycle) || assoc->blendAmount == 0.0f) {
            continue;
        }
        // One stopped cycle with any weight stops them all; it would also be a division by zero
        // below.
        if (assoc->speed == 0.0f) {
            return 0.0f;
        }
        totalWeight += assoc->blendAmount;
        weightedLength += assoc->blendAmount * assoc->GetDuration() / assoc->speed;
    }
    return weightedLength == 0.0f ? 1.0f : totalWeight / weightedLength;
}

void Finish(CAnimAssoc& assoc) {
    assoc.currentTime = assoc.GetDuration();
    if (assoc.flags.Test(AssocFlag::FadeOutAtEnd)) {
        assoc.FadeOut(kEndFadeDelta);
    }
    if (assoc.callbackKind == AssocCallbackKind::Finish) {
        assoc.FireCallback();
    }
}

void AdvanceClock(CAnimAssoc& assoc, float cycleRate, float seconds) {
    const float duration = assoc.GetDuration();
    // `Finish` leaves the clock at the end and the flag set, so the last step still reaches one
    // more pose before the flag goes. An animation of zero length stops here without finishing.
    if (assoc.currentTime >= duration) {
        assoc.flags.Clear(AssocFlag::Playing);
        return;
    }
    assoc.timeStep = (assoc.flags.Test(AssocFlag::MovementCycle) ? duration * cycleRate : assoc.speed) * seconds;
    assoc.currentTime += assoc.timeStep;
    if (assoc.currentTime < duration) {
        return;
    }
    if (assoc.IsLooping()) {
        // The excess is kept: 0.95 plus a step of 0.1 in a cycle of 1.0 gives 0.05.
        assoc.currentTime -= duration;
    } else {
        Finish(assoc);
    }
}

void AdvanceClocks(const CElementGroupAnimData& data, float cycleRate, float seconds) {
    for (CAnimAssoc* assoc = data.firstAssoc; assoc != nullptr; assoc = assoc->GetNext()) {
        if (!assoc->IsOnList() || !assoc->IsPlaying()) {
            continue;
        }
        if (seconds > 0.0f) {
            AdvanceClock(*assoc, cycleRate, seconds);
        } else {
            // The pose has caught up, and must not take the same step again.
            assoc->timeStep = 0.0f;
        }
    }
}

} // namespace

void UpdateElementGroupAnimation(SceneElementGroup* group, bool onScreen, float seconds) {
    if (GetFirstAssoc(group) == nullptr) {
        return;
    }
    const CDeferredAnimFree deferredFree;
    // From here on the group is reached through its data, which tells when a callback has destroyed it.
    CElementGroupAnimData& data = *group->animation;

    std::array<CAnimAssoc*, kMaxBlendedAssocs> room{};
    const std::span<CAnimAssoc*> collected = BlendAndCollect(data, seconds, room);
    if (data.group == nullptr) {
        return;
    }
    PoseNodes(data, collected, onScreen);
    AdvanceClocks(data, GetCycleRate(collected), seconds);
    if (data.group != nullptr) {
        data.group->GetFrame()->MarkDirty();
    }
}
