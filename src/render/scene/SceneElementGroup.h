#pragma once

#include "render/scene/SceneElement.h"

#include <span>

class CElementGroupAnimData;

using SceneVisibilityCallback = bool (*)(SceneElementGroup* group);

/// A model instance: a tree of frames, which it owns through `frame`, and the elements that hang on them.
class SceneElementGroup : public SceneObject {
public:
    static SceneElementGroup* Create();
    /// Frees the group with its animation data, its elements and its frames. Null is allowed.
    static void Destroy(SceneElementGroup* group);

    /// A copy with frames of its own. Its elements come in reverse order and still name the source's skin hierarchy.
    SceneElementGroup* Clone() const;

    /// Makes `element` the first of the group.
    void AddElement(SceneElement* element);
    void RemoveElement(SceneElement* element);
    SceneElement* GetFirstElement() const { return firstElement; }

    /// The visitor may remove the element it is given.
    template <typename Visitor>
    void ForAllElements(Visitor&& visit) const {
        for (SceneElement* current = firstElement; current != nullptr;) {
            SceneElement* following = current->nextInGroup;
            if (!VisitSceneItem(visit, current)) {
                return;
            }
            current = following;
        }
    }

    /// Runs the render callback of every element that has the render flag.
    void Render();

    /// These three look at the first element only.
    bool HasSkin() const;
    SceneSkinHierarchy* GetSkinHierarchy() const;
    /// Fills `offsets` with each bone's place relative to its parent in the bind pose, as far as it has room.
    void GetBoneOffsets(std::span<CVector> offsets) const;

    SceneElement* firstElement = nullptr;
    SceneVisibilityCallback visibilityCallback = [](SceneElementGroup*) { return true; }; ///< Never null.
    int32_t alpha = SceneElement::kOpaque;                                                ///< Fade, 0 to 255.
    CElementGroupAnimData* animation = nullptr;                                           ///< Owned.

private:
    SceneElementGroup() : SceneObject(SceneObjectType::ElementGroup) {}
    ~SceneElementGroup() = default;
};

inline SceneElementGroup* SceneObject::AsGroup() {
    return type == SceneObjectType::ElementGroup ? static_cast<SceneElementGroup*>(this) : nullptr;
}
