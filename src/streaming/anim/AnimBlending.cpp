/*
 * Starts animations on an element group, either beside what already plays (AddAssoc) or by
 * cross-fading to them (BlendAssoc). Both first ask FindTemplate and return null if it finds
 * nothing usable; StartCopy then relies on that check and puts a copy on the target's list.
 * BlendAssoc reuses an association that is already on the list before it makes a new one.
 */
#include "base/Convert.h"
#include "base/Log.h"
#include "render/scene/SceneElementGroup.h"
#include "streaming/anim/AnimStoreTables.h"
#include "streaming/anim/ElementGroupAnimData.h"

#include <algorithm>

namespace {

/// For an association that has no weight left to scale its fade by.
constexpr float kWeightlessFadeDelta = -1.0f;

const CAnimAssoc* FindTemplate(const SceneElementGroup* target, AnimGroupId group, AnimId animId) {
    const CAnimAssoc* source = CAnimStore::GetGroupAssoc(group, animId);
    if (source == nullptr) {
        // A group value beyond the table shares the entry at kNumAnimGroups, so the array needs
        // one entry more than there are groups.
        auto reported =
            CAnimStore::GetTables().reportedGroups[std::min<size_t>(static_cast<size_t>(group), kNumAnimGroups)];
        if (!reported) {
            LogError("Animation group %d has no animation %d to play", ToUnderlying(group), ToUnderlying(animId));
            reported = true;
        }
    }
    return HasAnimData(target) ? source : nullptr;
}

/// A fresh copy of the template; a movement cycle joins in step with `cycle`, if there is one.
CAnimAssoc* StartCopy(SceneElementGroup* target, AnimGroupId group, AnimId animId, const CAnimAssoc* cycle) {
    CAnimAssoc* assoc = CAnimStore::GetTables().groups[static_cast<size_t>(group)].CopyAssocById(animId);
    if (cycle != nullptr && assoc->flags.Test(AssocFlag::MovementCycle)) {
        assoc->SyncTime(cycle);
        assoc->flags.Set(AssocFlag::Playing);
    } else {
        assoc->Start();
    }
    target->animation->AddAssoc(assoc);
    return assoc;
}

void FadeOutFor(CAnimAssoc& assoc, float delta) {
    if (assoc.blendAmount <= 0.0f) {
        assoc.FadeOut(kWeightlessFadeDelta);
        return;
    }
    // The rate scales with the weight left: at weight 0.5 and delta 4 it is -2. A partial one
    // already falling at -3 keeps -3, since the lower rate wins.
    const float fade = -delta * assoc.blendAmount;
    assoc.FadeOut(assoc.IsPartial() ? std::min(fade, assoc.blendDelta) : fade);
}

void FadeInAgain(CAnimAssoc& assoc, float delta) {
    // At weight 0.75 and delta 4 the rate is 1; at full weight it is 0.
    assoc.blendDelta = delta * (1.0f - assoc.blendAmount);
    if (!assoc.IsPlaying() && assoc.currentTime == assoc.GetDuration()) {
        assoc.Start();
    }
}

} // namespace

CAnimAssoc* CAnimStore::AddAssoc(SceneElementGroup* target, AnimGroupId group, AnimId animId) {
    const CAnimAssoc* source = FindTemplate(target, group, animId);
    return source != nullptr ? StartCopy(target, group, animId, FindAssocByFlags(target, {AssocFlag::MovementCycle}))
                             : nullptr;
}

CAnimAssoc* CAnimStore::BlendAssoc(SceneElementGroup* target, AnimGroupId group, AnimId animId, float delta) {
    const CAnimAssoc* source = FindTemplate(target, group, animId);
    if (source == nullptr) {
        return nullptr;
    }
    CAnimAssoc* present = nullptr;
    const CAnimAssoc* cycle = nullptr;
    bool fadedAny = false;
    for (CAnimAssoc* assoc = GetFirstAssoc(target); assoc != nullptr; assoc = assoc->GetNext()) {
        if (assoc->flags.Test(AssocFlag::MovementCycle)) {
            cycle = assoc;
        }
        // Only the id is compared, so the same id from another group counts as present.
        if (assoc->animId == animId) {
            present = assoc;
        } else if (assoc->IsPartial() == source->IsPartial()) {
            FadeOutFor(*assoc, delta);
            fadedAny = true;
        }
    }
    if (present != nullptr) {
        FadeInAgain(*present, delta);
        return present;
    }
    CAnimAssoc* assoc = StartCopy(target, group, animId, cycle);
    // A whole-body animation with nothing to fade from keeps the weight it was copied with, while
    // a partial one starts from zero.
    if (fadedAny || source->IsPartial()) {
        assoc->blendAmount = 0.0f;
        assoc->blendDelta = delta;
    }
    return assoc;
}
