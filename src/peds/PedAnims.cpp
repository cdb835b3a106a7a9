// Playing animations on a pedestrian.

#include "peds/Ped.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"

namespace {

// Walks the element group's association list and sets or clears the Playing flag on each one that
// isn't partial. Partial animations keep their flag, so one that is playing goes on through
// PauseAnims.
void SetPlaying(CPed& ped, bool playing) {
    for (CAnimAssoc* assoc = GetFirstAssoc(ped.GetElementGroup()); assoc != nullptr; assoc = assoc->GetNext()) {
        if (!assoc->IsPartial()) {
            assoc->flags.Set(AssocFlag::Playing, playing);
        }
    }
}

} // namespace

CAnimAssoc* CPed::FindAnim(AnimId anim) const {
    return FindAssocById(GetElementGroup(), anim);
}

CAnimAssoc* CPed::AddAnim(AnimId anim, AnimGroupId group) {
    return CAnimStore::AddAssoc(GetElementGroup(), group, anim);
}

CAnimAssoc* CPed::BlendAnim(AnimId anim, float delta, AnimGroupId group) {
    return CAnimStore::BlendAssoc(GetElementGroup(), group, anim, delta);
}

void CPed::FinishAnimWith(CAnimAssoc* assoc, AssocCallback callback) {
    if (assoc != nullptr) {
        assoc->SetFinishCallback(callback, this);
    } else {
        // With no association there is no finish to wait for, so the callback runs at once, before
        // this method returns. Callbacks must accept a null association.
        callback(nullptr, this);
    }
}

void CPed::PauseAnims() {
    SetPlaying(*this, false);
}

void CPed::ResumeAnims() {
    SetPlaying(*this, true);
}
