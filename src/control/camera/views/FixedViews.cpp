// Views from a given place.

#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"

using namespace CameraMath;

namespace {

constexpr CVector2D kLocation = CCameraView::kFixedLocation;

/// Time steps until the view at the top of the location may change from near (+) or far (-). One copy, whichever
/// view runs the location, and a reset of the camera leaves it alone.
float placementCountdown = 0.0f;

void LookFromFixedPlace(CCameraView& view, const CVector& point) {
    view.lookAt = point;
    view.RebuildUpVector();
    view.up = UpFromHint(view.front, view.upOffset + kWorldUp);
    view.fov = gCamera.m_fovOverride ? gCamera.m_fovOverrideValue : kDefaultFov;
}

/// At the top of the location the camera stays inside or outside for a moment after the player has crossed over.
void PlaceAtTop(CCameraView& view, const CVector& point) {
    constexpr float kInnerRadius = 3.2f;
    constexpr float kDelay = 24.0f; ///< Time steps.
    constexpr float kOuterHeight = 57.5f;

    const bool inside = Distance(point.XY(), kLocation) <= kInnerRadius;
    float& countdown = placementCountdown;
    if (countdown > 0.0f || (inside && countdown == 0.0f)) {
        countdown = inside ? kDelay : countdown - CFrameTimer::timeStep;
        view.front = Flattened(point - CVector(kLocation, 0.0f));
        view.source = CVector(kLocation - view.front.XY() * 2.0f, point.z);
    } else {
        countdown = inside ? countdown + CFrameTimer::timeStep : -kDelay;
        view.front = (CVector(kLocation, kOuterHeight) - point).Normalised();
        view.source = CVector(point.XY() - view.front.XY() * 5.0f, kOuterHeight);
    }
}

void PlaceAbove(CCameraView& view, const CVector& point) {
    constexpr float kDistance = 4.0f;
    constexpr float kCeiling = 55.0f;

    placementCountdown = 0.0f;
    const CVector pivot(kLocation, point.z + kDistance);
    view.source = pivot - (point - pivot).Normalised() * kDistance;
    view.source.z = std::min(view.source.z, kCeiling);
    view.front = point - view.source;
}

} // namespace

void CCameraView::FixedPoint(const CVector& point) {
    lookDirection = eLookDirection::Forward;
    source = fixedSource;
    front = point - source;
    LookFromFixedPlace(*this, point);
}

void CCameraView::AimTransition(const CVector& point) {
    lookAt = Raised(point, lookAtRaise);
    front = lookAt - fixedSource;
    // The lens is cleared with the field of view that the view had so far.
    source = gCamera.AvoidObstructions(fixedSource, lookAt, fov);
    RebuildUpVector();
    up = (up + upOffset).Normalised();
    front = UnitCross(UnitCross(up, front), up);
    fov = kDefaultFov;
}

void CCameraView::FixedLocationView(const CVector& point) {
    constexpr float kTopHeight = 57.0f;
    if (point.z > kTopHeight) {
        PlaceAtTop(*this, point);
    } else {
        PlaceAbove(*this, point);
    }
    LookFromFixedPlace(*this, point);
}
