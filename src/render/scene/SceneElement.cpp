/*
 * Links an element to its frame, group, geometry and mesh set, and draws it. Frame and group chain
 * the element into their lists, while geometry and mesh set are shared by reference count. Destroy
 * undoes all four links before the memory goes, and Render brackets the draw with lighting set-up
 * and clean-up.
 */
#include "render/scene/SceneElement.h"

#include "render/renderer/SceneLights.h"
#include "render/scene/BonePalette.h"
#include "render/scene/IntrusiveList.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMeshSet.h"
#include "streaming/StreamingHooks.h"

namespace {

BonePalette gBonePalette;

bool IsDrawable(PackedMeshKind kind) {
    return kind == PackedMeshKind::Rigid || kind == PackedMeshKind::RigidMarked || kind == PackedMeshKind::Skinned ||
           kind == PackedMeshKind::Coloured;
}

template <typename Counted>
void ReplaceReference(Counted*& held, Counted* replacement) {
    // The new reference is taken before the old one is dropped, so passing the object already held
    // works: a count of 1 goes to 2 and back, where the other order would reach 0 first.
    if (replacement != nullptr) {
        replacement->AddRef();
    }
    if (held != nullptr) {
        held->Release();
    }
    held = replacement;
}

} // namespace

SceneElement::SceneElement() : SceneObject(SceneObjectType::Element) {
    flags = kFlagRender;
}

SceneElement* SceneElement::Create() {
    return new SceneElement;
}

void SceneElement::Destroy(SceneElement* element) {
    if (element == nullptr) {
        return;
    }
    InstanceDestroyedHook(element);
    element->SetGeometry(nullptr);
    element->SetMeshSet(nullptr);
    element->SetFrame(nullptr);
    if (element->group != nullptr) {
        element->group->RemoveElement(element);
    }
    delete element;
}

SceneElement* SceneElement::Clone() const {
    // Fade and render matrix are not copied: a source with alpha 100 yields a copy with 255. The
    // hook runs last, when the copy is filled in.
    SceneElement* copy = Create();
    copy->flags = flags;
    copy->SetGeometry(geometry);
    copy->SetMeshSet(meshSet);
    copy->renderCallback = renderCallback;
    copy->skinHierarchy = skinHierarchy;
    copy->modelIndex = modelIndex;
    copy->visibilityFlags = visibilityFlags;
    InstanceCreatedHook(copy);
    return copy;
}

void SceneElement::UnlinkFromFrame() {
    if (frame != nullptr) {
        UnlinkFromList(frame->firstObject, this, &SceneElement::nextOnFrame);
    }
}

void SceneElement::SetFrame(SceneFrame* newFrame) {
    // Has to run while `frame` still names the old frame, whose list it edits.
    UnlinkFromFrame();
    frame = newFrame;
    if (frame != nullptr) {
        nextOnFrame = frame->firstObject;
        frame->firstObject = this;
        frame->MarkDirty();
    }
}

void SceneElement::SetGeometry(SceneGeometry* newGeometry) {
    ReplaceReference(geometry, newGeometry);
}

void SceneElement::SetMeshSet(SceneMeshSet* newMeshSet) {
    ReplaceReference(meshSet, newMeshSet);
}

const PackedMeshHeader* SceneElement::GetMeshHeader() const {
    return geometry != nullptr ? &geometry->header : nullptr;
}

void SceneElement::Render(SceneElement* element) {
    // Leaving here, before any lighting is set, keeps set-up and clean-up paired. The render flag
    // is not tested; SceneElementGroup::Render does that.
    if (element->meshSet == nullptr || !element->meshSet->IsReleasable() || element->geometry == nullptr ||
        !IsDrawable(element->geometry->header.GetKind())) {
        return;
    }
    CSceneLights::SetupElementLighting(element);
    gBonePalette.Build(*element);
    element->meshSet->Draw(*element, gBonePalette);
    CSceneLights::ClearShaderLighting();
}
