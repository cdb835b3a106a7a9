/*
 * Keeps trees of frames linked and works out their world matrices on demand. A change marks the
 * frame and flags its root; the next GetWorldMatrix in that tree then runs UpdateTree, which
 * recomputes marked frames and what lies below them. This depends on correct root pointers, so
 * attaching and detaching restore the roots before marking.
 */
#include "render/scene/SceneFrame.h"

#include "render/scene/IntrusiveList.h"
#include "render/scene/SceneElementGroup.h"

namespace {

// Skips the starting frame's own hierarchy. A child that carries one ends the search of its
// siblings, but a find deeper down does not: with one hierarchy below the first child and another
// on the second, the second wins.
void FindLastHierarchy(const SceneFrame* frame, SceneSkinHierarchy*& found) {
    for (const SceneFrame* child = frame->child; child != nullptr; child = child->next) {
        if (child->GetSkinHierarchy() != nullptr) {
            found = child->GetSkinHierarchy();
            return;
        }
        FindLastHierarchy(child, found);
    }
}

} // namespace

SceneFrame* SceneFrame::Create() {
    return new SceneFrame;
}

void SceneFrame::Destroy(SceneFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    // Children are detached while this frame still exists, since RemoveChild edits its child list.
    // Each gets itself as root, so none keeps a pointer to the freed frame.
    frame->ForAllChildren(RemoveChild);
    frame->ForAllObjects([](SceneElement* element) { element->SetFrame(nullptr); });
    RemoveChild(frame);
    delete frame;
}

void SceneFrame::DestroyTree(SceneFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    frame->ForAllChildren(DestroyTree);
    Destroy(frame);
}

SceneFrame* SceneFrame::Clone(SceneFrame* newRoot, CloneMap* copies) const {
    SceneFrame* copy = Create();
    // The top copy is its own root and hands that root down the recursion, so no RestoreRoots pass
    // is needed. The copied world matrix may be stale; CloneTree marks the finished tree for that
    // reason.
    copy->root = newRoot != nullptr ? newRoot : copy;
    copy->localMatrix = localMatrix;
    copy->worldMatrix = worldMatrix;
    copy->tag = tag;
    copy->partId = partId;
    copy->modelInfo = modelInfo;
    copy->name = name;
    if (skinHierarchy) {
        copy->SetSkinHierarchy(skinHierarchy->CloneAtRest());
    }
    if (copies != nullptr) {
        copies->emplace_back(this, copy);
    }
    for (const SceneFrame* source = child; source != nullptr; source = source->next) {
        SceneFrame* childCopy = source->Clone(copy->root, copies);
        childCopy->parent = copy;
        childCopy->next = copy->child;
        copy->child = childCopy;
    }
    return copy;
}

SceneFrame* SceneFrame::CloneTree(CloneMap* copies) const {
    SceneFrame* copy = Clone(nullptr, copies);
    copy->MarkDirty();
    return copy;
}

void SceneFrame::AddChild(SceneFrame* newChild) {
    if (newChild->parent != nullptr) {
        RemoveChild(newChild);
    }
    newChild->parent = this;
    newChild->next = child;
    child = newChild;
    // Roots come first because MarkDirty sets its flag through `root`; the other order would flag
    // the tree the frame has left.
    newChild->RestoreRoots();
    newChild->MarkDirty();
}

void SceneFrame::RemoveChild(SceneFrame* child) {
    if (child->parent != nullptr) {
        UnlinkFromList(child->parent->child, child, &SceneFrame::next);
        child->parent = nullptr;
        child->RestoreRoots();
    }
    // Without a parent the world matrix equals the local one: a frame at x 3 under a parent at x
    // 10 goes from 13 to 3.
    child->MarkDirty();
}

void SceneFrame::RestoreRoots() {
    root = parent != nullptr ? parent->root : this;
    ForAllChildren([](SceneFrame* below) { below->RestoreRoots(); });
}

void SceneFrame::Transform(const SceneMatrix& matrix, SceneCombine combine) {
    localMatrix.Transform(matrix, combine);
    MarkDirty();
}

void SceneFrame::Rotate(const CVector& axis, float degrees, SceneCombine combine) {
    localMatrix.Rotate(axis, degrees, combine);
    MarkDirty();
}

void SceneFrame::Scale(const CVector& scale, SceneCombine combine) {
    localMatrix.Scale(scale, combine);
    MarkDirty();
}

void SceneFrame::UpdateTree() {
    if (worldDirty) {
        worldMatrix = localMatrix;
    }
    // Reads worldDirty before it is cleared, so a changed root forces its whole tree to be
    // recomputed.
    UpdateChildren(worldDirty);
    worldDirty = false;
    hierarchyDirty = false;
}

void SceneFrame::UpdateChildren(bool parentChanged) {
    for (SceneFrame* below = child; below != nullptr; below = below->next) {
        const bool changed = parentChanged || below->worldDirty;
        if (changed) {
            SceneMatrix::Multiply(below->worldMatrix, below->localMatrix, worldMatrix);
            below->worldDirty = false;
        }
        // Clean frames are walked through as well, since a marked one may lie deeper. If just a
        // grandchild is marked, its parent keeps its matrix and the grandchild's subtree is
        // multiplied anew.
        below->UpdateChildren(changed);
    }
}

void SceneFrame::SetSkinHierarchy(std::unique_ptr<SceneSkinHierarchy> hierarchy) {
    // Frees the hierarchy held before. Elements refer to it by plain pointer and are not updated
    // here.
    skinHierarchy = std::move(hierarchy);
    if (skinHierarchy) {
        skinHierarchy->rootFrame = this;
    }
}

SceneSkinHierarchy* SceneFrame::FindHierarchy(const SceneElementGroup* group) {
    SceneSkinHierarchy* found = nullptr;
    if (group->frame != nullptr) {
        FindLastHierarchy(group->frame, found);
    }
    return found;
}
