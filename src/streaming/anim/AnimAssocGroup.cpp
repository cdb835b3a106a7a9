/*
 * Builds the templates of an animation group from a loaded animation file and hands out copies of
 * them for playing. Each of the three builders starts with Open, which empties the group and finds
 * the file, and then binds animations to an instance given by the caller or to one made from a
 * model found by name. A template that could not be bound has no animation, and lookups by name or
 * id pass it over.
 */
#include "streaming/anim/AnimAssocGroup.h"

#include "base/Convert.h"
#include "base/Hash.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "streaming/anim/AnimGroupTable.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/Animation.h"
#include "streaming/anim/BindingInstance.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"

#include <algorithm>
#include <string>

namespace {

/// Stands for the cutscene model of whichever outfit the player wears.
constexpr std::string_view kPlayerAnimName = "csquon_a";
constexpr int kNumPlayerOutfits = 16;

// Names other than the player's cutscene name give their own key. For that one the outfit is found
// by comparing keys: a player model named "plr3" gives the key of "csplr3". With no match the
// name's own key is used.
uint32_t GetModelKeyForAnim(std::string_view name) {
    const uint32_t key = NameKeyUpperCrc(name);
    const CBaseModelInfo* player = CModelInfoStore::Get(FixedModel::Player);
    if (player == nullptr || key != NameKeyUpperCrc(kPlayerAnimName)) {
        return key;
    }
    for (int outfit = 1; outfit <= kNumPlayerOutfits; ++outfit) {
        const std::string outfitName = outfit == 1 ? "plr" : "plr" + std::to_string(outfit);
        if (player->nameKey == NameKeyUpperCrc(outfitName)) {
            return NameKeyUpperCrc("cs" + outfitName);
        }
    }
    return key;
}

// The instance is needed only while Init looks up the nodes, and is released on return. Without
// one the template stays untouched and the result is false.
bool BindToModel(CAnimAssoc& assoc, const CAnimation& animation, std::string_view modelName) {
    const SceneOwner<SceneElementGroup> instance = CreateBindingInstance(FindModelForAnimName(modelName));
    if (instance) {
        assoc.Init(instance.get(), &animation);
    }
    return instance != nullptr;
}

CAnimAssoc* CopyOf(const CAnimAssoc* source) {
    return source != nullptr ? new CAnimAssoc(*source) : nullptr;
}

} // namespace

// A model with the right key but no render object, or one that is not a group, is passed over and
// the search goes on.
CBaseModelInfo* FindModelForAnimName(std::string_view name) {
    const uint32_t key = GetModelKeyForAnim(name);
    for (CBaseModelInfo* model : CModelInfoStore::GetTable()) {
        if (model != nullptr && model->nameKey == key && model->GetRenderObject() != nullptr &&
            model->GetRenderObject()->AsGroup() != nullptr) {
            return model;
        }
    }
    return nullptr;
}

// Copies already handed out have node states of their own, so they do not depend on these
// templates.
void CAnimAssocGroup::Clear() {
    delete[] templates;
    templates = nullptr;
    numTemplates = 0;
    file = nullptr;
}

// Clears first, so after a failure the group is empty and not left with its old templates.
bool CAnimAssocGroup::Open(std::string_view fileName) {
    Clear();
    const CAnimFileRecord* record = CAnimStore::FindFile(fileName);
    if (record == nullptr || !record->loaded) {
        LogError("Animation file '%s' is not loaded", std::string(fileName).c_str());
        return false;
    }
    file = record;
    return true;
}

// With a first id of 100, offset 3 gives id 103, which GetTemplate turns back into index 3.
void CAnimAssocGroup::Label(CAnimAssoc& assoc, size_t idOffset) const {
    assoc.animId = firstAnimId + static_cast<int>(idOffset);
    assoc.groupId = groupId;
}

// Each description keeps its own slot, even when the file lacks the animation, so the ids of the
// later ones do not shift. The missing names are gathered into a single log line.
void CAnimAssocGroup::CreateFromNames(std::string_view fileName, SceneElementGroup* instance,
                                      std::span<const AnimDesc> anims) {
    if (!Open(fileName)) {
        return;
    }
    templates = new CAnimAssoc[anims.size()];
    numTemplates = static_cast<int32_t>(anims.size());
    std::string missing;
    for (size_t i = 0; i < anims.size(); ++i) {
        Label(templates[i], i);
        templates[i].flags = AssocFlags::FromRaw(anims[i].flags);
        if (const CAnimation* animation = CAnimStore::FindAnimInFile(anims[i].name, file)) {
            templates[i].Init(instance, animation);
        } else {
            missing.append(" ").append(anims[i].name);
        }
    }
    if (!missing.empty()) {
        LogError("Animation file '%s' lacks:%s", file->name, missing.c_str());
    }
}

// Each animation is bound to the model that bears its name. Where that fails the slot stays empty,
// so the others keep their place.
void CAnimAssocGroup::CreateFromFile(std::string_view fileName) {
    if (!Open(fileName)) {
        return;
    }
    const std::span<const CAnimation> animations = CAnimStore::GetAnimations(*file);
    templates = new CAnimAssoc[animations.size()];
    numTemplates = static_cast<int32_t>(animations.size());
    for (size_t i = 0; i < animations.size(); ++i) {
        if (BindToModel(templates[i], animations[i], animations[i].name)) {
            Label(templates[i], i);
        }
    }
}

// An empty list means no filter. The array has room for the whole file, but `numTemplates` grows
// only when a binding succeeds, so a failed one leaves its slot to the next animation.
void CAnimAssocGroup::CreateFromFileFiltered(std::string_view fileName, std::span<const AnimModelPair> pairs) {
    if (pairs.empty()) {
        CreateFromFile(fileName);
        return;
    }
    if (!Open(fileName)) {
        return;
    }
    const std::span<const CAnimation> animations = CAnimStore::GetAnimations(*file);
    // The list is looked at only as far as the file has animations.
    const std::span<const AnimModelPair> searched = pairs.first(std::min(pairs.size(), animations.size()));
    templates = new CAnimAssoc[animations.size()];
    for (size_t i = 0; i < animations.size(); ++i) {
        // Searches from the back, so the last of several pairs for the same animation decides the
        // model.
        const auto pair = std::find_if(searched.rbegin(), searched.rend(), [&](const AnimModelPair& candidate) {
            return candidate.animName == animations[i].name;
        });
        if (pair != searched.rend() && BindToModel(templates[numTemplates], animations[i], pair->modelName)) {
            Label(templates[numTemplates++], i);
        }
    }
}

// Ignores case and returns the first match in template order.
CAnimAssoc* CAnimAssocGroup::FindByName(std::string_view name) const {
    for (CAnimAssoc& assoc : std::span(templates, static_cast<size_t>(numTemplates))) {
        if (assoc.animation != nullptr && EqualsIgnoreCase(assoc.animation->name, name)) {
            return &assoc;
        }
    }
    return nullptr;
}

// The subtraction is done in 64 bits so that it cannot overflow; an id below the first gives a
// negative index and so null.
CAnimAssoc* CAnimAssocGroup::GetTemplate(AnimId animId) const {
    const int64_t index = int64_t{ToUnderlying(animId)} - ToUnderlying(firstAnimId);
    return index >= 0 && index < numTemplates && templates[index].animation != nullptr ? &templates[index] : nullptr;
}

// Each call makes a new association, on no list yet, which the caller must release; null when
// nothing matches.
CAnimAssoc* CAnimAssocGroup::CopyAssocByName(std::string_view name) const {
    return CopyOf(FindByName(name));
}

CAnimAssoc* CAnimAssocGroup::CopyAssocById(AnimId animId) const {
    return CopyOf(GetTemplate(animId));
}
