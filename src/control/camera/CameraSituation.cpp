/*
 * Chooses the camera mode that suits the player's situation and eases the extra follow distance
 * that goes with it. One entry serves a player on foot, the other a vehicle. Except for trains,
 * both act on the zoom controls first and then settle `m_chosenMode` by a chain of tests, where a
 * later test overwrites an earlier one, so their order is their priority. Settings, distances and
 * the lift's spring live in the camera and its active view and carry over between frames.
 */
#include "control/camera/CameraSituation.h"

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "control/touch/TouchscreenControls.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <utility>

using namespace CameraMath;

namespace {

constexpr float kZoomSpeed = 0.12f; ///< Units per time step.

/// 1 in the frame in which the fingers begin to spread, -1 when they begin to close.
int NewPinch() {
    // Comparing with the previous step makes a held pinch count once. Without touch controls there
    // is no pinch.
    if (gTouchControls == nullptr || gTouchControls->pinchStep == gTouchControls->previousPinchStep) {
        return 0;
    }
    return gTouchControls->pinchStep;
}

// A close zone imposes its own distance, so the player's zoom controls are ignored there.
bool TakesZoomControls(const CCamera& camera) {
    return (camera.m_playerControlled || camera.m_requester == eCamRequester::Game) && !camera.m_wideScreenOn &&
           !camera.m_closeZone;
}

/// Eases to a distance that is imposed; the player's own is reached slowly outwards and at once inwards.
void MoveZoomDistance(float& distance, float wanted, bool imposed) {
    // At a time step of 1, going from 0 to 2.5 gives 0.12 at first. Going from 3.5 to 0 eases to
    // 3.38, which the minimum cuts to 0 unless the distance is imposed.
    const float eased = MoveTowards(distance, wanted, kZoomSpeed * CFrameTimer::timeStep);
    distance = imposed ? eased : std::min(eased, wanted);
}

/// A spring: the rate chases a pull that weakens as the lift nears what is wanted, so the lift may swing past it.
void MoveLift(float& lift, float& rate, float wanted, float stiffness) {
    // Matches the factor 0.1 of the pull: a rate equal to the pull covers at most 10 * 0.1, just
    // the whole remaining way.
    constexpr float kLongestStep = 10.0f;
    const float pull = (wanted - lift) * 0.1f;
    const float gap = pull - rate;
    const float change = std::abs(gap) * stiffness * CFrameTimer::timeStep;
    // Once stiffness times time step reaches 1, the rate becomes the pull itself and cannot
    // overshoot it. With lift and rate 0, wanted 0.7, stiffness 0.025 and a time step of 1, the
    // pull is 0.07 and the rate 0.00175.
    rate = change < std::abs(gap) ? rate + std::copysign(change, gap) : pull;
    lift += std::min(CFrameTimer::timeStep, kLongestStep) * rate;
}

void ReadOnFootZoomControls(CCamera& camera) {
    const CPad& pad = CPad::Player();
    if (TakesZoomControls(camera)) {
        // These limits hold for coming closer; moving away stays possible.
        const bool mayComeCloser = !camera.m_scriptLockZoom && gCurrentArea == kOutdoorArea &&
                                   !IsAnyOf(camera.ActiveMode(), {eCamMode::Sniper, eCamMode::RocketLauncher});
        if (mayComeCloser && (pad.CameraModePressed() || NewPinch() > 0)) {
            --camera.m_onFootZoom;
        }
        if (pad.ZoomStepPressed() || NewPinch() < 0) {
            ++camera.m_onFootZoom;
        }
    }
    // Unlike in a vehicle, the setting does not wrap: a step closer from Near gives 0 and is put
    // back to 1.
    camera.m_onFootZoom = std::clamp<int32_t>(camera.m_onFootZoom, OnFootZoom::Near, OnFootZoom::Far);
    camera.m_onFootZoomApplied = camera.m_onFootZoom;
}

void UpdateOnFootDistance(CCamera& camera) {
    constexpr float kCloseZoneDistance = 0.5f;
    constexpr float kCloseZoneLift = 0.7f;

    const CPlayerPed* player = GetCurrentPlayerPed();
    // Getting into a tank borrows the Far distance and leaves the player's setting as it is.
    const bool climbsIntoTank = player != nullptr && player->state == ePedState::GetIn && player->vehicle != nullptr &&
                                player->vehicle->modelIndex == FixedModel::Tank;
    camera.m_onFootZoomDistTarget = OnFootZoomDistance(climbsIntoTank ? OnFootZoom::Far : camera.m_onFootZoom);

    float lift = 0.0f;
    // The script outranks the close zone, and both outrank the player. Leaving a close zone with
    // the setting at Far, the distance grows from 0.5 to 3.5 in 25 time steps.
    if (camera.m_scriptOnFootZoom) {
        MoveZoomDistance(camera.m_onFootZoomDist, camera.m_scriptOnFootZoomDist, true);
    } else if (camera.m_closeZone) {
        MoveZoomDistance(camera.m_onFootZoomDist, kCloseZoneDistance, true);
        lift = kCloseZoneLift;
    } else {
        MoveZoomDistance(camera.m_onFootZoomDist, camera.m_onFootZoomDistTarget, false);
    }
    MoveLift(camera.ActiveView().footLift, camera.ActiveView().footLiftRate, lift, 0.025f);
}

bool IsAtFixedLocation(const CVector& position) {
    const float distance = Distance(position.XY(), CCameraView::kFixedLocation);
    // At 5 units away a height of 60 passes and 40 does not; within 3.8 units height is ignored.
    return distance < 6.0f && (distance < 3.8f || position.z > 50.0f);
}

/// A victim who falls at the player's feet would be out of the shoulder view.
bool HasVictimAtFeet(const CCamera& camera, const CPed& player) {
    // The caller must have checked that there is an attack target.
    const CPed* victim = player.attack.target->AsPed();
    const float reach = camera.m_onFootZoom == OnFootZoom::Near ? 2.25f : 4.0f;
    return victim != nullptr && victim->IsDyingOrDead() &&
           Distance2D(camera.m_playerAimPoint, camera.m_target->GetPosition()) < reach &&
           (!camera.m_interpolating || camera.ActiveMode() == eCamMode::AimTransition);
}

void PlaceAimTransition(CCamera& camera, float distance) {
    constexpr float kHeight = 1.15f;
    const CVector& target = camera.m_target->GetPosition();
    const CVector source = Raised(target + Flattened(camera.ActiveView().source - target) * distance, kHeight);
    // Probing from the target outwards lets an obstacle in between pull the source in to the point
    // of the hit, rather than leave the target hidden.
    const auto hit = FindCameraHit(target, source, {.buildings = true, .objects = true});
    camera.SetFixedSource(hit ? hit->point : source, {});
}

void TakeWeaponRequest(CCamera& camera, const CPed& player, bool transitionPlaced) {
    const bool weaponFlag = camera.ActiveView().TargetHasWeaponFlag();
    // First-person aiming needs no attack target and overrides even the under-water view.
    if (IsFirstPersonAimMode(camera.m_playerMode)) {
        const bool walksToVehicle = player.state == ePedState::GoToVehicle && !weaponFlag;
        camera.m_chosenMode = walksToVehicle ? eCamMode::FollowPed : camera.m_playerMode;
        return;
    }
    if (weaponFlag || camera.m_chosenMode == eCamMode::TopDownOnFoot || player.attack.target == nullptr) {
        return;
    }
    camera.m_chosenMode = camera.m_playerMode;
    float distance = 0.0f;
    if (IsShoulderAimMode(camera.m_playerMode) && HasVictimAtFeet(camera, player)) {
        camera.m_chosenMode = eCamMode::AimTransition;
        distance = camera.m_playerMode == eCamMode::ShoulderAimWide ? 5.0f : 5.6f;
    }
    if (camera.m_chosenMode == eCamMode::AimTransition) {
        // Placed in the first frame of a run of transitions and then kept. Setting the flag again
        // each frame is what keeps the run going.
        if (!transitionPlaced) {
            PlaceAimTransition(camera, distance);
        }
        camera.m_aimTransitionPlaced = true;
    }
}

void ReadVehicleZoomControls(CCamera& camera) {
    if (!TakesZoomControls(camera)) {
        return;
    }
    int32_t& zoom = camera.m_vehicleZoom;
    if (CPad::Player().CameraModePressed()) {
        // From Far the button goes 3, 2, 1, 0 and then wraps to 5; the next press gives 4, which
        // is skipped for 3.
        zoom = zoom > VehicleZoom::Close ? zoom - 1 : VehicleZoom::Cinematic;
        if (zoom == VehicleZoom::TopDown) {
            zoom = VehicleZoom::Far;
        }
    }
    if (NewPinch() != 0) {
        // A pinch does not wrap, and from Cinematic it leads to Far in either direction: 5 - 1 and
        // 5 + 1 are both clamped to 3.
        zoom = std::clamp<int32_t>(zoom - NewPinch(), VehicleZoom::Close, VehicleZoom::Far);
    }
}

void ApplyVehicleZoomSetting(CCamera& camera, const CVehicle& vehicle) {
    constexpr float kTallVehicle = 3.026f;

    // Cinematic matches no branch, so the mode and the wanted distance stay as they were.
    if (camera.m_vehicleZoom == VehicleZoom::Close) {
        camera.m_vehicleZoomDistTarget = 0.0f;
        camera.m_chosenMode = eCamMode::CloseVehicle;
    } else if (camera.m_vehicleZoom == VehicleZoom::TopDown) {
        camera.m_vehicleZoomDistTarget = 1.0f;
        camera.m_chosenMode = eCamMode::TopDown;
    } else if (camera.m_vehicleZoom != VehicleZoom::Cinematic) {
        camera.m_vehicleZoomDistTarget = VehicleZoomDistance(camera.m_vehicleZoom, vehicle);
    }

    const bool lowRoof = CAttributeZones::IsPlayerUnderLowRoof();
    if (lowRoof && vehicle.IsCar() && camera.m_garageBlockingZoneCamera == nullptr &&
        vehicle.GetColModel().boundingBox.Size().z >= kTallVehicle) {
        camera.m_chosenMode = eCamMode::CloseVehicle;
        camera.m_forcedCloseView = true;
    }
    // Comes last because the setting above may just have chosen the view from overhead, which a
    // roof would block.
    if (camera.m_chosenMode == eCamMode::TopDown &&
        (lowRoof || CAttributeZones::IsPlayerSheltered() || CAttributeZones::IsCameraSheltered())) {
        camera.m_chosenMode = eCamMode::CloseVehicle;
    }
}

void UpdateVehicleDistance(CCamera& camera) {
    constexpr float kCloseZoneDistance = -0.65f;
    constexpr float kCloseZoneLift = 0.65f;

    float lift = 0.0f;
    if (camera.m_scriptVehicleZoom) {
        MoveZoomDistance(camera.m_vehicleZoomDist, camera.m_scriptVehicleZoomDist, true);
    } else if (camera.m_closeZone) {
        MoveZoomDistance(camera.m_vehicleZoomDist, kCloseZoneDistance, true);
        lift = kCloseZoneLift;
    } else {
        MoveZoomDistance(camera.m_vehicleZoomDist, camera.m_vehicleZoomDistTarget, false);
    }
    // Ten times as stiff as on foot: the rate already equals the pull at a time step of 4.
    MoveLift(camera.ActiveView().vehicleLift, camera.ActiveView().vehicleLiftRate, lift, 0.25f);
}

bool ViewFollowsPed(const CCamera& camera) {
    return camera.ActiveView().target != nullptr && camera.ActiveView().target->IsPed();
}

} // namespace

// The numbers are the column order of the table in VehicleZoomDistance, so the two must change
// together. A class without a case shares the car's column.
size_t CameraColumnOf(const CVehicle& vehicle) {
    switch (vehicle.GetHandlingClass()) {
    case eHandlingClass::Bike:
        return 1;
    case eHandlingClass::Heli:
        return 2;
    case eHandlingClass::Plane:
        return 3;
    case eHandlingClass::Boat:
        return 4;
    default:
        return 0;
    }
}

float OnFootZoomDistance(int32_t setting) {
    constexpr float kDistances[] = {0.0f, 2.5f, 3.5f};
    return kDistances[std::clamp<int32_t>(setting, OnFootZoom::Near, OnFootZoom::Far) - OnFootZoom::Near];
}

float VehicleZoomDistance(int32_t setting, const CVehicle& vehicle) {
    // Rows run from Near to Far. A negative entry brings the view closer than its own distance.
    constexpr float kDistances[][kNumCameraColumns] = {
        {-1.0f, -0.2f, -3.2f, 0.05f, -2.41f},
        {2.0f, 2.2f, 1.65f, 2.9f, 6.49f},
        {6.0f, 6.0f, 15.9f, 15.9f, 15.0f},
    };
    // Settings without a row take the nearest one: Close uses Near, TopDown and Cinematic use Far.
    const int32_t row = std::clamp<int32_t>(setting, VehicleZoom::Near, VehicleZoom::Far) - VehicleZoom::Near;
    return kDistances[row][CameraColumnOf(vehicle)];
}

void ChooseModeOnFoot(CCamera& camera, const CPed& target) {
    ReadOnFootZoomControls(camera);
    UpdateOnFootDistance(camera);
    camera.m_chosenMode = UpdateZoneCamera(camera) ? eCamMode::FixedPoint : eCamMode::FollowPed;
    if (IsAtFixedLocation(target.GetPosition())) {
        camera.m_chosenMode = eCamMode::FixedLocation;
    }
    // The water test must stay first: while the target is dry it also saves the view's source,
    // which the under-water view needs later.
    if (camera.ActiveView().IsTargetInWater() && ViewFollowsPed(camera)) {
        camera.m_chosenMode = eCamMode::UnderWater;
    }
    // Cleared before the guard, so a frame without a weapon request ends the run and the next
    // transition is placed afresh.
    const bool transitionPlaced = std::exchange(camera.m_aimTransitionPlaced, false);
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (camera.m_playerMode != eCamMode::None && !camera.m_zoneCameraActive && player != nullptr) {
        TakeWeaponRequest(camera, *player, transitionPlaced);
    }
}

void ChooseModeInVehicle(CCamera& camera, const CVehicle& target) {
    if (target.IsTrain()) {
        camera.EnterTrainMode();
        return;
    }
    ReadVehicleZoomControls(camera);
    // Matters for vehicles other than cars, bikes and boats, as those choose again just below.
    if (camera.m_closeZone && camera.m_vehicleZoom != VehicleZoom::Close &&
        camera.m_vehicleZoom != VehicleZoom::TopDown) {
        camera.m_chosenMode = eCamMode::FollowVehicle;
    }
    if (target.IsCar() || target.IsBike()) {
        camera.m_chosenMode = UpdateZoneCamera(camera) ? eCamMode::FixedPoint : eCamMode::FollowVehicle;
    } else if (target.IsBoat()) {
        camera.m_chosenMode = eCamMode::FollowBoat;
    }
    if (!camera.m_zoneCameraActive) {
        ApplyVehicleZoomSetting(camera, target);
    }
    // Runs after the setting is applied, so it eases towards this frame's distance.
    UpdateVehicleDistance(camera);
    if (!target.IsBoat() && camera.ActiveView().IsTargetInWater() && !ViewFollowsPed(camera)) {
        camera.m_chosenMode = eCamMode::UnderWater;
    }
}
