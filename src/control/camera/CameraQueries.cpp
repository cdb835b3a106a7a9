// What the rest of the game asks about the picture.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "display/Culling.h"
#include "frontend/text/DrawSettings.h"
#include "gameplay/weapons/BulletsInFlight.h"
#include "render/scene/SceneCamera.h"
#include "world/WorldGrid.h"

using namespace CameraMath;

namespace {

/// The angle from the middle of the picture, for each degree of field of view and whole screen.
constexpr float kCrosshairAngle = 0.015707962f;

} // namespace

// Derives the view matrix, the side planes and the headings from m_matrix. It has to run again
// after each change of that matrix or of the field of view, or the sphere tests and headings would
// lag behind.
void CCamera::UpdateViewMatrix() {
    m_viewMatrix = m_matrix.InverseOrthonormal();
    m_viewMatrix.right.w = m_viewMatrix.forward.w = m_viewMatrix.up.w = 0.0f;
    m_viewMatrix.position.w = 1.0f;

    // The planes are in camera space, where y is depth, and their normals point outwards. A field
    // of view of 70 degrees gives half angles of 35 across and 24.5 upright. A point straight
    // ahead has a negative product with all four and so lies inside.
    const float across = DegToRad(CDrawSettings::fieldOfView * 0.5f);
    const float upright = across * 0.7f;
    m_sidePlanes = {CVector(std::cos(across), -std::sin(across), 0.0f, 1.0f),
                    CVector(-std::cos(across), -std::sin(across), 0.0f, 1.0f),
                    CVector(0.0f, -std::sin(upright), -std::cos(upright), 1.0f),
                    CVector(0.0f, -std::sin(upright), std::cos(upright), 1.0f)};

    CVector& forward = m_matrix.forward;
    // Looking straight up or down gives no heading, so m_heading keeps its last value. The nudge
    // leaves a length that can be normalised for m_forward2D.
    if (forward.x == 0.0f && forward.y == 0.0f) {
        forward.x = 0.0001f;
    } else {
        m_heading = std::atan2(forward.x, forward.y);
    }
    m_forward2D = forward.XY().Normalised();
}

void CCamera::UpdateHeadroom() {
    constexpr uint32_t kFramesPerSample = 12;
    constexpr float kFramesToSettle = 6.0f;
    constexpr float kOpenSky = 20.0f;
    constexpr float kEyesAhead = 0.5f;    ///< Units ahead of the camera to look for a roof, seen from the eyes.
    constexpr float kPictureAhead = 5.0f; ///< The same for every other view.

    const uint32_t frame = CFrameTimer::frameCounter % kFramesPerSample;
    // The probe is made once in 12 frames, and the frames between only blend its results.
    if (frame == 0) {
        const CEntity* target = ActiveView().target;
        const bool fromTheEyes = (IsWeaponMode(ActiveMode()) || ActiveMode() == eCamMode::CloseVehicle) &&
                                 target != nullptr && target->IsPed();
        const CVector point = m_matrix.position + m_matrix.forward * (fromTheEyes ? kEyesAhead : kPictureAhead);
        CCollisionContact contact;
        CEntity* roof = nullptr;
        const bool covered = CWorldGrid::ProbeVertical(point, point.z + kOpenSky, contact, roof, {.buildings = true});
        m_headroomOld = m_headroomNew;
        // With no building overhead within 20 units the headroom counts as 20.
        m_headroomNew = covered ? contact.point.z - point.z : kOpenSky;
    }
    // The blend runs on past the newest sample until the next one is taken.
    const float share = static_cast<float>(frame + 1) / kFramesToSettle;
    // The share reaches 1 on the sixth frame and 2 on the twelfth. With an old value of 4 and a
    // new one of 10, the headroom is 10 on the sixth and 16 on the twelfth.
    m_headroom = m_headroomOld * (1.0f - share) + m_headroomNew * share;
}

bool CCamera::SphereInView(const CVector& centre, float radius) const {
    // A sphere that crosses an edge of the picture still counts as in view.
    return PerformSphereCullCheck(centre + gRenderOffset, radius, ECullSpace::World) != ECullResult::Outside;
}

// The side planes are those of the main view, so another matrix is tested with the same field of
// view. A sphere is rejected only when it lies wholly beyond one plane.
bool CCamera::SphereInFrustumOfMatrix(const CVector& centre, const CMatrix& viewMatrix, float radius) const {
    CVector point;
    TransformPointByMatrix(point, viewMatrix, centre);
    return m_nearClip <= point.y + radius && point.y - radius <= m_farClip &&
           std::all_of(m_sidePlanes.begin(), m_sidePlanes.end(),
                       [&](const CVector& plane) { return DotProduct(point, plane) <= radius; });
}

eLookDirection CCamera::GetLookDirection() const {
    switch (ActiveMode()) {
    case eCamMode::FollowPed:
    case eCamMode::CloseVehicle:
    case eCamMode::FollowVehicle:
    case eCamMode::FollowBoat:
        return ActiveView().lookDirection;
    default:
        return eLookDirection::Forward;
    }
}

bool CCamera::IsLookingAsideInCloseView() const {
    return ActiveMode() == eCamMode::CloseVehicle && ActiveView().lookDirection != eLookDirection::Forward;
}

bool CCamera::IsLookingForwardInCloseView() const {
    return ActiveMode() == eCamMode::CloseVehicle && ActiveView().lookDirection == eLookDirection::Forward;
}

bool CCamera::GetAimRay(const CVector& from, CVector& start, CVector& end, float range) const {
    const CCameraView& view = ActiveView();
    // Looking back, the picture does not show where the player aims, so the ray follows the
    // target's own facing and the result is false. Without a target it has no length.
    if (CPad::Player().LookBackOnFootHeld()) {
        start = from;
        end = view.target != nullptr ? start + view.target->GetForward() * range : start;
        return false;
    }
    const float angle = view.fov * kCrosshairAngle;
    // A crosshair at 0.5 adds nothing. At a height of 0.4 with a field of view of 70, the ray
    // tilts up by 0.11 radians, about 6 degrees.
    CVector direction = view.front + view.up * std::tan(angle * (0.5f - m_crosshairY));
    direction += CrossProduct(view.front, view.up) *
                 std::tan(CDrawSettings::aspectRatio * kCrosshairAngle * (m_crosshairX - 0.5f) * view.fov);
    direction.Normalise();
    // Starts level with the given point instead of at the lens, so that nothing between the camera
    // and the shooter is hit. This needs a direction of unit length.
    start = view.source + direction * DotProduct(from - view.source, direction);
    end = start + direction * range;
    return true;
}

float CCamera::GetAimPitch() const {
    // Upwards is negative: a crosshair above the middle and a front that points up both lower the
    // result.
    return (m_crosshairY - 0.5f) * kCrosshairAngle * ActiveView().fov - SafeAsin(ActiveView().front.z);
}
