// The view from the driver's seat, or from a ped's own head.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "control/camera/views/HeadView.h"
#include "peds/Ped.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/bike/Bike.h"

using namespace CameraMath;

namespace {

constexpr float kSeatFov = 60.0f;

/// Feels straight ahead, and down to either side.
bool IsSomethingBeforeEyes(const CCameraView& view) {
    // The rays to the side have this length from the lens. The one ahead is measured from the
    // eyes, so it covers only 2.6 beyond the lens.
    constexpr float kReach = 3.0f;
    constexpr float kSideways = DegToRad(35.0f);
    constexpr float kDownwards = DegToRad(20.0f);

    const CVector lens = view.source + view.front * 0.4f;
    for (const CVector& far : {view.source + view.front * kReach,
                               lens + Direction(view.heading + kSideways, view.pitch - kDownwards) * kReach,
                               lens + Direction(view.heading - kSideways, view.pitch - kDownwards) * kReach}) {
        // One blocked ray is enough, and the others are then not tested.
        if (!CWorldGrid::TestLineOfSight(far, lens, kAllButPeds)) {
            return true;
        }
    }
    return false;
}

void LookFromHead(CCameraView& view, CPed& ped) {
    // The caller clears resetPending only after this has run. The heading it took from its
    // argument is replaced here by the ped's own, with a quarter turn added to suit Direction.
    if (view.resetPending) {
        view.heading = view.startHeading = ped.GetHeading() + kHalfPi;
        view.headViewObstructed = false;
        view.probeThisFrame = true;
    }
    view.source = HeadView::PlaceAtEyes(ped, ped.GetForward());

    const CPad& pad = CPad::Player();
    // The squared stick gives fine control near the centre: half the deflection turns at a quarter
    // of the rate. Scaling by the field of view ties the turn to the size of the picture.
    view.heading = WrapHeading(view.heading + SignedSquare(-pad.LookX()) * HeadView::kHeadingRate * view.fov);
    view.pitch = std::clamp(view.pitch + SignedSquare(pad.LookY()) * HeadView::kPitchRate * view.fov,
                            -HeadView::kMostPitchDown, HeadView::kMostPitchUp);
    view.front = Direction(view.heading, view.pitch);

    // The rays are cast only in frames that ask for it. Between them the last answer stays in
    // headViewObstructed, and the near clip below follows it every frame.
    if (view.probeThisFrame) {
        view.headViewObstructed = IsSomethingBeforeEyes(view);
    }
    if (view.headViewObstructed) {
        gCamera.SetNearClip(0.4f);
    }
    view.RebuildUpVector();
    gCamera.TurnTargetPedAlong(view.front);
}

/// In the vehicle's frame, on its centre line.
CVector EyesOverSeat(const CVehicle& vehicle) {
    CVector seat;
    if (const CVehicleModelInfo* model = CModelInfoStore::GetVehicle(vehicle.modelIndex)) {
        seat = model->vehicleType == eVehicleType::Boat ? model->positions[BoatPosition::FrontSeat]
                                                        : model->positions[CarPosition::FrontSeat];
    }
    return {0.0f, seat.y + 0.08f, seat.z + 0.62f};
}

void LookFromSeat(CCameraView& view, CVehicle& vehicle) {
    CBike* bike = vehicle.AsBike();
    if (bike != nullptr) {
        // Must come before body is chosen, since everything below reads the lean matrix through
        // it.
        bike->CalculateLeanMatrix();
    }
    const CMatrix& body = bike != nullptr ? bike->leanMatrix : vehicle.matrix;
    view.fov = kSeatFov;
    view.source = vehicle.GetPosition() + body.RotateVector(EyesOverSeat(vehicle));
    if (bike != nullptr && bike->driver != nullptr) {
        // Only the height comes from the rider's neck, moved on by one time step of travel. The
        // place in plan remains that of the seat.
        view.source.z =
            bike->driver->GetBonePosition(PedBodyPart::Neck).z + bike->moveSpeed.z * CFrameTimer::timeStep + 0.15f;
    } else if (vehicle.IsBoat()) {
        view.source.z += 0.5f;
    }
    // On its roof, the seat is at the level of the road.
    view.bumpHeight = vehicle.IsOverturned() ? std::min(view.bumpHeight + 0.03f, 0.5f) : 0.0f;
    // The lift grows by 0.03 a frame, reaching its limit of 0.5 in the 17th, and falls to 0 at
    // once when the vehicle is upright again.
    view.source.z += view.bumpHeight;

    view.front = body.forward.Normalised();
    view.up = UpFromHint(view.front, body.up);
    if (bike != nullptr) {
        // Down along the leaning up, then up along the world's. An upright bike gains 0.3 in
        // height. At a lean of 30 degrees the lens moves 0.35 towards the outer side and gains
        // about 0.39. This needs the leaning up vector, so it precedes the rebuild.
        view.source = Raised(view.source - view.up * 0.7f, 1.0f);
        view.ShrinkNearClipUntilClear(0.1f);
        view.RebuildUpVector();
    }
}

} // namespace

void CCameraView::VehicleCloseView(float targetHeading) {
    fov = kDefaultFov;
    // Leaving here keeps resetPending set, so the view still starts afresh in the first frame in
    // which the target has a render object.
    if (target->renderObject == nullptr) {
        return;
    }
    if (resetPending) {
        heading = startHeading = targetHeading;
        pitch = 0.0f;
        bumpHeight = 0.0f;
        gCamera.m_sideStepAmount = 0.0f;
    }
    if (CPed* ped = target->AsPed()) {
        LookFromHead(*this, *ped);
    } else if (CVehicle* vehicle = target->AsVehicle()) {
        LookFromSeat(*this, *vehicle);
    }
    lookAt = source + front * 3.0f;
    resetPending = false;
}
