// Decides each frame which mode the active view runs, and whether it gets there by a cut or a blend.

#include "audio/SoundFrontEnd.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraSituation.h"
#include "frontend/menus/FrontEnd.h"
#include "gameplay/garages/Garage.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"

#include <utility>

using namespace CameraMath;
using enum eCamMode;

namespace {

// Settles once a frame what the active view shows. ChooseModeAndTarget clears the flags of the
// frame, lets the target's situation, then arrest or death, then the frozen state set
// m_chosenMode, each overriding the one before. The result is applied under player control;
// otherwise a pending scene request is. Both ways end in Cut, which rewrites the active view in
// place, or in Blend, which hands over to SwitchMode. Nearly all state is kept in CCamera, so the
// steps depend on their order: the test for a cut compares the new mode with the one still
// running.
const CPed* TargetPed(const CCamera& camera) {
    return camera.m_target != nullptr ? camera.m_target->AsPed() : nullptr;
}

const CVehicle* TargetVehicle(const CCamera& camera) {
    return camera.m_target != nullptr ? camera.m_target->AsVehicle() : nullptr;
}

void ShowPlayer(bool shown) {
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->flags.Set(EntityFlag::Visible, shown);
    }
}

// These flags hold for one frame only. Whatever needs one of them must set it again during each
// choice, after this has run.
void BeginChoice(CCamera& camera) {
    camera.m_vehicleCinematic = false;
    camera.m_forcedHeadingOn = false;
    camera.m_fovOverride = false;
    camera.m_zoneCameraEnded = false;
    camera.m_cinematicApplied = false;
    camera.m_forcedCloseView = false;
    // The player becomes the target only when both the active view and the camera have none.
    // Without a player the target stays null.
    if (camera.ActiveView().target == nullptr && camera.m_target == nullptr) {
        camera.m_target = GetCurrentPlayerPed();
    }

    // The count runs from 1 to the period and starts again at 1. With a period of 3 it goes 1, 2,
    // 3, 1, and the zone is looked up on each 3. A pending restore has it looked up at once.
    camera.m_zoneTestCount = camera.m_zoneTestCount < camera.m_zoneTestPeriod ? camera.m_zoneTestCount + 1 : 1;
    if (camera.m_zoneTestCount == camera.m_zoneTestPeriod || camera.m_restorePending) {
        camera.m_closeZone = CAttributeZones::IsPlayerInCloseCameraZone();
    }
    // EndChoice may hide the player again later in the same frame, once the final mode is known.
    if (camera.m_playerControlled) {
        CPad::Player().DisableMask.Clear(PadDisabler::Script);
        ShowPlayer(true);
    }
}

void ChooseForSituation(CCamera& camera) {
    const CVehicle* followed = TargetVehicle(camera);
    // Train mode has outlived its train. Restore may put the player's ped or vehicle in m_target,
    // which is why the target is asked for afresh below instead of using the pointer read above.
    if (camera.m_trainMode && (followed == nullptr || !followed->IsTrain())) {
        camera.Restore();
        camera.m_trainMode = false;
        camera.SetWidescreenOff();
    }
    // A target that is neither a ped nor a vehicle, or no target at all, leaves m_chosenMode as
    // the last frame had it.
    if (const CPed* ped = TargetPed(camera)) {
        ChooseModeOnFoot(camera, *ped);
    } else if (const CVehicle* vehicle = TargetVehicle(camera)) {
        ChooseModeInVehicle(camera, *vehicle);
    }
}

// Only the first numNearbyPeds slots are read, and an empty one is skipped. Another ped counts
// when he is arresting and stands less than 4 units away.
bool IsBeingArrested(const CPed& ped) {
    constexpr float kReach = 4.0f;
    return std::any_of(ped.nearbyPeds.begin(), ped.nearbyPeds.begin() + ped.numNearbyPeds, [&](const CPed* other) {
        return other != nullptr && other->state == ePedState::Arresting &&
               Distance(other->GetPosition(), ped.GetPosition()) < kReach;
    });
}

/// Both views are entered by a cut, which starts them afresh.
void ChooseForArrestOrDeath(CCamera& camera, ePedState playerState) {
    if (playerState == ePedState::Arrested) {
        // In a vehicle with the close zoom nothing arms the arrest view, so the choice becomes
        // None unless it was armed before. Stepping out or changing the zoom while arrested arms
        // it, and nothing here disarms it again.
        if (camera.m_vehicleZoom != VehicleZoom::Close || TargetVehicle(camera) == nullptr) {
            camera.m_arrestCameraArmed = true;
        }
        camera.m_chosenMode = camera.m_arrestCameraArmed ? PlayerArrested : None;
    } else if (playerState == ePedState::Dead) {
        const CPed* body = TargetPed(camera);
        // Once PlayerDead runs it stays, even if an arresting ped comes near later. In the other
        // direction PlayerArrested gives way to PlayerDead when no such ped is left in reach.
        const bool arrested = camera.ActiveMode() != PlayerDead && body != nullptr && IsBeingArrested(*body);
        camera.m_chosenMode = arrested ? PlayerArrested : PlayerDead;
    }
}

// Changes the active view without a second one to blend from. The view has to receive its target
// and fixed points in the same step as its mode, or it would start afresh around the old subject.
void CutTo(CCamera& camera, eCamMode mode, bool swingBehind) {
    CCameraView& view = camera.ActiveView();
    view.mode = mode;
    view.resetPending = true;
    camera.PassRequestToView();
    camera.m_jumpCut = true;
    // The zoom distances jump to their goals, since a zoom still gliding after a cut would show as
    // a drift in the new picture.
    camera.m_onFootZoomDist = camera.m_onFootZoomDistTarget;
    camera.m_vehicleZoomDist = camera.m_vehicleZoomDistTarget;
    // Ends any blend and lifts a held switch. Clearing the request as well keeps ApplySceneCamera
    // from applying it a second time.
    camera.m_interpolating = camera.m_blendFromOutput = camera.m_holdSwitch = false;
    camera.m_requestPending = false;
    if (swingBehind && !camera.m_suppressBehindSwing) {
        camera.RequestBehindPlayer();
    }
}

/// These find their own heading when they start.
bool SetsOwnHeading(eCamMode mode) {
    return IsAnyOf(mode, {FollowPed, Sniper, RocketLauncher, ShoulderAim, ShoulderAimWide, RifleFirstPerson,
                          AimTransition, PhotoCamera});
}

// Swinging behind the player would spoil the angle of a zone camera and fight with the modes that
// pick their own heading, so it is asked for only outside these cases.
void Cut(CCamera& camera, eCamMode mode) {
    CutTo(camera, mode, !camera.m_zoneCameraActive && !SetsOwnHeading(mode) && mode != CloseVehicle);
}

// The restore left FollowVehicle or FollowPed in m_requestedMode, and neither is swung behind the
// player. Only a different mode requested in the meantime can be. ApplyPlayerCamera runs later in
// the same frame and may still replace this mode by the chosen one.
void CutToRestoredMode(CCamera& camera) {
    const eCamMode mode = camera.m_requestedMode;
    CutTo(camera, mode, !SetsOwnHeading(mode) && !IsAnyOf(mode, {FixedDistanceVehicle, FollowVehicle}));
    camera.m_restorePending = false;
}

void Blend(CCamera& camera, eCamMode mode) {
    // Read before SwitchMode is called, so the flag tells whether this switch interrupts a blend
    // that was already running.
    camera.m_blendFromOutput = camera.m_interpolating;
    camera.SwitchMode(mode);
}

// Refuses the modes that are about the player himself, trains, script cameras and zone cameras.
// m_zoneCameraEnded bars a sequence just for the frame in which it is set, because BeginChoice
// clears it.
bool AllowsCinematic(const CCamera& camera) {
    const eCamMode mode = camera.m_chosenMode;
    const bool tiedToPlayer =
        IsWeaponMode(mode) || IsShoulderAimMode(mode) ||
        IsAnyOf(mode, {UnderWater, PlayerDead, PlayerArrested, WideSideShot, AimTransition, PedSideView});
    return !tiedToPlayer && !camera.m_trainMode && camera.m_requester != eCamRequester::Script &&
           !camera.m_zoneCameraActive && !camera.m_zoneCameraEnded;
}

void RunCinematic(CCamera& camera) {
    const CVehicle* vehicle = TargetVehicle(camera);
    // Stays true even when the sequence is refused below. IsBigChange reads it to force a cut to
    // or from a zone camera.
    camera.m_vehicleCinematic = vehicle != nullptr && camera.m_vehicleZoom == VehicleZoom::Cinematic;
    if (!camera.m_vehicleCinematic || !AllowsCinematic(camera)) {
        // Clearing this is what ends a shot held by the game: ChooseModeAndTarget sees it at the
        // end of the frame and restores the player's camera.
        camera.m_cinematicRunning = false;
    } else if (vehicle->IsBoat() || vehicle->GetHandlingClass() == eHandlingClass::Heli) {
        camera.RunBoatSequence();
    } else {
        camera.RunVehicleSequence();
    }
}

// A request is applied once. Without a new one the running view goes on unchanged, and a
// transition that is neither a blend nor a cut changes nothing before EndChoice drops the request.
void ApplySceneCamera(CCamera& camera) {
    if (!camera.m_requestPending) {
        return;
    }
    if (camera.m_requestedTransition == eCamTransition::Blend) {
        Blend(camera, camera.m_requestedMode);
    } else if (camera.m_requestedTransition == eCamTransition::Cut) {
        Cut(camera, camera.m_requestedMode);
    }
}

bool AimsFarFromView(const CCameraView& view, const CPed& ped) {
    constexpr float kWidestBlendedTurn = DegToRad(30.0f);
    const CEntity* victim = ped.attack.target;
    // Without a victim the way the ped faces stands in for the line of aim. A turn of 20 degrees
    // to either side may still blend, one of 45 may not.
    const CVector aim = victim != nullptr ? victim->GetPosition() - ped.GetPosition() : ped.GetForward();
    return std::abs(WrapRadiansClamped(HeadingBehind(aim) - view.heading)) > kWidestBlendedTurn;
}

/// Whether the two pictures are too unlike to be blended.
bool IsBigChange(const CCamera& camera, eCamMode mode) {
    const eCamMode active = camera.ActiveMode();
    bool big = camera.m_zoneCameraActive && camera.m_vehicleCinematic;
    if (IsTopDownMode(mode) || mode == CloseVehicle) {
        big = true;
    } else if (mode == FixedPoint) {
        big |= active == TopDown;
    } else if (mode == FollowVehicle || mode == FollowBoat) {
        big |= IsTopDownMode(active) || active == CloseVehicle;
    }
    const CPed* ped = TargetPed(camera);
    // Aiming over the shoulder blends only from FollowPed, and only when the aim lies within the
    // widest blended turn. ShoulderAimWide never blends.
    if (ped != nullptr && IsShoulderAimMode(mode)) {
        big |= mode == ShoulderAimWide || active != FollowPed || AimsFarFromView(camera.ActiveView(), *ped);
    }
    return big;
}

bool SeesFromTheEyes(eCamMode mode) {
    return IsWeaponMode(mode) || mode == CloseVehicle;
}

/// Whether the on-foot view is coming back from one that it cannot blend with.
bool ReturnsToFootByCut(const CCamera& camera) {
    const eCamMode active = camera.ActiveMode();
    const CPed* ped = TargetPed(camera);
    // A weapon flagged AimsWithArm does not count here, so lowering it can blend back to the
    // on-foot view.
    const bool aimedWithBody = IsShoulderAimMode(active) && ped != nullptr &&
                               !CWeaponData::Get(ped->CurrentWeapon().type).flags.Test(WeaponFlag::AimsWithArm);
    // An ended zone camera outweighs every reason below and lets the view blend back.
    // m_playerWasArrested still holds the state of the previous frame at this point.
    return !camera.m_zoneCameraEnded &&
           (SeesFromTheEyes(active) || IsTopDownMode(active) || aimedWithBody || camera.m_playerWasArrested ||
            IsAnyOf(active, {PlayerDead, PlayerDeadSpare, PlayerArrested, WideSideShot}));
}

// Has to run before the cut, as it reads the mode and front of the view that is being left. The
// heading it forces applies until the next BeginChoice.
void KeepDirectionOfView(CCamera& camera) {
    constexpr float kHeadingAfterTopDown = 1.5697963f;
    CCameraView& view = camera.ActiveView();
    view.forcedHeading = view.mode == TopDownOnFoot ? kHeadingAfterTopDown : HeadingOf(view.front) + kPi;
    // Coming from the eyes, the ped is turned as well, so that he faces where the player was just
    // looking.
    if (SeesFromTheEyes(view.mode)) {
        camera.TurnTargetPedAlong(view.front);
    }
    camera.m_forcedHeadingOn = true;
}

bool NeedsCut(const CCamera& camera, eCamMode mode) {
    const eCamMode active = camera.ActiveMode();
    // Two views from above always blend with each other, so this test must come before
    // IsBigChange, which calls for a cut to any top-down mode.
    if (IsTopDownMode(mode) && IsTopDownMode(active)) {
        return false;
    }
    // The way back to the feet goes by where the view comes from, never by the size of the change.
    if (mode == FollowPed) {
        return ReturnsToFootByCut(camera) || camera.m_justRestored;
    }
    const bool big = IsBigChange(camera, mode);
    // These modes start by a cut whatever came before. A view from the eyes does so only with a
    // ped as target; in a vehicle the size of the change decides.
    if (IsAnyOf(mode, {PlayerArrested, WideSideShot, PlayerDead, FixedLocation}) ||
        (SeesFromTheEyes(mode) && TargetPed(camera) != nullptr)) {
        return true;
    }
    // For a zone camera a vehicle adds reasons to cut: a view from the eyes or from above on foot,
    // or a player who is inside the zone. On foot only a big change counts.
    if (mode == FixedPoint && camera.m_zoneCameraActive) {
        return big || (TargetVehicle(camera) != nullptr &&
                       (SeesFromTheEyes(active) || active == TopDownOnFoot || IsPlayerInCameraZone()));
    }
    // Leaving PlayerDead cuts, except into PedSideView, which looks for CloseVehicle instead.
    return big || active == (mode == PedSideView ? CloseVehicle : PlayerDead);
}

/// The van fills the shop, so a blend would pass through it.
bool IsVanInBombShop(const CCamera& camera) {
    const CVehicle* vehicle = TargetVehicle(camera);
    return camera.m_zoneCameraActive && camera.m_garage != nullptr && camera.m_garage->IsBombShop() &&
           vehicle != nullptr && vehicle->modelIndex == FixedModel::IceCreamVan;
}

// Reached when the mode stays but the target differs. Zone cameras glide over to it and vehicle
// views cut. Any other mode is left alone here; on foot UpdateTarget has normally given the view
// its new target already.
void FollowNewTarget(CCamera& camera, eCamMode mode) {
    if (mode == FixedPoint && camera.m_zoneCameraActive) {
        Blend(camera, mode);
    } else if (IsAnyOf(mode, {FollowVehicle, FollowBoat, CloseVehicle})) {
        Cut(camera, mode);
    }
}

void SwitchDuringBlend(CCamera& camera, eCamMode mode) {
    constexpr float kTooFarToAim = 17.5f;
    const CPed* ped = TargetPed(camera);
    // A lens more than 17.5 units from the ped is still too far out to go over his shoulder. The
    // hold outlasts this frame: ApplyPlayerCamera starts no blend until it is lifted, which CutTo
    // does.
    if (ped != nullptr && IsShoulderAimMode(mode) &&
        Distance(ped->GetPosition(), camera.m_matrix.position) > kTooFarToAim) {
        camera.m_holdSwitch = true;
    }
    // PedSideView is neither entered nor left in the middle of a blend. The switch is tried again
    // each frame and goes through once the blend is over.
    if (mode != PedSideView && camera.ActiveMode() != PedSideView && !camera.m_holdSwitch) {
        Blend(camera, mode);
    }
}

void ApplyPlayerCamera(CCamera& camera) {
    const eCamMode mode = camera.m_chosenMode;
    const CCameraView& view = camera.ActiveView();
    if (mode == view.mode) {
        if (view.target.Get() != camera.m_target.Get()) {
            FollowNewTarget(camera, mode);
        }
        return;
    }
    // Must precede the cut, which overwrites the mode and may reset the direction that is to be
    // kept.
    if (mode == FollowPed && ReturnsToFootByCut(camera)) {
        KeepDirectionOfView(camera);
    }
    // A view without a target has nothing to blend from, so it takes a cut, which also hands it
    // the camera's target.
    if (NeedsCut(camera, mode) || view.target == nullptr || IsVanInBombShop(camera)) {
        Cut(camera, mode);
    } else if (camera.m_interpolating) {
        SwitchDuringBlend(camera, mode);
    } else if (!camera.m_holdSwitch) {
        Blend(camera, mode);
    }
}

void EndChoice(CCamera& camera) {
    CCameraView& view = camera.ActiveView();
    camera.m_requestPending = false;
    // Only a cut passes the target on in this file, so a view that is still without one receives
    // it here.
    if (view.target == nullptr) {
        view.target = camera.m_target;
    }
    // The body would block a lens inside the head. In a vehicle the target is no ped, so the
    // player stays visible even in the close view.
    const bool insideHead =
        (IsFirstPersonAimMode(view.mode) || view.mode == CloseVehicle) && TargetPed(camera) != nullptr;
    ShowPlayer(!insideHead && view.mode != SplinePath);
}

} // namespace

void CCamera::ChooseModeAndTarget() {
    // Kept to find out at the end whether this frame changed the zoom or the mode, since the steps
    // below may change both.
    const auto zoomBefore = std::pair(m_onFootZoom, m_vehicleZoom);
    const eCamMode modeBefore = ActiveMode();
    const CPlayerPed* player = GetCurrentPlayerPed();
    const ePedState playerState = player != nullptr ? player->state : ePedState::None;

    BeginChoice(*this);
    // While paused the situation is not judged again, so m_chosenMode keeps its value unless
    // arrest, death or the frozen state overrides it.
    if (!CFrameTimer::IsPaused()) {
        ChooseForSituation(*this);
    }
    ChooseForArrestOrDeath(*this, playerState);
    // Done before the choice is applied, so that the comparison of modes below starts from the
    // restored view and not from the one it replaces.
    if (m_restorePending) {
        CutToRestoredMode(*this);
    }
    if (gFrontEnd.transportFrozen) {
        m_chosenMode = Frozen;
    }
    RunCinematic(*this);
    if (m_playerControlled) {
        ApplyPlayerCamera(*this);
    } else {
        ApplySceneCamera(*this);
    }
    EndChoice(*this);
    // Written only after the camera has been applied, because ReturnsToFootByCut needs the value
    // of the frame before.
    m_playerWasArrested = playerState == ePedState::Arrested;

    // The game holds the camera only for as long as a cinematic sequence runs.
    const bool shotLapsed = m_requester == eCamRequester::Game && !m_cinematicRunning;
    // This only marks the restore as pending. The cut itself is made by the next call.
    if (shotLapsed) {
        RestoreWithJumpCut();
        RequestBehindPlayer();
    }
    // A new zoom is worth a sound only if the picture shows it: in the two following views, after
    // a change of mode, or when a shot has just lapsed.
    const bool zoomShows =
        IsAnyOf(ActiveMode(), {FollowVehicle, FollowPed}) || ActiveMode() != modeBefore || shotLapsed;
    if (zoomBefore != std::pair(m_onFootZoom, m_vehicleZoom) && zoomShows &&
        (m_requester != eCamRequester::Game || m_cinematicApplied)) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::HudNotice);
    }
}
