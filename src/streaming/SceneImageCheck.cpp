/*
 * Walks the graph of scene objects in an image with a worklist instead of recursion. Add queues a
 * pointer that has not yet been seen as its kind; Run pops entries and hands each to the check for
 * that kind, which tests the object's own fields before it queues what they lead to. The first
 * fault ends the walk and comes back as text, while null means that the queue ran dry. ImageBounds
 * decides whether a pointer, an array or a name lies inside the image, and each check asks it
 * before reading the object. Callers add their starting objects first and then call Run.
 */
#include "streaming/SceneImageCheck.h"

#include "base/RelocBlob.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneMaterial.h"
#include "streaming/ImageChecks.h"
#include "streaming/SceneImageRecords.h"

#include <algorithm>
#include <span>
#include <utility>

namespace {

/// Null, or a function that images may refer to.
bool IsNameable(const void* callback) {
    const std::span<const void* const> all = cRegisteredObjects::GetAll();
    // Null passes without a search. Any other address must equal one in the registered list, so an
    // image cannot bring a function address of its own.
    return callback == nullptr || std::ranges::find(all, callback) != all.end();
}

template <typename Callback>
bool IsNameableCallback(Callback callback) {
    // Function pointers do not convert to const void* by themselves, so the cast is made here,
    // once for callbacks of every signature.
    return IsNameable(reinterpret_cast<const void*>(callback));
}

/// Whether a list of elements ends, within the image, before it could come round again.
bool ListEnds(const SceneElement* first, SceneElement* SceneElement::*next, const ImageBounds& image) {
    // Elements that do not overlap cannot outnumber the image size divided by the size of one, so
    // a longer walk has met one twice. With 1000 bytes and elements of 100, the eleventh step
    // fails.
    const size_t maxElements = image.Size() / sizeof(SceneElement);
    size_t steps = 0;
    for (const SceneElement* element = first; element != nullptr; element = element->*next) {
        // Holds is asked before the loop reads the next link out of the element.
        if (++steps > maxElements || !image.Holds(element)) {
            return false;
        }
    }
    return true;
}

} // namespace

void SceneImageCheck::Add(Kind kind, const void* object) {
    // insert tells whether the pair is new. Elements lead back to their group and frames to their
    // parent, so without this test the walk would never end.
    if (object != nullptr && seen.insert({kind, object}).second) {
        pending.push_back({kind, object});
    }
}

const char* SceneImageCheck::Run() {
    while (!pending.empty()) {
        // Copied and popped before Check runs, because Check pushes onto the same vector and may
        // move its storage.
        const Pending next = pending.back();
        pending.pop_back();
        if (const char* fault = Check(next)) {
            return fault;
        }
    }
    return nullptr;
}

const char* SceneImageCheck::Check(const Pending& next) {
    switch (next.kind) {
    case Kind::Group:
        return CheckGroup(static_cast<const SceneElementGroup*>(next.object));
    case Kind::Element:
        return CheckElement(static_cast<const SceneElement*>(next.object));
    case Kind::Frame:
        return CheckFrame(static_cast<const SceneFrameImage*>(next.object));
    case Kind::Geometry:
        return CheckGeometry(static_cast<const SceneGeometryImage*>(next.object));
    case Kind::Material:
        return CheckMaterial(static_cast<const SceneMaterial*>(next.object));
    case Kind::SkinHierarchy:
        break;
    }
    return CheckSkinHierarchy(static_cast<const SceneSkinHierarchyImage*>(next.object));
}

const char* SceneImageCheck::CheckGroup(const SceneElementGroup* group) {
    // The bounds test stands first because the other operands read the group.
    if (!image.Holds(group) || group->animation != nullptr || !IsNameableCallback(group->visibilityCallback)) {
        return "an element group lies outside its image or holds what no image can";
    }
    // The walk in Run would end even on a ring, since Add drops repeats, so a ring has to be
    // looked for separately. Code that just follows the links would not come out of one.
    if (!ListEnds(group->firstElement, &SceneElement::nextInGroup, image)) {
        return "the elements of a group do not end inside its image";
    }
    Add(Kind::Frame, group->frame);
    AddElement(group->firstElement);
    return nullptr;
}

const char* SceneImageCheck::CheckElement(const SceneElement* element) {
    // A mesh set marks an element that is built already, which one of an image is not.
    if (!image.Holds(element) || element->meshSet != nullptr || !IsNameableCallback(element->renderCallback)) {
        return "an element lies outside its image or holds what no image can";
    }
    Add(Kind::Frame, element->frame);
    Add(Kind::Geometry, element->geometry);
    Add(Kind::SkinHierarchy, element->skinHierarchy);
    AddGroup(element->group);
    // Both neighbours are queued, so an element reached through a frame also brings in those after
    // it in its group, and the other way round.
    AddElement(element->nextOnFrame);
    AddElement(element->nextInGroup);
    return nullptr;
}

const char* SceneImageCheck::CheckFrame(const SceneFrameImage* frame) {
    // Model information never goes into the image of one model's scene objects.
    if (!image.Holds(frame) || frame->built != nullptr || frame->modelInfo != nullptr ||
        !image.HoldsText(frame->name)) {
        return "a frame lies outside its image or holds what no image can";
    }
    // Has to follow the bounds test, as IsRootedTree reads this frame without testing it again.
    if (!IsRootedTree(frame)) {
        return "the frames of an image do not form a tree";
    }
    if (!ListEnds(frame->firstObject, &SceneElement::nextOnFrame, image)) {
        return "the elements on a frame do not end inside its image";
    }
    Add(Kind::Frame, frame->parent);
    Add(Kind::Frame, frame->child);
    Add(Kind::Frame, frame->next);
    AddElement(frame->firstObject);
    Add(Kind::SkinHierarchy, frame->skinHierarchy);
    return nullptr;
}

/// Its parents end at a root, and each of its children names it as its parent, so building the tree ends.
bool SceneImageCheck::IsRootedTree(const SceneFrameImage* frame) const {
    const size_t maxFrames = image.Size() / sizeof(SceneFrameImage);
    size_t steps = 0;
    // A frame that is its own ancestor never reaches null, and is caught when the steps exceed the
    // frames that the image has room for.
    for (const SceneFrameImage* parent = frame->parent; parent != nullptr; parent = parent->parent) {
        if (++steps > maxFrames || !image.Holds(parent)) {
            return false;
        }
    }
    steps = 0;
    for (const SceneFrameImage* child = frame->child; child != nullptr; child = child->next) {
        // A frame listed under two parents names at most one of them, so the check of the other
        // one fails here.
        if (++steps > maxFrames || !image.Holds(child) || child->parent != frame) {
            return false;
        }
    }
    return true;
}

const char* SceneImageCheck::CheckGeometry(const SceneGeometryImage* geometry) {
    // The counts come from the image too. They are tested together with their arrays, before the
    // loop below makes a span from one of them.
    const bool inside =
        image.Holds(geometry) && geometry->built == nullptr && image.Holds(geometry->records, geometry->numRecords) &&
        image.Holds(geometry->data, geometry->dataSize) && image.Holds(geometry->materials, geometry->numMaterials);
    if (!inside) {
        return "a geometry or its meshes run out of its image";
    }
    // A negative bone count is refused before the cast, which would turn -1 into the largest
    // size_t. Without a skin, these fields are not looked at.
    const bool skinInside =
        !geometry->hasSkin || (geometry->numBones >= 0 &&
                               image.Holds(geometry->inverseBoneMatrices, static_cast<size_t>(geometry->numBones)) &&
                               image.Holds(geometry->usedBones, geometry->usedBonesSize));
    if (!skinInside) {
        return "the skin of a geometry runs out of its image";
    }
    for (const SceneMaterialImage& entry : std::span(geometry->materials, geometry->numMaterials)) {
        // Null is refused here because Add would silently skip it.
        if (entry.material == nullptr || !image.HoldsText(entry.textureName) ||
            !image.HoldsText(entry.envTextureName)) {
            return "a material of a geometry runs out of its image";
        }
        AddMaterial(entry.material);
    }
    return nullptr;
}

/// Its textures are found again by name, so the image holds none.
const char* SceneImageCheck::CheckMaterial(const SceneMaterial* material) {
    if (!image.Holds(material) || material->texture != nullptr ||
        (material->effects.has_value() && material->effects->envTexture != nullptr)) {
        return "a material lies outside its image or holds a texture";
    }
    return nullptr;
}

const char* SceneImageCheck::CheckSkinHierarchy(const SceneSkinHierarchyImage* hierarchy) {
    if (!image.Holds(hierarchy) || hierarchy->built != nullptr || !image.Holds(hierarchy->nodes, hierarchy->numNodes)) {
        return "a skin hierarchy or its nodes run out of its image";
    }
    for (const SceneSkinNodeImage& node : std::span(hierarchy->nodes, hierarchy->numNodes)) {
        // A node without a frame passes, since Add ignores null.
        Add(Kind::Frame, node.frame);
    }
    return nullptr;
}
