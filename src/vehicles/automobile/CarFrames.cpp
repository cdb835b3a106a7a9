/*
 * Switches the elements of a car part's frame between drawn and hidden, and turns the frame
 * itself. ShowPartVariant sets the rendered state of the elements from their flag bits, and
 * FindVisiblePartObject later reads that state back. A door's single angle becomes a rotation
 * matrix in PoseDoorFrame, which leaves the writing to PoseFrame.
 */
#include "vehicles/automobile/CarFrames.h"

#include "base/Matrix.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneFrame.h"
#include "vehicles/VehicleDoor.h"

void ShowPartVariant(SceneFrame* frame, PartVariant variant) {
    if (frame == nullptr) {
        return;
    }
    frame->ForAllObjects([variant](SceneElement* element) {
        // An element with neither bit set, or with both, equals neither Intact nor Damaged, so
        // asking for one of those hides it.
        const auto own = static_cast<PartVariant>(CRenderVisibility::GetElementFlags(element) &
                                                  (PartVisibility::Intact | PartVisibility::Damaged));
        element->SetRendered(variant != PartVariant::None && own == variant);
    });
}

// Gives null for a null frame, an empty one, or one whose elements are all hidden.
SceneElement* FindVisiblePartObject(const SceneFrame* frame) {
    SceneElement* element = frame != nullptr ? frame->GetFirstObject() : nullptr;
    while (element != nullptr && !element->IsRendered()) {
        element = element->nextOnFrame;
    }
    return element;
}

void HideFirstElement(SceneFrame* frame) {
    if (frame != nullptr && frame->GetFirstObject() != nullptr) {
        frame->GetFirstObject()->SetRendered(false);
    }
}

void SetPartNeverCulled(SceneFrame* frame, bool neverCulled) {
    if (frame == nullptr) {
        return;
    }
    frame->ForAllObjects([neverCulled](SceneElement* element) {
        if (neverCulled) {
            CRenderVisibility::SetElementFlags(element, PartVisibility::NeverCulled);
        } else {
            CRenderVisibility::ClearElementFlags(element, PartVisibility::NeverCulled);
        }
    });
}

void PoseFrame(SceneFrame* frame, const CMatrix& rotation) {
    if (frame != nullptr) {
        frame->localMatrix = {rotation.right, rotation.forward, rotation.up, frame->localMatrix.position};
        // The matrix was written directly, so the frame has to be told that it changed.
        frame->MarkDirty();
    }
}

void PoseDoorFrame(SceneFrame* frame, const CVehicleDoor& door) {
    CVector angles;
    angles[static_cast<int>(door.axis)] = door.angle;
    PoseFrame(frame, CMatrix::Rotation(angles.x, angles.y, angles.z));
}
