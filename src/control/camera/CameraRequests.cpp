// How the script and the game take the camera over and give it back, and what it follows meanwhile.

#include "control/camera/Camera.h"
#include "control/camera/CameraSituation.h"
#include "effects/ScanLines.h"
#include "frontend/hud/HudRenderer.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"

namespace {

// Takes requests for the camera and gives it back to the player, mostly by writing to CCamera
// without touching the running view. A request stores mode, transition and requester and marks
// itself pending; the choice of mode made each frame then carries it out. Giving back resets what
// the script or a shot had set and asks for a view of the player, by a blend or by a jump cut.
// UpdateTarget decides meanwhile whom the camera follows, and PassRequestToView copies the result
// into the active view.
constexpr int kNumScriptZoomLevels = 3;

bool IsAtVehicleDoor(const CPed& ped) {
    return ped.IsEnteringVehicle() || ped.state == ePedState::OtherOpenDoor;
}

// The script outranks the game. A refused request returns before it writes anything, so the
// script's camera stays whole.
bool GivesWay(const CCamera& camera, eCamRequester requester) {
    return requester == eCamRequester::Game && camera.m_requester == eCamRequester::Script;
}

void Request(CCamera& camera, eCamMode mode, eCamTransition transition) {
    camera.m_requestedMode = mode;
    camera.m_requestedTransition = transition;
    // Without player control the frame's choice applies the stored request instead of the mode
    // that it worked out.
    camera.m_playerControlled = false;
    camera.m_requestPending = true;
}

void RequestPlayerAsTarget(CCamera& camera) {
    CPlayerPed* ped = GetCurrentPlayerPed();
    CEntity* vehicle = GetCurrentPlayerVehicle();
    // At the door the vehicle that the ped is heading for is already the subject, though he does
    // not sit in it yet. While he gets out it is the ped, though he may still count as inside.
    if (ped != nullptr && IsAtVehicleDoor(*ped) && ped->seek.entity != nullptr) {
        vehicle = ped->seek.entity;
    } else if (ped != nullptr && ped->state == ePedState::GetOut) {
        vehicle = nullptr;
    }
    camera.m_requestedMode = vehicle != nullptr ? eCamMode::FollowVehicle : eCamMode::FollowPed;
    camera.m_target = vehicle != nullptr ? vehicle : ped;
}

// Drops what a script or shot has set, so nothing of it leaks into the player's view. A running
// spline is left to the callers, which deal with it first.
void GiveBackToPlayer(CCamera& camera, eCamTransition transition) {
    camera.m_playerControlled = true;
    camera.m_requester = eCamRequester::Nobody;
    camera.m_requestedTransition = transition;
    camera.m_justRestored = true;
    camera.m_useFixedLookPoint = false;
    camera.m_nearClipOverride = false;
    camera.m_customBlend = false;
    camera.m_scriptOnFootZoom = false;
    camera.m_scriptVehicleZoom = false;
    camera.m_shotIndex = CCamera::kNoShot;
    camera.m_shotKind = eCinematicShot::None;
    camera.m_splineProgress = 0.0f;
    camera.m_splineStarted = false;
    RequestPlayerAsTarget(camera);
}

bool ChoosesTargetAgain(const CCamera& camera, const CPed& player) {
    if (camera.m_target == nullptr || camera.m_trainMode) {
        return true;
    }
    // The target stands while a blend runs, since changing it would shift the picture that the
    // blend is heading for.
    if (camera.m_interpolating) {
        return false;
    }
    // Outside the game's own shots, the target follows the player only while he has control, so a
    // target set by the script is kept.
    if (camera.m_requester != eCamRequester::Game) {
        return camera.m_playerControlled;
    }
    const bool filmsPursuer =
        camera.m_shotKind == eCinematicShot::PursuerChase || camera.m_shotKind == eCinematicShot::PursuerWheel;
    // These two shots follow another vehicle, which must not be replaced by the player's until he
    // is arrested.
    return !filmsPursuer || player.state == ePedState::Arrested;
}

/// The vehicle that the player sits in, or else his ped: a vehicle takes over only once he is inside.
CEntity* TargetForPlayer(const CCamera& camera, CPed& player) {
    CVehicle* vehicle = player.OccupiedVehicle();
    const bool leaving = player.state == ePedState::GetOut || player.state == ePedState::PulledOut;
    // An arrest seen from the seat follows the ped, even though he still occupies the vehicle.
    const bool arrestedInSeatView = player.state == ePedState::Arrested && camera.m_vehicleZoom == VehicleZoom::Close;
    if (vehicle == nullptr || leaving || arrestedInSeatView) {
        return &player;
    }
    return vehicle;
}

} // namespace

void CCamera::UpdateTarget() {
    const CVehicle* followed = m_target != nullptr ? m_target->AsVehicle() : nullptr;
    // Judged by the target as it was before this call, since m_target may change below.
    m_targetIsBike = followed != nullptr && followed->IsBike();

    CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr || !ChoosesTargetAgain(*this, *player)) {
        return;
    }
    m_target = TargetForPlayer(*this, *player);
    // On foot the view takes the new target at once, without a switch of mode. At a door or in a
    // vehicle it keeps the old one, and the choice of mode sees the difference and makes the
    // change.
    if (player->OccupiedVehicle() == nullptr && !IsAtVehicleDoor(*player)) {
        ActiveView().target = m_target;
    }
}

// The view works on its own copies, so a later change of the fixed points reaches it only when
// they are passed again.
void CCamera::PassRequestToView() {
    CCameraView& view = ActiveView();
    view.target = m_target;
    view.useFixedTarget = m_useFixedLookPoint;
    view.fixedTarget = m_fixedLookPoint;
    view.fixedSource = m_fixedSource;
    view.upOffset = m_fixedUpTilt;
}

void CCamera::TurnTargetPedAlong(const CVector& direction) {
    if (CPed* ped = m_target != nullptr ? m_target->AsPed() : nullptr) {
        // Both headings are set, or the ped would turn back towards his old goal.
        ped->heading = ped->targetHeading = direction.Heading();
    }
}

void CCamera::SetTarget(CEntity* entity, eCamMode mode, eCamTransition transition, eCamRequester requester) {
    if (GivesWay(*this, requester)) {
        return;
    }
    m_requester = requester;
    // It is the kind of the previous target that decides.
    if (entity != nullptr && mode == eCamMode::None && m_target != nullptr) {
        if (m_target->IsPed()) {
            mode = eCamMode::FollowPed;
        } else if (m_target->IsVehicle()) {
            mode = eCamMode::FollowVehicle;
        }
    }
    // A null entity stands for whatever the player currently is or drives.
    m_target = entity != nullptr ? entity : GetCurrentPlayerEntity();
    m_useFixedLookPoint = false;
    Request(*this, mode, transition);
}

void CCamera::SetTargetPoint(const CVector& point, eCamTransition transition, eCamRequester requester) {
    if (GivesWay(*this, requester)) {
        return;
    }
    // The target is left as it was; only the point looked at is replaced by a fixed one.
    m_requester = requester;
    m_useFixedLookPoint = true;
    m_fixedLookPoint = point;
    Request(*this, eCamMode::FixedPoint, transition);
}

// Does not ask who holds the camera and leaves the requester unchanged. Until m_splineRunning is
// cleared, Restore has no effect.
void CCamera::StartSplinePath(eCamTransition transition) {
    m_splineRunning = true;
    m_useFixedLookPoint = false;
    m_finishSpline = false;
    Request(*this, eCamMode::SplinePath, transition);
}

void CCamera::Restore() {
    if (m_splineRunning) {
        return;
    }
    GiveBackToPlayer(*this, eCamTransition::Blend);
    m_sideStepAmount = 0.0f;
    m_requestPending = true;
}

// A running spline is broken off only by force. The pending flag makes the next choice of mode cut
// to the requested one.
void CCamera::RestoreWithJumpCut(bool force) {
    if (m_splineRunning && !force) {
        return;
    }
    m_splineRunning = false;
    m_restorePending = true;
    GiveBackToPlayer(*this, eCamTransition::Cut);
}

void CCamera::SetFixedSource(const CVector& position, const CVector& tilt) {
    m_fixedSource = position;
    m_fixedUpTilt = tilt;
    m_zoneSourceValid = false;
}

void CCamera::SetNearClipOverride(float nearClip) {
    m_nearClipOverrideValue = nearClip;
    m_nearClipOverride = true;
}

void CCamera::SetCustomBlend(int32_t durationMs, float firstPercent, float secondPercent) {
    // Percentages become shares of the whole: 45 is stored as 0.45.
    m_customP1 = firstPercent / 100.0f;
    m_customP2 = secondPercent / 100.0f;
    m_customDuration = durationMs;
    m_customBlend = true;
}

void CCamera::SetScriptOnFootZoom(int level) {
    // Levels 0 to 2 count up from the near zoom. Any other level keeps the distance set before,
    // yet still turns the script's zoom on.
    if (level >= 0 && level < kNumScriptZoomLevels) {
        m_scriptOnFootZoomDist = OnFootZoomDistance(OnFootZoom::Near + level);
    }
    m_scriptOnFootZoom = true;
}

void CCamera::SetScriptZoom(int level) {
    const CVehicle* vehicle = m_target != nullptr ? m_target->AsVehicle() : nullptr;
    if (vehicle == nullptr) {
        SetScriptOnFootZoom(level);
        return;
    }
    if (level >= 0 && level < kNumScriptZoomLevels) {
        m_scriptVehicleZoomDist = VehicleZoomDistance(VehicleZoom::Near + level, *vehicle);
    }
    m_scriptVehicleZoom = true;
}

// While a photo is being taken the request stands as it is.
void CCamera::RequestPlayerMode(eCamMode mode, int16_t param1, int16_t param2) {
    if (CScanLines::flashActive) {
        return;
    }
    m_playerMode = mode;
    m_playerModeParam1 = param1;
    m_playerModeParam2 = param2;
    m_playerModeTimer = 0;
    // The HUD changes to its aiming view only for modes that aim from the eyes. A mounted gun is
    // left out, and so is any request made during a zone camera or a fixed view.
    if (!m_zoneCameraActive && !CHudRenderer::keepAimingView && ActiveMode() != eCamMode::FixedPoint &&
        IsFirstPersonAimMode(mode) && mode != eCamMode::MountedGun) {
        CHudRenderer::aimingView = true;
    }
}

void CCamera::ClearPlayerModeRequest() {
    if (CScanLines::flashActive) {
        return;
    }
    // Only the filter that belongs to aiming is removed; one set for another reason stays.
    if (m_screenFilter.presetIndex == eFilterPreset::Aiming) {
        m_screenFilter.presetIndex = eFilterPreset::None;
    }
    m_playerMode = eCamMode::None;
    m_playerModeParam1 = -1;
    m_playerModeParam2 = 1;
    m_playerModeTimer = 0;
    if (!CHudRenderer::keepAimingView) {
        CHudRenderer::aimingView = false;
    }
}
