// The view through a weapon's sights, on foot or at a mounted gun.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "control/camera/views/HeadView.h"
#include "control/touch/TouchscreenControls.h"
#include "effects/ScanLines.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/automobile/Automobile.h"

using namespace CameraMath;

namespace {

constexpr float kNarrowestSniperFov = 15.0f;
constexpr float kNarrowestPhotoFov = 3.0f;
constexpr float kZoomPerStep = 0.0255f; ///< Share of the field of view.
constexpr float kMountedMostPitchDown = DegToRad(30.5f);
constexpr float kCloseNearClip = 0.4f;

void Start(CCameraView& view, const CPed& ped, bool mounted) {
    view.startHeading = ped.GetHeading() + kHalfPi;
    // A mounted ped's heading is relative to his mount, with 0 as the middle of his range. On foot
    // it is a heading in the world.
    view.heading = mounted ? 0.0f : view.startHeading;
    view.pitch = 0.0f;
    view.headingRate = view.pitchRate = view.zoomRate = 0.0f;
    view.resetPending = false;
    view.probeThisFrame = true;
}

void Zoom(CCameraView& view) {
    if (view.mode != eCamMode::Sniper && view.mode != eCamMode::PhotoCamera) {
        view.fov = kDefaultFov;
        return;
    }
    // Zooming out multiplies and zooming in divides, so equal times of each cancel out. With a
    // time step of 1, a field of 40 degrees becomes 41.02 or about 39.0.
    const float factor = 1.0f + CFrameTimer::timeStep * kZoomPerStep;
    const float pinch = gTouchControls != nullptr ? gTouchControls->GetPinchZoomDelta() : 0.0f;
    if (CPad::Player().ZoomOutHeld()) {
        view.fov *= factor;
    } else if (CPad::Player().ZoomInHeld()) {
        view.fov /= factor;
    } else if (std::abs(pinch) > 0.5f) {
        // Reached only when neither zoom button is held. Smaller pinches count as none and reset
        // the rate, so the next pinch starts from rest.
        ApproachRate(view.fov, view.zoomRate, pinch * 0.5f, 0.25f);
    } else {
        view.zoomRate = 0.0f;
    }
    const float narrowest = view.mode == eCamMode::PhotoCamera ? kNarrowestPhotoFov : kNarrowestSniperFov;
    // This also corrects a value left by another mode: 3 degrees from the photo camera becomes 15
    // in the sniper sight.
    view.fov = std::clamp(view.fov, narrowest, kDefaultFov);
    gCamera.m_screenFilter.presetIndex = eFilterPreset::Aiming;
}

void TurnWithStick(CCameraView& view, bool mounted) {
    constexpr float kMountedHeadingRate = 3.90625e-6f / CPadState::kStickRange;
    constexpr float kMountedPitchRate = 3.3482142e-6f / CPadState::kStickRange;

    const int x = -CPad::Player().AimX();
    const int y = CPad::Player().AimY();
    // The field of view slows the aim as the sight zooms in, which is why Zoom runs before this.
    const float scale = 0.8f * view.fov * CFrameTimer::timeStep;
    const float turn = SignedSquare(x) * (mounted ? kMountedHeadingRate : HeadView::kHeadingRate) * scale;
    const float tilt = SignedSquare(y) * (mounted ? kMountedPitchRate : HeadView::kPitchRate) * scale;
    // The share of the old rate that survives. While the stick is off centre, the larger share
    // smooths the motion; once it is let go, the smaller one brings the view to rest quickly.
    const float kept = Decay(std::abs(x) >= 2 || std::abs(y) >= 2 ? 0.9f : 0.5f);
    view.headingRate = Lerp(turn, view.headingRate, kept);
    view.pitchRate = Lerp(tilt, view.pitchRate, kept);

    view.heading += view.headingRate;
    // A mounted heading is left unwrapped because KeepWithinMount must first compare its size with
    // the turn limit.
    if (!mounted) {
        view.heading = WrapHeading(view.heading);
    }
    const float mostDown = view.mode == eCamMode::MountedGun ? kMountedMostPitchDown : HeadView::kMostPitchDown;
    view.pitch = std::clamp(view.pitch + view.pitchRate, -mostDown, HeadView::kMostPitchUp);
}

/// A gunner who pushes against his mount's limit turns the helicopter instead.
void KeepWithinMount(CCameraView& view, const PedAttachment& mount) {
    // A limit of half a turn or more is no limit at all, so the heading may go right round.
    if (mount.turnLimit >= kPi) {
        view.heading = WrapHeading(view.heading);
        return;
    }
    if (std::abs(view.heading) <= mount.turnLimit) {
        return;
    }
    CAutomobile* carrier = mount.entity->IsVehicle() ? mount.entity->AsVehicle()->AsCar() : nullptr;
    if (carrier != nullptr && carrier->handling->Has(HandlingFlag::Heli) && carrier->targetHeading > 0.0f) {
        // The sign of the heading tells which end of the range was passed, so the helicopter turns
        // to that side, by 0.01 radians per time step.
        const float turn = std::copysign(0.01f * CFrameTimer::timeStep, view.heading);
        carrier->SetTargetHeading(WrapHeading(carrier->targetHeading + turn));
    }
    // Back at the limit, the heading has to be pushed past it again in the next frame for the
    // helicopter to go on turning.
    view.heading = ClampSize(view.heading, mount.turnLimit);
}

void PlaceAtMountedGun(CCameraView& view, CPed& ped) {
    // Comes before the head is posed, so that the bone is read with the ped at his mount.
    ped.UpdateAttachedPosition();
    const float pullBack = ped.pedFlags.Test(PedFlag::Ducking) ? 0.8f : HeadView::kPullBack;
    view.source = HeadView::PoseHead(ped) + ped.GetUp() * HeadView::kEyesAboveBone - ped.GetForward() * pullBack;

    const PedAttachment& mount = ped.attachment;
    if (mount.entity == nullptr) {
        // The eyes are placed by now, but front keeps its earlier value, as there is no mount to
        // aim from.
        return;
    }
    KeepWithinMount(view, mount);
    const bool knownSide = mount.side >= PedAttachSide::Front && mount.side <= PedAttachSide::Right;
    // Each side is a quarter turn from the one before it. For a side outside the range the heading
    // is ignored and the view faces along the mount.
    const float turn = knownSide ? view.heading + kHalfPi * ToUnderlying(mount.side) : 0.0f;
    view.front = mount.entity->matrix.RotateVector(Direction(turn + kHalfPi, view.pitch));
}

void AimWithPed(CCameraView& view, CPed& ped) {
    // Decided afresh each frame, and for players only. Another ped on a mount aims as if on foot.
    const bool mounted = ped.IsPlayer() && ped.attachment.entity != nullptr;
    if (view.resetPending) {
        Start(view, ped, mounted);
    }
    Zoom(view);
    TurnWithStick(view, mounted);
    if (mounted) {
        PlaceAtMountedGun(view, ped);
    } else {
        // On foot the direction must be known first, because PlaceAtEyes pulls back along it. At a
        // mounted gun the place comes first.
        view.front = Direction(view.heading, view.pitch);
        view.source = HeadView::PlaceAtEyes(ped, view.front);
    }
    gCamera.TurnTargetPedAlong(view.front);
}

/// Steps back so that the near plane is at the eyes, as far as the walls allow.
void BackOffFromEyes(CCameraView& view) {
    constexpr int kMostWalls = 2;

    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player != nullptr && player->attachment.entity != nullptr) {
        view.source += view.front * 0.3f;
    }
    gCamera.SetNearClip(gCurrentArea == kOutdoorArea ? 1.0f : kCloseNearClip);
    const CVector eyes = view.source;
    view.source -= view.front * 0.4f;
    // Stepping off one wall can put the lens into another, as in a corner, so the line from the
    // eyes is tried once more. Each hit leaves the lens 0.11 off the surface.
    for (int wall = 0; wall < kMostWalls; ++wall) {
        const std::optional<CCameraHit> hit = FindCameraHit(eyes, view.source, kBuildingsOnly);
        if (!hit) {
            break;
        }
        view.source = hit->point + hit->normal * 0.11f;
    }
    view.ShrinkNearClipUntilClear(0.1f);
    // Measured from the eyes, not the lens. If a wall has pushed the lens aside, the middle of the
    // picture still meets the line of sight 10 units ahead.
    view.lookAt = eyes + view.front * 10.0f;
    view.front = view.lookAt - view.source;
    view.RebuildUpVector();
}

} // namespace

CVector HeadView::PoseHead(CPed& ped) {
    // The frame and then the bones are brought up to date before the head is read, so its position
    // fits the ped's present pose.
    ped.UpdateRenderFrame();
    ped.UpdateBoneMatrices();
    return ped.GetBonePosition(PedBodyPart::Head);
}

CVector HeadView::PlaceAtEyes(CPed& ped, const CVector& front) {
    const CVector eyes = Raised(PoseHead(ped), kEyesAboveBone);
    if (ped.pedFlags.Test(PedFlag::Ducking)) {
        // Crouching, the offset follows the ped's own axes, 0.5 back and 0.18 to the left, and
        // does not change with where he looks.
        return eyes - ped.GetForward() * 0.5f - ped.GetRight() * 0.18f;
    }
    return eyes - front * kPullBack;
}

void CCameraView::AimFirstPerson() {
    // The picture holds still while it is being taken.
    if (mode == eCamMode::PhotoCamera && CScanLines::flashActive) {
        // Place, direction and field of view keep their last values; only the near clip is set
        // again.
        gCamera.SetNearClip(kCloseNearClip);
        return;
    }
    if (CPed* ped = target->AsPed()) {
        AimWithPed(*this, *ped);
    }
    BackOffFromEyes(*this);
}
