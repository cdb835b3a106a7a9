#pragma once

#include "streaming/anim/AnimIds.h"

#include <cstdint>
#include <span>
#include <string_view>

class CAnimAssoc;
class CBaseModelInfo;
class SceneElementGroup;
struct AnimDesc;
struct CAnimFileRecord;

/// Says which model an animation is made for.
struct AnimModelPair {
    std::string_view animName;
    std::string_view modelName;
};

/// The ready-bound template associations of one group of animations.
class CAnimAssocGroup {
public:
    CAnimAssocGroup() = default;
    CAnimAssocGroup(const CAnimAssocGroup&) = delete;
    CAnimAssocGroup& operator=(const CAnimAssocGroup&) = delete;
    ~CAnimAssocGroup() { Clear(); }

    // Each of these replaces the templates. A file that is not loaded is logged and leaves the group empty.
    /// One template for each entry, bound to an instance that has animation data.
    void CreateFromNames(std::string_view fileName, SceneElementGroup* instance, std::span<const AnimDesc> anims);
    /// One for each animation of the file, bound to the model of the same name.
    void CreateFromFile(std::string_view fileName);
    /// One for each animation that a pair names, in exactly its case, and whose model is loaded. Of several pairs for
    /// one animation the last counts, and only as many pairs as the file has animations are looked at. Without any
    /// pair it is `CreateFromFile`.
    void CreateFromFileFiltered(std::string_view fileName, std::span<const AnimModelPair> pairs);
    void Clear();

    // Null when there is no such template, or when it has no animation.
    CAnimAssoc* FindByName(std::string_view name) const;
    CAnimAssoc* GetTemplate(AnimId animId) const;
    /// A new association, which the caller puts on a list or deletes.
    CAnimAssoc* CopyAssocByName(std::string_view name) const;
    CAnimAssoc* CopyAssocById(AnimId animId) const;

    const CAnimFileRecord* file = nullptr; ///< Null while the group is not built.
    CAnimAssoc* templates = nullptr;       ///< Owned.
    int32_t numTemplates = 0;
    AnimId firstAnimId = AnimId::Walk;
    AnimGroupId groupId = AnimGroupId::Man;

private:
    bool Open(std::string_view fileName);
    void Label(CAnimAssoc& assoc, size_t idOffset) const;
};

/// The loaded element-group model that an animation of this name moves, or null.
CBaseModelInfo* FindModelForAnimName(std::string_view name);
