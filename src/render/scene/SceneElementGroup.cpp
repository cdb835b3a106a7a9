/*
 * Copies, draws and tears down a model instance, in which elements point at frames of the group's
 * tree. That link sets the order of work: Clone copies the frames first and uses the pairs to
 * place each element copy, while Destroy frees the elements before the frames they are chained to.
 */
#include "render/scene/SceneElementGroup.h"

#include "render/scene/IntrusiveList.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/anim/ElementGroupAnimData.h"

#include <algorithm>
#include <vector>

SceneElementGroup* SceneElementGroup::Create() {
    return new SceneElementGroup;
}

void SceneElementGroup::Destroy(SceneElementGroup* group) {
    if (group == nullptr) {
        return;
    }
    if (group->animation != nullptr) {
        RemoveAllAssocs(group);
        CElementGroupAnimData::Destroy(group->animation);
    }
    group->ForAllElements(SceneElement::Destroy);
    SceneFrame::DestroyTree(group->frame);
    delete group;
}

SceneElementGroup* SceneElementGroup::Clone() const {
    SceneElementGroup* copy = Create();
    copy->visibilityCallback = visibilityCallback;
    SceneFrame::CloneMap frames;
    if (frame != nullptr) {
        copy->frame = frame->CloneTree(&frames);
    }
    ForAllElements([&](const SceneElement* element) {
        const auto cloned =
            std::find_if(frames.begin(), frames.end(), [&](const auto& pair) { return pair.first == element->frame; });
        // An element on a frame outside the tree ends the visit, so the elements after it are not
        // copied either.
        if (cloned == frames.end()) {
            return false;
        }
        SceneElement* elementCopy = element->Clone();
        elementCopy->SetFrame(cloned->second);
        copy->AddElement(elementCopy);
        return true;
    });
    return copy;
}

void SceneElementGroup::AddElement(SceneElement* element) {
    // An element has a single nextInGroup link, so it must leave its old list first.
    if (element->group != nullptr) {
        element->group->RemoveElement(element);
    }
    element->group = this;
    element->nextInGroup = firstElement;
    firstElement = element;
}

void SceneElementGroup::RemoveElement(SceneElement* element) {
    if (element->group == this) {
        UnlinkFromList(firstElement, element, &SceneElement::nextInGroup);
        element->group = nullptr;
    }
}

void SceneElementGroup::Render() {
    ForAllElements([](SceneElement* element) {
        if (element->IsRendered() && element->frame != nullptr) {
            // The result is dropped: the call brings the frame's tree up to date before the
            // callback runs.
            element->frame->GetWorldMatrix();
            element->renderCallback(element);
        }
    });
}

bool SceneElementGroup::HasSkin() const {
    return firstElement != nullptr && firstElement->geometry != nullptr && firstElement->geometry->skin;
}

SceneSkinHierarchy* SceneElementGroup::GetSkinHierarchy() const {
    return firstElement != nullptr ? firstElement->skinHierarchy : nullptr;
}

void SceneElementGroup::GetBoneOffsets(std::span<CVector> offsets) const {
    const SceneSkinHierarchy* hierarchy = GetSkinHierarchy();
    if (!HasSkin() || hierarchy == nullptr || offsets.empty()) {
        return;
    }
    const std::span<const SceneMatrix> inverses = firstElement->geometry->skin->GetInverseMatrices();
    const size_t count = std::min({inverses.size(), hierarchy->nodes.size(), offsets.size()});

    offsets[0] = {};
    std::vector<size_t> stack;
    size_t parent = 0;
    for (size_t bone = 1; bone < count; ++bone) {
        // Inverting a bone's inverse bind matrix gives its place in the model, which the parent's
        // inverse matrix then turns into the parent's space. Without rotation, a parent at z 2 and
        // a bone at z 5 give 3.
        offsets[bone] = inverses[parent].TransformPoint(SceneMatrix::Invert(inverses[bone]).position);
        const uint8_t nodeFlags = hierarchy->nodes[bone].nodeFlags;
        // Push saves the current parent for a later sibling, and pop brings the saved one back for
        // the next bone. If bone 1 has push and bone 2 has pop, bone 2 hangs on 1 and bone 3 on 0
        // again. Push is handled first, so a bone with both flags leaves the parent unchanged.
        if ((nodeFlags & SceneSkinNode::kPush) != 0) {
            stack.push_back(parent);
        }
        if ((nodeFlags & SceneSkinNode::kPop) == 0) {
            parent = bone;
        } else if (!stack.empty()) {
            parent = stack.back();
            stack.pop_back();
        }
    }
}
