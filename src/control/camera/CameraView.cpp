/*
 * Runs one camera view for a frame: the handler of its mode places the camera, and headings,
 * velocities and look directions are worked out around that. RunMode is the entry and its order
 * matters. The view is placed, then measured, and the look controls act last, so the velocities
 * and `previousSource` describe the placement before a look to the side or back. The smoothed
 * speed, the last look direction and the last dry source carry over to later frames, while blends
 * and jump cuts are shared through the global camera.
 */
#include "control/camera/CameraView.h"

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "effects/water/WaterSurface.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"

#include <utility>

using namespace CameraMath;

namespace {

void UpdateSpeedFactor(CCameraView& view, const CVehicle& vehicle) {
    constexpr float kForwardGain = 1.1111112f; ///< Full at 0.9 units per time step.
    constexpr float kReverseGain = 0.5555556f; ///< Half as much, and at most half.
    constexpr float kNewShare = 0.105f;

    const CVector forward = Flattened(vehicle.GetForward());
    // The sum of these two products is the dot product of speed and heading, so its sign tells
    // forward from reverse.
    const CVector2D along(vehicle.moveSpeed.x * forward.x, vehicle.moveSpeed.y * forward.y);
    const float speed = along.Length();
    const float factor =
        along.x + along.y > 0.0f ? std::min(kForwardGain * speed, 1.0f) : -std::min(kReverseGain * speed, 0.5f);
    // Smoothed per call, not per time step. Facing and moving due north at 0.45 gives a factor of
    // 0.5, and a view starting from 0 reaches 0.0525 in the first frame; reversing at that speed
    // aims for -0.25.
    view.speedFactor = (1.0f - kNewShare) * view.speedFactor + kNewShare * factor;
}

void NoteTargetMotion(CCameraView& view) {
    const CVehicle* vehicle = view.target->AsVehicle();
    if (vehicle == nullptr) {
        view.speedFactor = 0.0f;
        return;
    }
    UpdateSpeedFactor(view, *vehicle);
    const CPad& pad = CPad::Player();
    // `lookDirection` is still the previous frame's here. When a look back is released, or a side
    // is held, the camera is asked to return behind the player.
    if (view.lookDirection != eLookDirection::Forward &&
        (!pad.LookBackInVehicleHeld() || pad.LookLeftHeld() || pad.LookRightHeld())) {
        gCamera.RequestBehindPlayer();
    }
}

/// Once round every 4.096 s, from 4 units off a point 1 unit above the target, looking down by 0.7 radians.
void OrbitAbout(CCameraView& view, const CVector& point) {
    constexpr uint32_t kTurnMask = 0xFFF; ///< Milliseconds of one turn, less one.
    constexpr float kFrontLevel = 0.7648422f;
    constexpr float kFrontDown = -0.64421767f;
    constexpr float kSourceLevel = -3.0593688f;
    constexpr float kSourceHeight = 3.5768707f;

    // 4096 is a power of two, so the mask acts as a remainder. A game time of 5120 leaves 1024, a
    // quarter turn, and the view then faces along positive x.
    const float angle = static_cast<float>(CFrameTimer::gameTime & kTurnMask) * kTwoPi / (kTurnMask + 1);
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    view.fov = kDefaultFov;
    view.front = {kFrontLevel * sine, kFrontLevel * cosine, kFrontDown};
    view.source = point + CVector(kSourceLevel * sine, kSourceLevel * cosine, kSourceHeight);
    view.lookAt = Raised(point, 1.0f); // Where the line of view passes, 4 units from the lens.
    view.RebuildUpVector();
}

void WatchFromAboveWater(CCameraView& view, const CVector& point) {
    // Ends a running blend, so the cut to this view is immediate.
    gCamera.m_interpolating = false;
    view.fov = kDefaultFov;
    // `savedSource` is no longer refreshed once the target is in the water, so the camera hangs
    // above the last dry position while the target moves on.
    view.source = Raised(view.savedSource, 4.0f);
    view.lookAt = point;
    view.front = point - view.source;
    view.RebuildUpVector();
}

void LookNorthFrom(CCameraView& view, const CVector& source) {
    view.source = source;
    view.front = {0.0f, 1.0f, 0.0f};
    view.up = kWorldUp;
}

void RunHandler(CCameraView& view, const CVector& point, float targetHeading) {
    switch (view.mode) {
    case eCamMode::TopDown:
    case eCamMode::TopDownSpare:
    case eCamMode::TopDownOnFoot:
        // The view keeps what it held before; one without a field of view is filled in by
        // PlaceCamera.
        return;
    case eCamMode::FixedDistanceVehicle:
        return view.FollowAtFixedDistance(point, targetHeading);
    case eCamMode::FollowPed:
        return view.FollowPedOnFoot(point);
    case eCamMode::Sniper:
    case eCamMode::RocketLauncher:
    case eCamMode::RifleFirstPerson:
    case eCamMode::MountedGun:
    case eCamMode::PhotoCamera:
        return view.AimFirstPerson();
    case eCamMode::ShoulderAim:
    case eCamMode::ShoulderAimWide:
        return view.AimOverShoulder(point);
    case eCamMode::Orbit:
        return OrbitAbout(view, point);
    case eCamMode::OnVehicleBody:
        return view.AttachedView();
    case eCamMode::FixedPoint:
        return view.FixedPoint(point);
    case eCamMode::CloseVehicle:
        return view.VehicleCloseView(targetHeading);
    case eCamMode::SplinePath:
        return view.FollowSpline();
    case eCamMode::FollowVehicle:
    case eCamMode::FollowBoat:
        return view.FollowVehicle();
    case eCamMode::UnderWater:
        return WatchFromAboveWater(view, point);
    case eCamMode::PlayerDead:
        return view.KilledView();
    case eCamMode::PlayerArrested:
        return view.ArrestedView();
    case eCamMode::WideSideShot:
        return view.WideSideShot();
    case eCamMode::AimTransition:
        return view.AimTransition(point);
    case eCamMode::PedSideView:
        return view.SidePedView(point, targetHeading);
    case eCamMode::FixedLocation:
        return view.FixedLocationView(point);
    default:
        return LookNorthFrom(view, {});
    }
}

void PlaceCamera(CCameraView& view) {
    if (view.mode != eCamMode::FollowPed) {
        // Reset in other modes, so that following a ped on foot does not start from a stale value.
        view.clearSource = {};
    }
    if (view.target == nullptr) {
        // Until the script has made the player, only the shots that need nobody can run.
        if (view.mode == eCamMode::SplinePath || (view.mode == eCamMode::FixedPoint && view.useFixedTarget)) {
            RunHandler(view, view.fixedTarget, 0.0f);
        }
    } else if (view.useFixedTarget) {
        // A fixed target has no heading, and the speed factor is left as it was.
        RunHandler(view, view.fixedTarget, 0.0f);
    } else {
        NoteTargetMotion(view);
        // The position is copied, so the point stays the same while the handler runs.
        RunHandler(view, CVector(view.target->GetPosition()), HeadingOf(view.target->GetForward()));
    }
    // A view that no handler has filled yet must still make a picture.
    if (!(view.fov > 0.0f)) {
        // The negated test also catches a field of view that is not a number.
        view.fov = kDefaultFov;
        LookNorthFrom(view, gCamera.m_matrix.position);
    }
}

eLookDirection ReadVehicleLookControls(const CVehicle& vehicle) {
    const CPad& pad = CPad::Player();
    // Looking back wins over the sides, and left wins over right. A helicopter has no side looks.
    if (pad.LookBackInVehicleHeld()) {
        return eLookDirection::Behind;
    }
    if (vehicle.GetHandlingClass() == eHandlingClass::Heli) {
        return eLookDirection::Forward;
    }
    if (pad.LookLeftHeld()) {
        return eLookDirection::Left;
    }
    return pad.LookRightHeld() ? eLookDirection::Right : eLookDirection::Forward;
}

void ApplyLookControls(CCameraView& view) {
    using enum eCamMode;
    // The caller guarantees a target. Modes that take no look controls return early and leave
    // `lookDirection` unchanged.
    eLookDirection direction = eLookDirection::Forward;
    if (view.target->IsVehicle() &&
        IsAnyOf(view.mode, {FixedDistanceVehicle, CloseVehicle, FollowVehicle, FollowBoat})) {
        direction = ReadVehicleLookControls(*view.target->AsVehicle());
    } else if (!view.target->IsPed() || view.mode != FollowPed) {
        return;
    } else if (CPad::Player().LookBackOnFootHeld()) {
        direction = eLookDirection::Behind;
    }

    if (direction == eLookDirection::Behind) {
        view.LookBehind();
    } else if (direction == eLookDirection::Left) {
        view.LookLeft();
    } else if (direction == eLookDirection::Right) {
        view.LookRight();
    }
    // Both pressing and releasing a look control move the camera abruptly. The jump cut keeps
    // TrackVelocities from taking such a leap for motion.
    if (std::exchange(view.lookDirection, direction) != direction) {
        gCamera.m_jumpCut = true;
    }
}

bool IsMarkedAsDrowning(const CEntity& entity) {
    if (const CPed* ped = entity.AsPed()) {
        return ped->pedFlags.Test(PedFlag::Drowning);
    }
    const CVehicle* vehicle = entity.AsVehicle();
    return vehicle != nullptr && vehicle->stateFlags.Test(VehicleStateFlag::Drowning);
}

bool IsBelowWaves(const CPhysical& body) {
    // Lies far below the world, so where there is no water the height comparison fails.
    constexpr float kLevelWithoutWater = -6000.0f;
    float level = kLevelWithoutWater; // Left as it is where there is no water.
    CWaterSurface::GetWaterLevel(level, true, body.GetPosition());
    return body.physicsFlags.Test(PhysicsFlag::InWater) && body.GetPosition().z < level;
}

} // namespace

void CAngleSteadier::Steady(float& pitch, float& heading) {
    constexpr float kLeastChange = 1e-4f;
    // Compared with the last value given out, not the last one passed in, so slow drift is not
    // lost. With steps of 0.00004 from rest, two are held back and the third, at 0.00012, gets
    // through.
    lastPitch = pitch = std::abs(pitch - lastPitch) < kLeastChange ? lastPitch : pitch;
    lastHeading = heading = std::abs(heading - lastHeading) < kLeastChange ? lastHeading : heading;
}

void CCameraView::RunMode() {
    if (target == nullptr) {
        target = GetCurrentPlayerPed();
    }
    // Counts from 1 to `probePeriod` and starts over. With a period of 3 and a phase of 2, the
    // probe is due in the second, fifth and eighth run, counting from 0.
    probeCounter = probeCounter < probePeriod ? probeCounter + 1 : 1;
    probeThisFrame = probeCounter == probePhase;
    PlaceCamera(*this);

    // Measured from the point looked at towards the lens, so it is opposite to the line of view.
    sourceHeading = HeadingOf(source - lookAt);
    sourcePitch = WrapHeading(PitchOf(source - lookAt));
    // During a blend nothing is tracked, and the last tracked values stay for the next comparison.
    if (!gCamera.m_interpolating) {
        TrackVelocities(source, lookAt, up, sourcePitch, fov, sourceHeading);
    }
    lookingBehind = lookingLeft = lookingRight = false;
    previousSource = source;

    // Views other than the active one must not react to the pad.
    if (target != nullptr && this == &gCamera.ActiveView()) {
        ApplyLookControls(*this);
    }
    if (IsFirstPersonAimMode(mode) || mode == eCamMode::CloseVehicle || TargetHasWeaponFlag()) {
        gCamera.NearClipForNearbyPed();
    }
}

void CCameraView::RebuildUpVector() {
    front.Normalise();
    // Looking straight up or down, the cross product with the world's up would be zero and leave
    // no sideways direction. The nudge supplies one.
    if (front.x == 0.0f && front.y == 0.0f) {
        front.x = front.y = 0.0001f;
    }
    // The inner product points sideways; crossing it with the front gives an up at right angles to
    // the view. Callers may pass a front of another length, as it is normalised above.
    up = CrossProduct(UnitCross(front, kWorldUp), front);
}

void CCameraView::LimitPitch(float mostDown, float mostUp) {
    // Both limits are given as positive amounts: with 1.0 down and 0.5 up, a pitch of -1.2 becomes
    // -1.0. Clearing the rate stops the view from pushing on against the limit.
    if (pitch > mostUp || pitch < -mostDown) {
        pitch = pitch > mostUp ? mostUp : -mostDown;
        pitchRate = 0.0f;
    }
}

void CCameraView::TrackVelocities(const CVector& newSource, const CVector& newLookAt, const CVector& newUp,
                                  float newPitch, float newFov, float newHeading) {
    const Tracked now{newSource, newLookAt, newUp, newPitch, newFov, newHeading};
    // The first call has nothing to compare with, so it compares the new values with themselves
    // and gives zeros.
    const Tracked before = tracked.value_or(now);
    // A jump cut zeroes the velocities of the place and the up vector, while field of view,
    // heading and pitch are still compared with the frame before.
    const Tracked& placeBefore = gCamera.m_jumpCut ? now : before;
    sourceVelocity = now.source - placeBefore.source;
    lookAtVelocity = now.lookAt - placeBefore.lookAt;
    upVelocity = now.up - placeBefore.up;
    fovDelta = now.fov - before.fov;
    // Wrapped, so that crossing the half turn does not count as nearly a full turn.
    headingDelta = WrapRadiansClamped(now.heading - before.heading);
    pitchDelta = WrapRadiansClamped(now.pitch - before.pitch);
    tracked = now;
}

bool CCameraView::IsFollowingPlayer() const {
    if (!gCamera.m_followPlayer) {
        return false;
    }
    const CPlayerPed* player = GetCurrentPlayerPed();
    // Following a ped is enough by itself. A zone camera counts too, while the player is its
    // target and not in a vehicle.
    return mode == eCamMode::FollowPed ||
           (gCamera.m_zoneCameraActive && player != nullptr && player->state != ePedState::InVehicle &&
            mode != eCamMode::TopDown && target.Get() == player);
}

bool CCameraView::TargetHasWeaponFlag() const {
    const CPed* ped = target != nullptr ? target->AsPed() : nullptr;
    return ped != nullptr && ped->CurrentWeapon().muzzleForward;
}

bool CCameraView::IsTargetInWater() {
    if (target == nullptr) {
        return false;
    }
    // The drowning mark is enough by itself; the waves are tested just for physical entities.
    if (IsMarkedAsDrowning(*target) || (target->IsPhysical() && IsBelowWaves(*target->AsPhysical()))) {
        return true;
    }
    // This side effect is why the method is not const: WatchFromAboveWater starts from the source
    // saved here, so the method has to be called while the target is still dry.
    savedSource = source;
    return false;
}
