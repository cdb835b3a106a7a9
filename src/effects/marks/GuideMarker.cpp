/*
 * Holds one target point and a switch, both shared by the whole program, and asks the world
 * markers for an arrow on each Render while the switch is on. Clear drops only the switch, so the
 * last target can still be read afterwards.
 */
#include "effects/marks/GuideMarker.h"

#include "control/camera/Camera.h"
#include "effects/marks/WorldMarkers.h"
#include "world/WorldGrid.h"

namespace {

constexpr OwnerKey kGuideId = static_cast<OwnerKey>(-1);
constexpr float kGroundHeightRequest = -100.0f; ///< A height at or below this asks for the ground's.
constexpr float kAhead = 3.0f;                  ///< Units in front of the camera.
constexpr float kAbove = 0.8f;
constexpr RgbaColour kGuideColour{0, 139, 64, 200};

} // namespace

void CGuideMarker::Init() {}

void CGuideMarker::Set(float x, float y, float z) {
    active = true;
    if (z <= kGroundHeightRequest) {
        z = CWorldGrid::GroundHeightAt(x, y);
    }
    target = {x, y, z};
}

void CGuideMarker::Clear() {
    active = false;
}

void CGuideMarker::Render() {
    if (!active) {
        return;
    }
    const CVector& eye = gCamera.m_matrix.position;
    const CVector& look = gCamera.m_matrix.forward;
    // The offset follows the view, and the lift is along world z: an eye at (0, 0, 10) looking
    // along +y gives (0, 3, 10.8).
    CVector position(eye.x + kAhead * look.x, eye.y + kAhead * look.y, eye.z + kAbove + kAhead * look.z);
    CWorldMarkers::Place(kGuideId, MarkerType::RaceArrow, position, kGuideColour, 1, 0.8f, 1.0f, 0.0f, 1.0f, &target,
                         false, false);
}
