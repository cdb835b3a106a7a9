// Two views of a ped from the side: a wide still one, and a close one that rises over whatever crowds it.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

#include <utility>

using namespace CameraMath;

namespace {

// Both candidates stand 125 degrees from the ped's heading, and the smaller wrapped difference
// from the camera's heading wins. With the ped at 0 and the camera at 100 degrees, left is 25 away
// and right 135, so left is chosen. A tie goes to right. The result is not wrapped, so callers
// must wrap any difference they take from it.
float NearerSide(float cameraHeading, float pedHeading) {
    constexpr float kSideAngle = DegToRad(125.0f);
    const float left = pedHeading + kSideAngle;
    const float right = pedHeading - kSideAngle;
    return std::abs(WrapRadiansClamped(left - cameraHeading)) < std::abs(WrapRadiansClamped(right - cameraHeading))
               ? left
               : right;
}

// Must run after source has been rebuilt for the frame, because raise is added to source.z and
// would otherwise pile up from frame to frame.
void RiseOverObstacles(CCameraView& view) {
    const float wanted = std::max(view.sideVehicleHeight, view.crowdHeight);
    if (view.raise < wanted) {
        ApproachRate(view.raise, view.raiseRate, (wanted - view.raise) * 0.15f, 0.04f);
    } else {
        // Sinks towards zero, not towards wanted. Once raise drops below wanted, the other branch
        // lifts it again.
        ApproachRate(view.raise, view.raiseRate, -0.08f * view.raise, 0.0175f);
    }
    view.source.z += view.raise;
}

/// Whether the ped is at the lens, or soon will be.
bool CrowdsCamera(const CCameraView& view, const CPed& ped, const CPed& player) {
    constexpr float kReach = 2.1f;

    const CVector offset = ped.GetPosition() - gCamera.m_matrix.position;
    // Adding raise measures the ped against the camera's height before it was lifted. A camera
    // raised by 1.8 over a ped gives -1.8 + 1.8 = 0, so the ped still counts. Without this, the
    // rise itself would clear the ped and the camera would sink back onto him.
    if (ped.state == ePedState::Dead || std::abs(offset.z + view.raise) >= 1.0f) {
        return false;
    }
    const float gap = offset.Length() - kReach;
    const CVector cameraSpeed = view.front * DotProduct(player.moveSpeed, view.front);
    // Positive when the two draw nearer. Only the player's speed along the view's front stands in
    // for the camera's own.
    const float closingSpeed = DotProduct(cameraSpeed - ped.moveSpeed, offset.Normalised());
    // crowdHeight still holds the previous result here. A ped 1.5 beyond reach and closing at 0.1
    // is 15 steps away: enough to keep a raised camera up, but not to start a rise. The wide gap
    // between the limits stops the camera from bobbing.
    const float stepsAhead = view.crowdHeight > 0.0f ? 75.0f : 7.5f;
    // The lower bound on closingSpeed also keeps the division away from zero and from peds who
    // move off.
    return gap < 0.0f || (closingSpeed > 0.01f && gap / closingSpeed < stepsAhead);
}

float HeightOverCrowd(const CCameraView& view, const CPed& player) {
    constexpr float kOverHeads = 1.8f;
    float height = 0.0f;
    for (const CPed* ped : player.nearbyPeds) {
        if (ped != nullptr && CrowdsCamera(view, *ped, player)) {
            // Peds below the player count as level with him, so one crowding ped gives at least
            // 1.8. One standing 0.5 higher gives 2.3, and the greatest value wins.
            height = std::max(height, std::max(ped->GetPosition().z - player.GetPosition().z, 0.0f) + kOverHeads);
        }
    }
    return height;
}

void ProbeForVehicles(CCameraView& view, const CVector& pedPosition) {
    constexpr float kFan = DegToRad(28.0f);
    constexpr float kOverRoof = 0.85f;

    const CVector toCamera = gCamera.m_matrix.position - pedPosition;
    // The reach is measured from the camera's own target, the rays from the ped that this view follows.
    const CEntity* followed = gCamera.m_target != nullptr ? gCamera.m_target : view.target;
    const float gap = Distance2D(followed->GetPosition(), gCamera.m_matrix.position);
    // Reads the last probe's sideVehicleHeight, so it must come before the reset below. With a gap
    // of 4 the rays reach 5.25, or 5.55 once a vehicle has been found, which keeps a hit at the
    // limit from flickering.
    const float reach = std::min(gap, 10.0f) + (view.sideVehicleHeight > 0.0f ? 1.55f : 1.25f);
    view.sideVehicleHeight = 0.0f;
    // One ray goes straight towards the camera and one 28 degrees to each side, all dipping by
    // 0.15 at the far end.
    for (const float turn : {0.0f, kFan, -kFan}) {
        const CVector end = Raised(pedPosition + LevelDirection(HeadingOf(toCamera) + turn) * reach, -0.15f);
        if (const std::optional<CCameraHit> hit = FindCameraHit(pedPosition, end, {.vehicles = true})) {
            const float height = hit->entity->GetColModel().boundingBox.Size().z;
            // The tallest hit decides: a box 1.5 high asks for 2.35.
            view.sideVehicleHeight = std::max(view.sideVehicleHeight, height + kOverRoof);
            view.probeHitTrain |= hit->entity->IsVehicle() && hit->entity->AsVehicle()->IsTrain();
        }
    }
}

} // namespace

void CCameraView::WideSideShot() {
    constexpr float kSideAngle = DegToRad(80.0f);
    constexpr float kDistance = 11.5f;

    const CPlayerPed* player = GetCurrentPlayerPed();
    // The exchange runs first and spends the request even when there is no player. Later calls
    // return here, which is what keeps the shot still until the next reset.
    if (!std::exchange(resetPending, false) || player == nullptr) {
        return;
    }
    const CVector& position = player->GetPosition();
    const CCameraView& other = this == &gCamera.ActiveView() ? gCamera.OtherView() : gCamera.ActiveView();
    fov = 60.0f;
    // Looks from the other view's position towards the ped, so both sides tried below are relative
    // to the shot on the other view.
    heading = HeadingOf(position - other.source);
    for (const float turn : {kSideAngle, -kSideAngle}) {
        const CVector side = LevelDirection(heading + turn);
        // The line is tested at the ped's own height and stops 0.4 short of him. The first clear
        // side wins. If both are blocked, source, lookAt and front keep their earlier values.
        if (CWorldGrid::TestLineOfSight(position + side * kDistance, position + side * 0.4f, kAllButPeds)) {
            source = Raised(position + side * kDistance, 5.5f);
            lookAt = Raised(position - side * 0.4f, 2.2f);
            front = lookAt - source;
            RebuildUpVector();
            return;
        }
    }
}

// Needs a target, which is dereferenced at once. The order matters: headings first, then source,
// the rise, the obstruction test, and last front, which has to come from the corrected source.
void CCameraView::SidePedView(const CVector& point, float targetHeading) {
    if (!target->IsPed()) {
        return;
    }
    fov = kDefaultFov;
    sideDistance = 3.0f;
    if (resetPending) {
        // Starts from the direction in which the camera already stands, so it swings round to the
        // chosen side instead of jumping there.
        heading = HeadingOf(source - point);
        sideHeading = targetHeading;
        headingRate = sideHeadingRate = 0.0f;
        probeThisFrame = true;
    }
    // The side is chosen again only on a reset or an attack press. A ped who merely turns does not
    // make the camera change sides.
    if (resetPending || CPad::Player().AttackPressed()) {
        sideChosenHeading = NearerSide(heading, targetHeading);
    }
    // Both differences are wrapped so that each heading turns the short way round. The look
    // direction follows at 0.07 of its difference, much faster than the camera's swing at 0.015.
    ApproachRate(heading, headingRate, WrapRadiansClamped(sideChosenHeading - heading) * 0.015f, 0.007f);
    ApproachRate(sideHeading, sideHeadingRate, WrapRadiansClamped(targetHeading - sideHeading) * 0.07f, 0.004f);
    heading = WrapHeading(heading);
    sideHeading = WrapHeading(sideHeading);

    source = Raised(point + LevelDirection(heading) * sideDistance, 1.0f);
    RiseOverObstacles(*this);
    lookAt = point + LevelDirection(sideHeading) * 0.1f;
    source = gCamera.AvoidObstructions(source, lookAt, fov);
    front = lookAt - source;
    RebuildUpVector();
    resetPending = false;
}

void CCameraView::UpdateClearanceHeights() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (target == nullptr || !target->IsPed() || player == nullptr) {
        return;
    }
    probeHitTrain = false;
    // The old crowdHeight is read during this call and replaced only when it returns, which
    // CrowdsCamera relies on for its two limits.
    crowdHeight = HeightOverCrowd(*this, *player);
    // Without a probe, sideVehicleHeight keeps its last value, while probeHitTrain has already
    // been cleared.
    if (probeThisFrame) {
        ProbeForVehicles(*this, target->GetPosition());
    }
    // In a boat fixed heights replace both results, so the view asks for a rise of 1 whatever is
    // near.
    if (const CVehicle* vehicle = GetCurrentPlayerVehicle(); vehicle != nullptr && vehicle->IsBoat()) {
        sideVehicleHeight = 1.0f;
        crowdHeight = 0.0f;
    }
}
