// Which of the live controls are drawn, and with what picture.

#include "base/Convert.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "frontend/text/TextPrinter.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"

using namespace TouchControl;
using namespace TouchSituation;

namespace {

// Draws one frame of the touch interface: either the steering chooser alone, or the map, the
// queued text and sprites, the controls of the current group and last the movement stick. For a
// control of that group, IsDrawn decides from the situation whether it appears, then DrawControl
// settles its place and mirroring and asks ChoosePicture for a picture to use instead of its own.
// Drawing also changes state, since it refreshes the suppressed flag and counts the flick marker
// down, so a second Draw in one frame would not be harmless repetition.
constexpr float kControlAlpha = 0.8f;
constexpr int kLastMeleeSlot = 1;
constexpr int kUnarmedRemoteModel = FixedModel::NinthGangCar;

// In the order of `TouchVehicleKind`.
constexpr const char* kEnterPictures[] = {"hud_car", "hud_bike", "hud_chopper", "hud_boat", "hud_plane"};
constexpr const char* kExitPictures[] = {"hud_exitcar", "hud_exitbike", "hud_exithelicopter", "hud_exit",
                                         "hud_exitplane"};

// Without a player ped the answer is true, so AttackPicture goes on to its weapon switch instead
// of showing the fist. Behind sights a weapon other than the Ruger counts even with no ammunition.
// Otherwise the slot must lie above kLastMeleeSlot and a round must remain, so 0 in the clip with
// 30 in total still counts.
bool HasUsableGun() {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    if (ped == nullptr) {
        return true;
    }
    const eCamMode mode = gCamera.ActiveMode();
    const bool behindSights =
        mode == eCamMode::RifleFirstPerson || mode == eCamMode::MountedGun || mode == eCamMode::PhotoCamera;
    const CWeaponSlot& weapon = ped->CurrentWeapon();
    return (behindSights && weapon.type != WeaponType::Ruger) ||
           (WeaponSlot() > kLastMeleeSlot && (weapon.ammoInClip > 0 || weapon.ammoTotal > 0));
}

const char* AttackPicture() {
    if (!HasUsableGun()) {
        return "hud_punch";
    }
    switch (Weapon()) {
    case WeaponType::Grenade:
    case WeaponType::DetonateGrenade:
    case WeaponType::Molotov:
        return "hud_throw";
    case WeaponType::Detonator:
        return "hud_explosion";
    case WeaponType::Camera:
        return "hud_camerashoot";
    default:
        return "hud_shoot";
    }
}

bool SteersUnarmedRemoteVehicle() {
    // The pointer is read only after HasRemoteVehicle has answered true, so the order of the two
    // tests must stay.
    return HasRemoteVehicle() && GetCurrentPlayerInfo().remoteVehicle->modelIndex == kUnarmedRemoteModel;
}

} // namespace

void TouchscreenControls::Draw() {
    if (steeringChooserOpen) {
        DrawSteeringChooser();
        return;
    }
    // The map comes before the HUD test, so it is still drawn when the HUD is switched off.
    if (gMapView != nullptr && gMapView->active) {
        MapView_Draw(*gMapView);
    }
    if (!gOptions.showHud) {
        return;
    }
    // Waiting text and sprites go out now so that the controls land on top of them. This happens
    // even when a controller in use keeps the controls themselves off the screen.
    CTextPrinter::DrawNow();
    FlushQueuedSprites();
    if (controllerInUse && !gOptions.showPadInput) {
        return;
    }

    for (const Id id : kAll) {
        if (Control(id).group != group) {
            continue;
        }
        // The break skips the buttons for this whole frame even if the refreshed flag has just
        // become false, so they return one draw later. The stick below is not affected.
        if (suppressed) {
            suppressed = IsGettingInOrOut();
            break;
        }
        if (IsDrawn(id)) {
            DrawControl(id);
        }
    }
    if (SticksInUse() || gOptions.showPadInput) {
        moveStick.Draw(kControlAlpha, 1.0f);
    }
}

bool TouchscreenControls::IsDrawn(Id id) const {
    if (group == eTouchGroup::Driving && VehicleModelIs(FixedModel::Train) && id != ExitVehicle && id != PauseDriving) {
        return false;
    }
    if (accelerateOnly) {
        return id == Accelerate;
    }
    switch (id) {
    case SelectionExit:
        return !IsMission(kShootingRangeMission) || IsFirstPersonAiming() || GetCurrentPlayerVehicle() != nullptr;
    case VehicleFire:
        return !SteersUnarmedRemoteVehicle();
    case CameraDriving:
        return !SteersUnarmedRemoteVehicle() && !RemoteVehicleIs(eHandlingClass::Car);
    case Horn:
        return !SteersUnarmedRemoteVehicle() && !RemoteVehicleIs(eHandlingClass::Car) &&
               !VehicleIs(eHandlingClass::Boat);
    // DrawControl moves the count towards zero, which ends the marker's showing.
    case FlickMarker:
        return flickCount != 0;
    case Phone:
        return phoneState != TouchPhoneState::None;
    default:
        return true;
    }
}

/// Null for the control's own.
const CScreenSprite* TouchscreenControls::ChoosePicture(Id id) {
    // Guards both table lookups below: without a known kind there is no index to use, and the
    // control keeps its own picture.
    const bool knowsVehicle = currentVehicleKind != TouchVehicleKind::None;
    switch (id) {
    case Attack:
        return group == eTouchGroup::OnFoot ? &Icon(AttackPicture()) : nullptr;
    case Sprint:
        return gOptions.forceTouchRun ? &Control(Jump).GetTexture() : nullptr;
    case SpareMarker:
        return &Control(steerMarkerIcon == 1 ? SpareRight : Attack).GetTexture();
    case EnterVehicle:
        return knowsVehicle ? &Icon(kEnterPictures[ToUnderlying(currentVehicleKind)]) : nullptr;
    case ExitVehicle:
    case FlyExit:
        return knowsVehicle ? &Icon(kExitPictures[ToUnderlying(currentVehicleKind)]) : nullptr;
    case LookLeft:
    case LookRight:
        return IsTurretVehicle() ? nullptr : &Icon(kDriveByPicture);
    case LockOn:
        return IsLockOnTutorialMission() ? &Icon("hud_pill") : nullptr;
    case VehicleFire:
        if (RemoteVehicleIs(eHandlingClass::Car)) {
            return IsMission(kRemoteBombMission) ? &Icon("hud_explosion") : &Control(LookLeft).GetTexture();
        }
        return VehicleModelIs(FixedModel::FireEngine) ? &Icon("hud_hose") : nullptr;
    case Phone:
        if (phoneState == TouchPhoneState::SwapWeapon) {
            return &Icon("hud_swapgun");
        }
        return phoneState == TouchPhoneState::Usable ? &Control(SelectionBuy).GetTexture() : nullptr;
    default:
        return nullptr;
    }
}

void TouchscreenControls::DrawControl(Id id) {
    TouchscreenButton& control = Control(id);
    const bool standsInForEnter = id == SelectionExit && IsMission(kShootingRangeMission) && IsFirstPersonAiming();
    // The borrowed place holds for this call alone. In the ordinary case the control's own
    // rectangle is put in again, which changes nothing.
    const ScopedValue place(control.rect, standsInForEnter ? Control(EnterVehicle).rect : control.rect);

    // Both look buttons get the same drive-by picture from ChoosePicture, so the right one is
    // flipped. In a turret vehicle each shows its own picture and needs no flip.
    bool mirrored = id == LookRight && !IsTurretVehicle();
    if (id == FlickMarker) {
        control.pressed = false;
        mirrored = flickCount < 0;
        // Steps one towards zero from either side. UpdateFlick sets 1 or -1, so the marker lasts
        // one draw unless the flick goes on. IsDrawn keeps zero out, which would step to -1 here.
        flickCount += mirrored ? 1 : -1;
    }
    control.Draw(ChoosePicture(id), mirrored, kControlAlpha);
}
