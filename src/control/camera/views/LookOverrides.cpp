// Looking behind and to the sides. These replace the view's own result for one frame.

#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/AttributeZones.h"
#include "vehicles/Boat.h"
#include "world/collision/CollisionModel.h"

using namespace CameraMath;

namespace {

constexpr float kNearClipInSeat = 0.25f;
constexpr float kBoatSeatRaise = 0.5f; ///< By which the seat view stands higher in a boat.

void LookBehindFromOutside(CCameraView& view, const CVehicle& vehicle) {
    const CVector& position = vehicle.GetPosition();
    // The chase view's own distance, which it stored in `maxDistance`, keeps the vehicle the same
    // size when the view flips.
    const float distance = view.mode == eCamMode::FollowVehicle ? view.maxDistance : 15.5f;
    const CVector ahead((position + Flattened(vehicle.GetForward()) * distance).XY(), view.source.z);
    view.source = gCamera.AvoidObstructions(ahead, position, view.fov);
    view.front = position - view.source;
    view.RebuildUpVector();
}

/// How far forward the camera must go to look back at the rider's face.
float DistancePastRider(const CVehicle& bike, const CVector& forward) {
    if (bike.driver == nullptr) {
        return 1.1f;
    }
    // The head is moved on by one step of the bike's travel. A head 0.2 ahead of the bike's middle
    // puts the camera 1.5 ahead; one behind the middle counts as 0, so the camera never goes less
    // than 1.3 forward.
    const CVector head = bike.driver->GetBonePosition(PedBodyPart::Head) + bike.moveSpeed * CFrameTimer::timeStep;
    return std::max(DotProduct(forward, head - bike.GetPosition()), 0.0f) + 1.3f;
}

void LookBehindFromSeat(CCameraView& view, const CVehicle& vehicle) {
    gCamera.SetNearClip(kNearClipInSeat);
    const CVector forward = vehicle.GetForward().Normalised();
    view.front = -forward;
    if (vehicle.IsBoat()) {
        view.source.z -= kBoatSeatRaise;
    }
    if (vehicle.IsBike()) {
        view.source += forward * DistancePastRider(vehicle, forward);
        view.up = vehicle.GetUp();
    } else if (vehicle.GetHandlingClass() == eHandlingClass::Heli) {
        // From a helicopter's seat this looks down through the floor, so the forward axis takes
        // over as up.
        view.front = -vehicle.GetUp();
        view.up = forward;
        view.source -= vehicle.GetUp() * 0.25f;
    } else {
        view.source += forward * 0.25f;
    }
}

// Mirrors the camera through the look-at point to the far side, keeping the ped between them, and
// then looks back.
void LookBehindOnFoot(CCameraView& view) {
    const CVector opposite = Raised(view.lookAt + Flattened(view.lookAt - view.source) * 4.5f, 1.15f);
    view.source = gCamera.AvoidObstructions(opposite, view.target->GetPosition(), view.fov);
    view.front = view.lookAt - view.source;
    view.RebuildUpVector();
}

/// The camera stands on the other side, and looks across the roof.
void LookAsideFromOutside(CCameraView& view, const CVehicle& vehicle, bool left) {
    const CVector& position = vehicle.GetPosition();
    const bool boatView = view.mode == eCamMode::FollowBoat;
    const CBoat* boat = vehicle.AsBoat();
    float height = view.source.z;
    // A boat's own camera height is used only where no low roof hangs over the player; otherwise
    // the height of the view stays.
    if (boatView && boat != nullptr && boat->boatHandling != nullptr && !CAttributeZones::IsPlayerUnderLowRoof()) {
        height = position.z + boat->boatHandling->cameraHeight;
    }
    const float distance = view.mode == eCamMode::FollowVehicle ? view.maxDistance : 9.0f;
    const CVector side = LevelDirection(HeadingOf(vehicle.GetForward()) + (left ? -kHalfPi : kHalfPi));
    view.source = gCamera.AvoidObstructions({(position + side * distance).XY(), height}, position, view.fov);

    const CBox3D& box = vehicle.GetColModel().boundingBox;
    // The roof edge on the camera's side, which rises or sinks as the vehicle rolls.
    const float roofEdge =
        position.z + vehicle.GetUp().z * box.max.z + vehicle.GetRight().z * (left ? box.max.x : box.min.x);
    // An obstruction may have pulled the camera below the roof, so it is lifted again, though not
    // beyond the height first wanted. With a height of 3, a roof edge at 2, a look-at point at 1.5
    // and the camera at 1.2, it ends at 2.1.
    view.source.z = std::max(view.source.z, std::min(height, std::max(view.lookAt.z, roofEdge) + 0.1f));
    view.front = Raised(position - view.source, boatView ? 2.3f : 1.1f);
    view.RebuildUpVector();
}

void LookAsideFromSeat(CCameraView& view, const CVehicle& vehicle, bool left) {
    gCamera.SetNearClip(kNearClipInSeat);
    if (vehicle.IsBoat() && vehicle.driver != nullptr) {
        CPed& driver = *vehicle.driver;
        // The driver must be seated and the frame and bones updated, in this order, before the
        // neck is read, or its position would be that of an earlier pose.
        driver.PlaceOnSeat();
        driver.UpdateRenderFrame();
        driver.UpdateBoneMatrices();
        view.source = driver.GetBonePosition(PedBodyPart::Neck) + vehicle.GetRight() * (left ? 0.7f : 0.3f) +
                      vehicle.GetUp() * 0.2f;
    } else if (vehicle.IsBoat()) {
        view.source.z -= kBoatSeatRaise;
    }
    // In a boat with a driver this brings the 0.3 to the right down to -0.05, while looking left
    // keeps 0.7.
    if (!left && !vehicle.IsBike()) {
        view.source -= vehicle.GetRight() * 0.35f;
    }
    view.up = vehicle.GetUp().Normalised();
    view.front = UnitCross(vehicle.GetForward(), view.up) * (left ? -1.0f : 1.0f);
    if (vehicle.IsBike()) {
        view.source -= view.front * 1.45f;
    }
}

// The target must be a vehicle here, as the result of `AsVehicle` is used without a test.
// `LookLeft` and `LookRight` pass that demand on to their callers.
void LookAside(CCameraView& view, bool left) {
    const CVehicle& vehicle = *view.target->AsVehicle();
    if (view.mode == eCamMode::CloseVehicle) {
        LookAsideFromSeat(view, vehicle, left);
    } else {
        LookAsideFromOutside(view, vehicle, left);
    }
}

} // namespace

// Neither a player on a train nor one on foot sets `lookingBehind`; on the train the view is left
// as it was.
void CCameraView::LookBehind() {
    if (GetCurrentPlayerTrain() != nullptr) {
        return;
    }
    const CVehicle* vehicle = target->AsVehicle();
    if (vehicle == nullptr) {
        LookBehindOnFoot(*this);
        return;
    }
    lookingBehind = true;
    if (mode == eCamMode::CloseVehicle) {
        LookBehindFromSeat(*this, *vehicle);
    } else {
        LookBehindFromOutside(*this, *vehicle);
    }
}

void CCameraView::LookLeft() {
    lookingLeft = true;
    LookAside(*this, true);
}

void CCameraView::LookRight() {
    lookingRight = true;
    LookAside(*this, false);
}
