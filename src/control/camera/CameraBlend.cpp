/*
 * Carries the picture from the old camera mode to a new one without a visible jump. SwitchMode
 * prepares the active view, picks a timing from the pair of modes and freezes the current picture
 * as the starting point; StepCameraBlend then works out one frame of the way from there to
 * wherever the view stands now. Each quantity first drifts on from its start and then eases over
 * to the view. The finished pose is written back to the camera, so a switch made in mid-blend can
 * start from what was last shown.
 */
#include "control/camera/CameraBlend.h"

#include "base/Convert.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "peds/player/PlayerInfo.h"
#include "world/physics/Physical.h"

#include <utility>

using namespace CameraMath;

namespace {

constexpr float kNearestToLookPoint = 1.3f; ///< Units on the ground plane.

/// How long a switch takes, and how its time is shared between drifting on and easing over.
struct BlendTiming {
    uint32_t sourceMs;
    float p1;
    float p2;
    uint32_t lookMs;
};

// The first matching row wins, so the order matters: AimTransition to FollowVehicle takes 750 ms
// from the second row, not the 1000 ms of the later AimTransition row. In every row p1 and p2 add
// up to 1, so the easing ends exactly when the time runs out.
BlendTiming TimingOfSwitch(eCamMode from, eCamMode to, bool targetIsBike) {
    using enum eCamMode;
    if (to == ShoulderAim && from == ShoulderAimWide) {
        return {1800, 0.25f, 0.75f, 600};
    }
    if (to == FollowVehicle && IsAnyOf(from, {FollowPed, ShoulderAim, ShoulderAimWide, AimTransition})) {
        return {750, 0.1f, 0.9f, 600};
    }
    if (from == FixedPoint) {
        return {1350, 0.05f, 0.95f, 600};
    }
    if (from == AimTransition) {
        return {1000, 0.2f, 0.8f, 600};
    }
    if (to == FollowPed && from == FollowVehicle && targetIsBike) {
        return {800, 0.02f, 0.98f, 600};
    }
    if (IsAnyOf(to, {FollowVehicle, FollowBoat}) &&
        IsAnyOf(from, {MovingSniper, MovingRocketLauncher, MovingFirstPerson, MovingFight, PhotoCamera})) {
        // One millisecond with no drift amounts to a cut: the source is on the new view as soon as
        // any game time has passed.
        return {1, 0.0f, 1.0f, 600};
    }
    if (to == ShoulderAim) {
        return {400, 0.0f, 1.0f, 350};
    }
    if (IsAnyOf(to, {FollowPed, ShoulderAimWide, AimTransition}) && (from == FollowPed || IsShoulderAimMode(from))) {
        return {350, 0.1f, 0.9f, 350};
    }
    // FollowVehicle to FollowBoat ends up here, for example: about 337 ms of drift, then about
    // 1013 ms of easing.
    return {1350, 0.25f, 0.75f, 600};
}

void SetTiming(CCamera& camera, BlendTiming timing) {
    // A custom blend replaces the table only while the player is not in control. Its look time of
    // 0 is never used, because the look then shares the source's timing below.
    if (!camera.m_playerControlled && camera.m_customBlend) {
        timing = {SaturatingCast<uint32_t>(camera.m_customDuration), camera.m_customP1, camera.m_customP2, 0};
    }
    camera.m_blendSourceDuration = timing.sourceMs;
    camera.m_sourceP1 = timing.p1;
    camera.m_sourceP2 = timing.p2;
    camera.m_blendLookDuration = camera.m_playerControlled ? timing.lookMs : timing.sourceMs;
    camera.m_lookP1 = camera.m_playerControlled ? 0.0f : timing.p1;
    camera.m_lookP2 = camera.m_playerControlled ? 1.0f : timing.p2;
}

void StartBlend(CCamera& camera) {
    const CCameraView& view = camera.ActiveView();
    // A view that has never made a picture (a player aboard from the first frame) has nothing to blend from.
    if (!camera.m_interpolating && !(view.fov > 0.0f)) {
        camera.m_jumpCut = true;
        return;
    }
    camera.m_interpolating = true;
    camera.m_blendStartTime = CFrameTimer::gameTime;
    // With m_blendFromOutput the start is the last pose kept by RecordOutput, otherwise the view's
    // own. The phase 1 values are seeded too, since a blend with p1 = 0 may never have a drifting
    // frame to set them.
    camera.m_phase1Source = camera.m_blendStartSource = camera.m_blendFromOutput ? camera.m_blendSource : view.source;
    camera.m_phase1Look = camera.m_blendStartLook = camera.m_blendFromOutput ? camera.m_blendLook : view.lookAt;
    camera.m_phase1Up = camera.m_blendStartUp = camera.m_blendFromOutput ? camera.m_blendUp : view.up;
    camera.m_phase1Fov = camera.m_fovAtSwitch = view.fov;
    camera.m_sourceDrift = view.sourceVelocity;
    camera.m_lookDrift = view.lookAtVelocity;
    camera.m_upDrift = view.upVelocity;
    camera.m_fovDrift = view.fovDelta;
}

/// Forgets the old mode's motion. The heading and the picture stay, since several views start from them.
void ResetMotion(CCameraView& view) {
    view.pitch = view.pitchRate = view.headingRate = view.zoomRate = 0.0f;
    view.footLift = view.footLiftRate = view.vehicleLift = view.vehicleLiftRate = 0.0f;
    view.raise = view.raiseRate = view.sideHeadingRate = view.sideVehicleHeight = view.crowdHeight = 0.0f;
    view.speedFactor = 0.0f;
    view.swingActive = false;
    view.lookDirection = eLookDirection::Forward;
    view.probeCounter = 0;
    view.probeThisFrame = true;
}

void SetStartAngles(CCamera& camera, eCamMode mode, const CVector& playerForward) {
    constexpr float kDeathPitch = DegToRad(15.0f);
    constexpr float kTurnOnLeavingVehicle = DegToRad(235.0f);

    CCameraView& view = camera.ActiveView();
    // Both this heading and view.mode still belong to the old mode here. SwitchMode must call this
    // before it stores the new mode, or the check for leaving a vehicle below could not work.
    const float direction = HeadingOf(view.front);
    if (IsWeaponMode(mode)) {
        view.heading = playerForward.LengthSquared2D() > 0.0f ? std::atan2(playerForward.x, playerForward.y) : 0.0f;
        view.pitch = 0.0f;
    } else if (mode == eCamMode::FixedDistanceVehicle || mode == eCamMode::FollowBoat) {
        view.headingRate = 0.0f;
    } else if (mode == eCamMode::PlayerDead) {
        view.pitch = kDeathPitch;
    } else if (mode == eCamMode::FollowPed) {
        if (camera.m_zoneCameraEnded) {
            // A view's direction points from the camera to its target, while an orbit heading
            // points from the target to the camera, hence the half turn. Looking along +y (90
            // degrees) gives 270, a camera standing on the -y side.
            view.heading = direction + kPi;
            view.forcedHeading = 0.0f;
        }
        if (view.mode == eCamMode::FollowVehicle) {
            camera.m_forcedHeadingOn = true;
            view.forcedHeading = direction + kTurnOnLeavingVehicle;
        }
    } else if (mode == eCamMode::FollowVehicle && camera.m_playerControlled && !camera.m_zoneCameraEnded) {
        camera.m_forcedHeadingOn = true;
        view.forcedHeading = direction;
    }
}

// Eases in and out: 0.25 gives about 0.15, 0.5 gives 0.5. Input outside 0 to 1 is clamped, so
// custom shares that don't add up to 1 can't overshoot.
float SmoothStep(float x) {
    return 0.5f - 0.5f * std::cos(kPi * std::clamp(x, 0.0f, 1.0f));
}

/// How far one quantity has got through its two phases.
struct BlendProgress {
    BlendProgress(uint32_t elapsedMs, uint32_t durationMs, float p1, float p2) {
        // No duration leaves the defaults, a weight of 1 with no drift, so Apply returns the
        // wanted value at once.
        if (durationMs == 0) {
            return;
        }
        const float t = std::min(static_cast<float>(elapsedMs) / static_cast<float>(durationMs), 1.0f);
        drifting = t <= p1;
        if (drifting) {
            // The drift's weight falls from 1 to 0 during this phase. With p1 = 0.2 it is 0.5 at t
            // = 0.1 and 0 at t = 0.2, where the value is back at its start.
            weight = SmoothStep(p1 > 0.0f ? (p1 - t) / p1 : 0.0f);
        } else if (p2 > 0.0f) {
            weight = SmoothStep((t - p1) / p2);
        }
    }

    /// `reached` is where the drift has got to. For the camera's own place, up and field of view, zero there means
    /// that there is nothing to ease from; the look point eases from wherever it is.
    template <typename T>
    T Apply(const T& start, const T& drift, T& reached, const T& wanted, bool zeroIsNothing = true) const {
        if (drifting) {
            // Stored only while drifting. The second phase therefore eases from the last drifting
            // frame, and that value must survive between calls, which is why it lives in the
            // camera.
            reached = start + drift * weight;
            return reached;
        }
        return zeroIsNothing && reached == T() ? wanted : Lerp(reached, wanted, weight);
    }

    bool drifting = false;
    float weight = 1.0f; ///< Of the drift, or of the new view.
};

// Pushes the source out along its own ground direction and keeps its height. A source 0.65 units
// from the look point ends up twice as far away.
void KeepAwayFrom(CVector& source, const CVector& look) {
    if (Distance2D(source, look) < kNearestToLookPoint) {
        source = CVector(look.XY() + (source - look).XY().Normalised() * kNearestToLookPoint, source.z);
    }
}

void RecordOutput(CCamera& camera, const CCameraPose& pose, const CVector& look) {
    camera.m_blendSource = pose.source;
    camera.m_blendLook = look;
    camera.m_blendUp = pose.up;
    camera.m_blendHeading = HeadingOf(pose.source - look);
    // Wrapped to [0, 2 pi) like the heading, so a camera 10 degrees below its look point records
    // 350 degrees, not -10.
    camera.m_blendPitch = WrapHeading(PitchOf(pose.source - look));
    camera.ActiveView().TrackVelocities(pose.source, look, pose.up, camera.m_blendPitch, pose.fov,
                                        camera.m_blendHeading);
}

} // namespace

void CCamera::SwitchMode(eCamMode mode) {
    CCameraView& view = ActiveView();
    // Cleared on each switch, so a forced heading holds only if SetStartAngles asks for it again.
    m_forcedHeadingOn = false;
    if (IsWeaponMode(view.mode)) {
        TurnTargetPedAlong(view.front);
    }
    PassRequestToView();

    const bool betweenFootAndVehicle = (view.mode == eCamMode::FollowPed && mode == eCamMode::FollowVehicle) ||
                                       (view.mode == eCamMode::FollowVehicle && mode == eCamMode::FollowPed);
    if (!betweenFootAndVehicle) {
        // Has to come before SetStartAngles, which sets the pitch for a dead player; the other way
        // round that pitch would be wiped. The picture that StartBlend reads is left alone.
        ResetMotion(view);
    }
    const CEntity* player = GetCurrentPlayerEntity();
    SetStartAngles(*this, mode, player != nullptr ? player->GetForward() : CVector());
    // The exchange stores the new mode and hands the old one to the timing table. Code above this
    // line sees the old mode, code below it the new one.
    SetTiming(*this, TimingOfSwitch(std::exchange(view.mode, mode), mode, m_targetIsBike));
    StartBlend(*this);
    view.resetPending = true;
}

CCameraPose StepCameraBlend(CCamera& camera) {
    const CCameraView& view = camera.ActiveView();
    // Capped at the source's duration, so a late call still gives the end of the source's blend.
    const uint32_t elapsed = std::min(CFrameTimer::gameTime - camera.m_blendStartTime, camera.m_blendSourceDuration);
    const BlendProgress ofLook(elapsed, camera.m_blendLookDuration, camera.m_lookP1, camera.m_lookP2);
    const BlendProgress ofSource(elapsed, camera.m_blendSourceDuration, camera.m_sourceP1, camera.m_sourceP2);

    // The look point comes first, because both the distance check and the final direction depend
    // on it. The targets are read from the view on each call, so the blend follows a view that is
    // still moving.
    const CVector look =
        ofLook.Apply(camera.m_blendStartLook, camera.m_lookDrift, camera.m_phase1Look, view.lookAt, false);
    CCameraPose pose;
    pose.source = ofSource.Apply(camera.m_blendStartSource, camera.m_sourceDrift, camera.m_phase1Source, view.source);
    pose.up = ofSource.Apply(camera.m_blendStartUp, camera.m_upDrift, camera.m_phase1Up, view.up);
    pose.fov = ofSource.Apply(camera.m_fovAtSwitch, camera.m_fovDrift, camera.m_phase1Fov, view.fov);
    if (camera.m_playerControlled) {
        KeepAwayFrom(pose.source, look);
        // Under player control the blended up vector is dropped and the horizon stays level.
        pose.up = kWorldUp;
    }

    pose.front = (look - pose.source).Normalised();
    // Looking straight down, world up is parallel to the view and gives no usable cross product.
    // Crossing with -x instead turns a front of (0, 0, -1) into an up of (0, 1, 0).
    pose.up = IsTopDownMode(view.mode) ? UnitCross(pose.front, {-1.0f, 0.0f, 0.0f}) : UpFromHint(pose.front, pose.up);
    RecordOutput(camera, pose, look);
    return pose;
}
