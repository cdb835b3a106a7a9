#pragma once

#include "render/scene/SceneElement.h"
#include "render/scene/SceneMatrix.h"
#include "render/scene/SceneSkin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBaseModelInfo;

/// A transform node. Frames form trees, whose world matrices are brought up to date lazily.
class SceneFrame {
public:
    /// Each frame of a cloned tree, paired with its copy.
    using CloneMap = std::vector<std::pair<const SceneFrame*, SceneFrame*>>;

    static SceneFrame* Create();
    /// Frees one frame: its children become roots and its elements lose their frame. Null is allowed.
    static void Destroy(SceneFrame* frame);
    /// Frees a frame and everything below it. Null is allowed.
    static void DestroyTree(SceneFrame* frame);

    SceneFrame(const SceneFrame&) = delete;
    SceneFrame& operator=(const SceneFrame&) = delete;

    /// Copies this frame and its subtree, without their elements. Children come out in reverse order.
    SceneFrame* CloneTree(CloneMap* copies = nullptr) const;

    /// Makes `newChild` the first child, taking it from its previous parent.
    void AddChild(SceneFrame* newChild);
    /// Takes the frame from its parent; it becomes the root of its subtree.
    static void RemoveChild(SceneFrame* child);

    /// To be called after writing `localMatrix` directly.
    void MarkDirty() {
        root->hierarchyDirty = true;
        worldDirty = true;
    }
    bool HasDirtyHierarchy() const { return root->hierarchyDirty; }

    void Transform(const SceneMatrix& matrix, SceneCombine combine);
    void Rotate(const CVector& axis, float degrees, SceneCombine combine);
    void Scale(const CVector& scale, SceneCombine combine);

    /// Recomputes the dirty part of the whole tree first.
    const SceneMatrix& GetWorldMatrix() {
        if (root->hierarchyDirty) {
            root->UpdateTree();
        }
        return worldMatrix;
    }

    /// Visits the direct children. The visitor may detach the child it is given.
    template <typename Visitor>
    void ForAllChildren(Visitor&& visit) {
        for (SceneFrame* current = child; current != nullptr;) {
            SceneFrame* following = current->next;
            if (!VisitSceneItem(visit, current)) {
                return;
            }
            current = following;
        }
    }

    /// Visits the attached elements. The visitor may detach the element it is given.
    template <typename Visitor>
    void ForAllObjects(Visitor&& visit) {
        for (SceneElement* current = firstObject; current != nullptr;) {
            SceneElement* following = current->nextOnFrame;
            if (!VisitSceneItem(visit, current)) {
                return;
            }
            current = following;
        }
    }

    SceneElement* GetFirstObject() const { return firstObject; }
    SceneSkinHierarchy* GetSkinHierarchy() const { return skinHierarchy.get(); }
    /// Gives the frame a hierarchy to own, and makes it that hierarchy's root frame.
    void SetSkinHierarchy(std::unique_ptr<SceneSkinHierarchy> hierarchy);

    /// The hierarchy carried by a frame below the group's root frame, or null.
    static SceneSkinHierarchy* FindHierarchy(const SceneElementGroup* group);

    SceneMatrix localMatrix = SceneMatrix::Identity(); ///< Relative to the parent.
    SceneMatrix worldMatrix = SceneMatrix::Identity(); ///< Cached: read it through GetWorldMatrix.
    SceneFrame* parent = nullptr;
    SceneFrame* child = nullptr; ///< First child.
    SceneFrame* next = nullptr;  ///< Next sibling.
    SceneFrame* root = this;     ///< Top of the tree.
    SceneElement* firstObject = nullptr;
    bool hierarchyDirty = false;         ///< On a root: some frame of the tree is out of date.
    bool worldDirty = false;             ///< The world matrices of this frame and its subtree are out of date.
    int32_t tag = -1;                    ///< Free for the frame's owner; clones keep it.
    int32_t partId = 0;                  ///< Which part of its model the frame is; 0 for none.
    CBaseModelInfo* modelInfo = nullptr; ///< On a group's root frame: the model that the group shows.
    std::string name;

private:
    SceneFrame() = default;
    ~SceneFrame() = default;

    SceneFrame* Clone(SceneFrame* newRoot, CloneMap* copies) const;
    /// Points this frame and its subtree at the root of the tree they now belong to.
    void RestoreRoots();
    void UpdateTree();
    void UpdateChildren(bool parentChanged);

    std::unique_ptr<SceneSkinHierarchy> skinHierarchy;
};

/// The frame's name; empty when it has none.
inline const char* GetFrameName(const SceneFrame* frame) {
    return frame->name.c_str();
}
