/*
 * Manages models drawn as a tree of frames: it takes over a loaded group, clones it for entities,
 * finds and numbers its frames, and moves it to and from relocatable images. A group arrives
 * either through SetElementGroup or, from an image, through RestoreAfterLoad; both take the
 * texture and animation references that DeleteRenderObject gives back. Skinned groups and their
 * clones are each bound to the skeleton in their own frames. The frame look-ups share one
 * depth-first walk that leaves out the root.
 */
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/StreamingHooks.h"

#include "base/RelocBlobWriter.h"
#include "base/StringUtil.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "streaming/DataMode.h"
#include "streaming/SceneImage.h"
#include "streaming/SceneImageCheck.h"

#include <utility>

namespace {

// Each class needs a prototype of its own, since AddAsClass takes the object size and the vtable
// from it. Registration happens during static initialisation.
const cClassPrototype& kGroupPrototype =
    cClassPrototypeRegistry::Register<CElementGroupModelInfo>("CElementGroupModelInfo");
const cClassPrototype& kMloPrototype = cClassPrototypeRegistry::Register<CMloModelInfo>("CMloModelInfo");
const cClassPrototype& kXtraCompsPrototype =
    cClassPrototypeRegistry::Register<CXtraCompsModelInfo>("CXtraCompsModelInfo");

/// The first frame below `parent`, depth first, that passes the test.
template <typename Test>
SceneFrame* FindBelow(const SceneFrame* parent, const Test& test) {
    for (SceneFrame* frame = parent != nullptr ? parent->child : nullptr; frame != nullptr; frame = frame->next) {
        if (test(frame)) {
            return frame;
        }
        // A frame's whole subtree is searched before its next sibling, so a deep match under the
        // first child beats a shallow one under the second.
        if (SceneFrame* found = FindBelow(frame, test)) {
            return found;
        }
    }
    return nullptr;
}

const SceneFrame* RootOf(const SceneElementGroup* group) {
    return group != nullptr ? group->GetFrame() : nullptr;
}

/// Ties the elements of a skinned group to the skeleton in its own frames, and returns that.
SceneSkinHierarchy* BindSkeleton(SceneElementGroup* group) {
    SceneSkinHierarchy* skeleton = group->HasSkin() ? SceneFrame::FindHierarchy(group) : nullptr;
    if (skeleton != nullptr) {
        group->ForAllElements([skeleton](SceneElement* element) { element->SetSkinHierarchy(skeleton); });
        skeleton->flags = SceneSkinHierarchy::kAnimatedFlags;
        // Those flags promise node matrices, which the model file's own may have gone without.
        skeleton->matrices.resize(skeleton->nodes.size(), SceneMatrix::Identity());
    }
    return skeleton;
}

} // namespace

bool CElementGroupModelInfo::SetElementGroup(SceneElementGroup* newGroup) {
    // A group without a root frame is refused before anything changes, so the current group and
    // its references remain.
    if (newGroup == nullptr || newGroup == group || newGroup->GetFrame() == nullptr) {
        return false;
    }
    // The new references come first, so that replacing a group does not unload the textures that both use.
    AddRenderObjectRefs();
    // With one reference held, the count goes 1, 2, 1 here; releasing first would take it through
    // 0.
    if (group != nullptr) {
        DeleteRenderObject();
    }
    group = newGroup;
    CRenderVisibility::SetGroupModelInfo(group, this);
    BindSkeleton(group);
    return true;
}

void CElementGroupModelInfo::DeleteRenderObject() {
    // The member is cleared before the hooks run, and the old pointer decides below whether
    // references are released, so a second call does not release them twice.
    SceneElementGroup* old = std::exchange(group, nullptr);
    if (gDataMode.imageData) {
        // Groups from image data are only unregistered, not destroyed as single objects.
        ElementGroupUnregisterHook(old);
        FreeName();
    } else {
        ElementGroupDestroyedHook(old);
        SceneElementGroup::Destroy(old);
    }
    if (old != nullptr) {
        RemoveRenderObjectRefs();
    }
}

SceneObject* CElementGroupModelInfo::CreateInstance() {
    if (group == nullptr) {
        return nullptr;
    }
    SceneElementGroup* instance = group->Clone();
    ElementGroupCreatedHook(instance);
    // The clone is bound to its own skeleton and starts in the rest pose; a group without a skin
    // or hierarchy skips this.
    if (SceneSkinHierarchy* skeleton = BindSkeleton(instance)) {
        skeleton->SetKeyframes(skeleton->CreateRestKeyframes());
    }
    return instance;
}

SceneObject* CElementGroupModelInfo::CreateInstanceAt(const SceneMatrix& matrix) {
    // The plain clone for every kind, also for those whose own instances differ: a vehicle's adds no extras here.
    SceneObject* instance = CElementGroupModelInfo::CreateInstance();
    if (instance != nullptr) {
        instance->GetFrame()->Transform(matrix, SceneCombine::Replace);
    }
    return instance;
}

SceneObject* CElementGroupModelInfo::GetRenderObject() const {
    return group;
}

SceneFrame* CElementGroupModelInfo::FindUnassignedFrame(const SceneElementGroup* searched, std::string_view frameName) {
    return FindBelow(RootOf(searched), [frameName](const SceneFrame* frame) {
        // A part id of 0 means unassigned.
        return frame->partId == 0 && EqualsIgnoreCase(GetFrameName(frame), frameName);
    });
}

SceneFrame* CElementGroupModelInfo::FindFrameByPartId(const SceneElementGroup* searched, int32_t partId) {
    // Asking for 0 finds the first unassigned frame.
    return FindBelow(RootOf(searched), [partId](const SceneFrame* frame) { return frame->partId == partId; });
}

void CElementGroupModelInfo::AssignFramePartIds(const SceneElementGroup* searched,
                                                std::span<const FramePartName> parts) {
    // Numbering a frame hides it from the next search, so a name listed twice, with ids 3 and 4,
    // numbers the first two frames of that name in tree order. A name that is not found is
    // skipped.
    for (const FramePartName& part : parts) {
        if (SceneFrame* frame = FindUnassignedFrame(searched, part.name)) {
            frame->partId = part.partId;
        }
    }
}

void FillFrameArrayById(const SceneElementGroup* group, std::span<SceneFrame*> frames) {
    FindBelow(RootOf(group), [frames](SceneFrame* frame) {
        // A negative id turns into a huge index and fails the range test. With an array of 5, ids
        // 1 to 4 are stored and 0 is left out. If two frames share an id the later one stays, and
        // entries without a frame keep the caller's value, so the array should start out cleared.
        const auto index = static_cast<size_t>(frame->partId);
        if (index > 0 && index < frames.size()) {
            frames[index] = frame;
        }
        // Never reports a match, which makes the search visit the whole tree.
        return false;
    });
}

void* CElementGroupModelInfo::WriteRenderObjectToBlob(cRelocBlobWriter& writer) {
    if (group != nullptr) {
        RelocWrite_ElementGroup(group, writer);
    }
    // The group itself is the record, which is why RestoreAfterLoad can cast the record straight
    // back.
    return group;
}

void CElementGroupModelInfo::WriteToBlob(cRelocBlobWriter& writer) {
    CBaseModelInfo::WriteToBlob(writer);
    // Named explicitly so that a derived class's own record format is not written here; the
    // pointer added next must refer to the plain group. A null group adds just the pointer.
    CElementGroupModelInfo::WriteRenderObjectToBlob(writer);
    writer.AddPointer(&group);
}

void CElementGroupModelInfo::RestoreAfterLoad(void* record, std::string_view modelName) {
    SetName(modelName);
    group = static_cast<SceneElementGroup*>(record);
    ElementGroupRegisterHook(group);
    // Balances the release in DeleteRenderObject. SetElementGroup is not involved on this path, so
    // the references have to be taken here.
    AddRenderObjectRefs();
    SnapshotRestoreTextures(group);
}

const char* CElementGroupModelInfo::AddImageRecordToCheck(const void* record, SceneImageCheck& check) const {
    check.AddGroup(static_cast<const SceneElementGroup*>(record));
    // The record is the group already handed to the check, so there is no separate record to
    // report on.
    return nullptr;
}

void CElementGroupModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    AddAsClass(writer, kGroupPrototype);
}

void CMloModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    // With the base class's prototype the object would be written at the wrong size and with the
    // wrong vtable.
    AddAsClass(writer, kMloPrototype);
}

void CXtraCompsModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    AddAsClass(writer, kXtraCompsPrototype);
}

bool CXtraCompsModelInfo::SetElementGroup(SceneElementGroup* newGroup) {
    // Accepting a group means owning it, so it is destroyed at once and the member is not set. The
    // caller gets true and must not use the group afterwards.
    SceneElementGroup::Destroy(newGroup);
    return true;
}
