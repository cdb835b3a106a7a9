#pragma once

#include "render/renderer/SortedDrawList.h"
#include "render/scene/SceneElementGroup.h"

#include <cstdint>

class CEntity;
class SceneCamera;
class SceneFrame;

class CBaseModelInfo;

/// Masks in an element's `visibilityFlags`: what kind of vehicle part it is.
namespace PartVisibility {
enum Mask : uint16_t {
    Intact = 0x1,
    Damaged = 0x2,
    Left = 0x4,
    Right = 0x8,
    Front = 0x10,
    Rear = 0x20,
    Extra = 0x40,
    Windscreen = 0x80,
    AlwaysCulledFromBehind = 0x100,
    RearDoor = 0x200,
    FrontDoor = 0x400,
    NeverCulled = 0x800,
};
} // namespace PartVisibility

/// Decides which elements of a model are drawn, and in what order.
class CRenderVisibility {
public:
    static void Init();
    /// Once for each picture, before anything is drawn.
    static void SetupFrame(SceneCamera* camera);

    /// Records the model with the group's root frame and picks the group's visibility callback.
    static void SetGroupModelInfo(SceneElementGroup* group, CBaseModelInfo* model);
    /// The model record of a frame: a group's model on its root, or a part record.
    static void SetFrameModelInfo(SceneFrame* frame, CBaseModelInfo* model);
    static CBaseModelInfo* GetFrameHierarchyInfo(const SceneFrame* frame);
    /// Records the model's number with the element; null, or a model outside the store, gives none.
    static void SetModelIndex(SceneElement* element, const CBaseModelInfo* model);
    /// The model of the recorded number, or null.
    static CBaseModelInfo* GetModelInfo(const SceneElement* element);

    /// Of an element, or of a group's first element; opaque for null and for an empty group.
    static int GetAlpha(SceneObject* object) {
        if (object == nullptr) {
            return SceneElement::kOpaque;
        }
        const SceneElementGroup* group = object->AsGroup();
        const SceneElement* element = group != nullptr ? group->GetFirstElement() : object->AsElement();
        return element != nullptr ? element->alpha : SceneElement::kOpaque;
    }
    /// Of an element, or of every element of a group; null is allowed.
    static void SetAlpha(SceneObject* object, int alpha) {
        if (object == nullptr) {
            return;
        }
        if (SceneElement* element = object->AsElement()) {
            element->alpha = alpha;
        } else if (const SceneElementGroup* group = object->AsGroup()) {
            group->ForAllElements([alpha](SceneElement* member) { member->alpha = alpha; });
        }
    }

    /// The alpha of the group's first element; opaque for an empty group.
    static int GetGroupElementAlpha(SceneElementGroup* group) { return GetAlpha(group); }

    /// The fade of a whole group; opaque for anything else.
    static int GetGroupAlpha(SceneObject* object) {
        const SceneElementGroup* group = object != nullptr ? object->AsGroup() : nullptr;
        return group != nullptr ? group->alpha : SceneElement::kOpaque;
    }

    static void SetGroupAlpha(SceneObject* object, int alpha) {
        if (SceneElementGroup* group = object != nullptr ? object->AsGroup() : nullptr) {
            group->alpha = alpha;
        }
    }

    static float DistanceSquaredToCamera(const CVector& point);

    // Entities that are see-through or fading, drawn from far to near.
    using SortedEntities = SortedDrawList<CEntity, 200>;
    static void ClearSortedEntityList();
    /// False when the list is full.
    static bool InsertEntityIntoSortedList(CEntity& entity, float distance);
    static const SortedEntities& GetSortedEntities();
    static void RenderSortedEntities();

    // Around the draw of one vehicle, whose callbacks hold its see-through parts back.
    static void SetupVehicleVariables(SceneObject* object);
    static void ClearSortedElementList();
    static void RenderSortedElements();

    static void SetElementFlags(SceneElement* element, uint16_t mask) { element->visibilityFlags |= mask; }
    static void ClearElementFlags(SceneElement* element, uint16_t mask) { element->visibilityFlags &= ~mask; }
    static uint16_t GetElementFlags(const SceneElement* element) { return element->visibilityFlags; }

    // Element callbacks. Each draws its element only within its own range of camera distances.
    static void RenderVehicleVeryLowDetail(SceneElement* element);
    static void RenderVehiclePartHiDetail(SceneElement* element);
    static void RenderVehiclePartHiDetailAlpha(SceneElement* element);
    static void RenderBigVehiclePartHiDetail(SceneElement* element);
    static void RenderBigVehiclePartHiDetailAlpha(SceneElement* element);
    static void RenderElementByLodDistance(SceneElement* element);
    static void RenderTopRotor(SceneElement* element);
    static void RenderRearRotor(SceneElement* element);
    static void RenderIfFar(SceneElement* element);
    static void RenderPlanePartLowDetail(SceneElement* element);
    static void RenderPlanePartHiDetail(SceneElement* element);
    static void RenderPlanePartLowDetailAlpha(SceneElement* element);
    static void RenderPlanePartHiDetailAlpha(SceneElement* element);
    static void RenderBoatHiDetail(SceneElement* element);
    static void RenderBoatLowDetail(SceneElement* element);
    static void RenderIfNear(SceneElement* element);
    static void RenderFarWithAlpha(SceneElement* element);
    static void RenderPedLowDetail(SceneElement* element);
};
