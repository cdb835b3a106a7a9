// A plain view from behind and above, for remote-controlled cars.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"

using namespace CameraMath;

namespace {

constexpr float kHeight = 4.805052f;
constexpr float kSwingStartAngle = DegToRad(20.0f);
constexpr float kSwingEndAngle = DegToRad(2.0f);
constexpr float kGunshipCruiseSpeed = 3.13f; ///< Units per second.

bool IsAnyLookControlHeld() {
    const CPad& pad = CPad::Player();
    return pad.LookBackInVehicleHeld() || pad.LookBackOnFootHeld() || pad.LookLeftHeld() || pad.LookRightHeld();
}

} // namespace

void CCameraView::FollowAtFixedDistance(const CVector& point, float targetHeading) {
    fov = kDefaultFov;
    minDistance = 8.5f;
    maxDistance = 9.95f;
    // Measured from where the camera stood last frame, which is what makes it trail the car.
    horizontalDistance = Distance2D(source, point);
    heading = HeadingOf(point - source);
    pitch = DegToRad(25.0f);
    // Between the two limits the camera keeps its place in plan. From 12 units away it is drawn in
    // to 9.95, and from 5 it is pushed out to 8.5.
    source =
        Raised(point - LevelDirection(heading) * std::clamp(horizontalDistance, minDistance, maxDistance), kHeight);
    if (const CVehicle* vehicle = target->AsVehicle()) {
        SwingBehindVehicle(*vehicle, point, targetHeading);
    }

    lookAt = Raised(point, 0.6f);
    // Comes after any swing, so the place that is tested for obstructions is the final one.
    source = gCamera.AvoidObstructions(source, lookAt, fov);
    front = lookAt - source;
    resetPending = false;
    RebuildUpVector();
}

void CCameraView::SwingBehindVehicle(const CVehicle& vehicle, const CVector& point, float vehicleHeading) {
    const CVector velocity = vehicle.GetPointSpeed(kWorldUp);
    // Above cruising speed the gunship is followed along its path, since it need not face the way
    // it flies.
    const bool followsTravel = vehicle.modelIndex == FixedModel::Gunship &&
                               velocity.Length2D() * CFrameTimer::kStepsPerSecond > kGunshipCruiseSpeed;
    const float wanted = followsTravel ? HeadingOf(velocity) : vehicleHeading;
    const float turn = WrapRadiansClamped(wanted - heading);

    // A swing starts beyond 20 degrees but ends only within 2, so it does not flicker on and off
    // around one angle.
    if (DotProduct(vehicle.GetForward(), velocity) > 0.02f && std::abs(turn) > kSwingStartAngle &&
        !gCamera.m_interpolating) {
        swingActive = true;
    }
    if (!IsAnyLookControlHeld() && lookDirection != eLookDirection::Forward) {
        gCamera.RequestBehindPlayer();
    }
    if (!swingActive && !gCamera.m_forcedHeadingOn && !gCamera.HasSwingRequest()) {
        return;
    }

    ApproachRate(heading, headingRate, turn * (followsTravel ? 0.1f : 0.15f), followsTravel ? 0.003f : 0.007f);
    // A forced heading or a request overrides the gradual turn just made, and the camera jumps
    // there in this frame.
    if (gCamera.m_forcedHeadingOn) {
        heading = forcedHeading;
    } else if (gCamera.HasSwingRequest()) {
        heading = gCamera.m_frontRequest ? wanted + kPi : wanted;
    }
    // Moves the camera round the point at an unchanged distance in plan, and leaves its height
    // alone.
    source = CVector((point - LevelDirection(heading) * Distance2D(source, point)).XY(), source.z);
    if (std::abs(WrapRadiansClamped(wanted - heading)) < kSwingEndAngle) {
        swingActive = false;
    }
    // Cleared only after the heading has been taken from them; otherwise the same request would
    // hold the camera again next frame.
    gCamera.ClearSwingRequests();
}
