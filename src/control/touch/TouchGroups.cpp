// Which group is current, and which controls belong to it in the player's present situation.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"

#include <algorithm>

using namespace TouchControl;
using namespace TouchSituation;
using Group = eTouchGroup;
using Mask = ePadButtonMask;

namespace {

// The search for a vehicle to enter runs on frames 0, 5, 10 and so on; between them EnterVehicle
// keeps the result of the last one.
constexpr uint32_t kVehicleSearchInterval = 5; ///< Frames.

bool IsOutOfPlay() {
    const CPlayerInfo& player = GetCurrentPlayerInfo();
    return player.ped == nullptr || !player.IsPlaying() || gFrontEnd.menuActive || !CHudRenderer::hudShown ||
           gCamera.m_wideScreenOn || !gOptions.showHud;
}

// The two forced cases come first because they win even while the player still has a vehicle.
// Otherwise all four conditions must hold, so a remote vehicle or accelerateOnly is enough to keep
// the on-foot controls away.
bool NeedsOnFootControls(bool accelerateOnly) {
    if (PedIsIn({ePedState::PulledOut, ePedState::GetOut}) || gFrontEnd.secondConfirmSelection.raised) {
        return true;
    }
    return GetCurrentPlayerVehicle() == nullptr && !HasRemoteVehicle() && !IsGettingInOrOut() && !accelerateOnly;
}

} // namespace

// Returns whether the group changed. Asking for the current group does nothing, so repeated calls
// leave pressed controls alone. On a change, controls that hold are reset, but toggles keep their
// state unless the step is directly between OnFoot and Driving: a latched LockOn survives OnFoot
// to Cutscene, not OnFoot to Driving.
bool TouchscreenControls::SetGroup(Group next) {
    if (next == group) {
        return false;
    }
    const bool getsInOrOut =
        (group == Group::OnFoot && next == Group::Driving) || (group == Group::Driving && next == Group::OnFoot);
    for (const auto& control : controls) {
        if (getsInOrOut || !control->toggle) {
            control->Reset();
        }
    }
    moveStick.Release();
    group = next;
    skipPromptFrames = 0;
    // ArrangePrompts shows this prompt in whatever group is current, so a leftover count would
    // carry it into the new one.
    shoulderPromptFrames = 0;
    return true;
}

void TouchscreenControls::ResetGroups() {
    for (const TouchLayoutRecord& record : layout) {
        Control(record.id).group = record.group;
        Control(record.id).Reset();
    }
}

// A control belongs to one group at a time, so moving it takes it out of the former one, and the
// last call decides. Its pressed state is left alone.
void TouchscreenControls::MoveToGroup(Group target, std::initializer_list<Id> ids) {
    for (const Id id : ids) {
        Control(id).group = target;
    }
}

void TouchscreenControls::ShowIn(Group target, Id id, bool show) {
    Control(id).group = show ? target : Group::Hidden;
}

// ---- The group ----

void TouchscreenControls::ChooseGroup(float seconds) {
    // The first case that fits wins: the map over a cutscene, a cutscene over disabled controls,
    // and those over the player's own situation. MapView_Update is driven from here, so this call
    // moves the map only while its branch is taken.
    if (gMapView != nullptr && gMapView->active) {
        SetGroup(Group::Map);
        MapView_Update(*gMapView, seconds);
    } else if (CutsceneRunning) {
        SetGroup(Group::Cutscene);
    } else if (gCamera.m_wideScreenOn && skipPromptFrames > 0) {
        SetGroup(Group::Cutscene);
        skipPromptFrames = std::max(skipPromptFrames - 1, 0);
    } else if (!gFrontEnd.AnySelectionFlag() && !CPad::Player().ControlsEnabled() && !accelerateOnly) {
        SetGroup(Group::None);
    } else if (IsOutOfPlay()) {
        SetGroup(Group::None);
    } else {
        SetGroup(NeedsOnFootControls(accelerateOnly) ? Group::OnFoot : ArrangeVehicleGroup());
    }
}

// Besides returning the group, this sets the groups of the steering, pedal and flying controls. A
// train is left without steering, brake, handbrake and accelerate buttons.
Group TouchscreenControls::ArrangeVehicleGroup() {
    if (GetCurrentPlayerVehicle() != nullptr) {
        // accelerateOnly lets this method be reached without a vehicle. Once there is one the flag
        // is cleared, or it would keep the OnFoot group away after he gets out.
        accelerateOnly = false;
    }

    const bool inTrain = VehicleModelIs(FixedModel::Train);
    const bool buttonScheme = gOptions.steeringScheme == SteeringScheme::Buttons ||
                              gOptions.steeringScheme == SteeringScheme::PressureButtons;
    MoveToGroup(buttonScheme && !FliesAircraft() && !inTrain ? Group::Driving : Group::Hidden, {SteerLeft, SteerRight});
    MoveToGroup(inTrain ? Group::Hidden : Group::Driving, {Brake, Handbrake});
    ShowIn(Group::Driving, Accelerate, !inTrain && !gOptions.accelerateZone);

    // A remote aircraft gets FlyFire but no rockets; the gunship has both when the player flies it
    // himself.
    const bool inGunship = FliesHeli() && !HasRemoteVehicle() && VehicleModelIs(FixedModel::Gunship);
    MoveToGroup(FliesPlane() ? Group::Hidden : Group::Flying, {FlyLeft, FlyRight});
    ShowIn(Group::Flying, FlyFire, inGunship || (FliesAircraft() && HasRemoteVehicle()));
    ShowIn(Group::Flying, FlyRockets, inGunship);

    // While he is still climbing in, only the remembered kind tells that it is a helicopter.
    return FliesAircraft() || currentVehicleKind == TouchVehicleKind::Heli ? Group::Flying : Group::Driving;
}

// ---- Its controls ----

void TouchscreenControls::PutSelectionAway() {
    // SelectionExit is the mark that a selection is laid out, since ArrangeSelection shows it in
    // both of its forms. Without this test Attack would be forced back to OnFoot on every call.
    if (gFrontEnd.AnySelectionFlag() || Control(SelectionExit).group == Group::Hidden) {
        return;
    }
    MoveToGroup(Group::Hidden, {SelectionLeft, SelectionRight, SelectionExit, SelectionBuy, SelectionConfirm});
    Control(Attack).group = Group::OnFoot;
    for (const Id id : {SteerLeft, SteerRight}) {
        if (Control(id).group == Group::OnFoot) {
            Control(id).group = Group::Driving;
        }
    }
    Control(SelectionExit).Reset();
}

void TouchscreenControls::ArrangeForEditor() {
    MoveToGroup(Group::OnFoot, {EnterVehicle, Sprint, LockOn});
    MoveToGroup(Group::Driving, {SteerLeft, SteerRight, VehicleFire, Handbrake, ShoulderPrompt, LookLeft, LookRight});
    MoveToGroup(Group::Flying, {FlyFire, FlyRockets});
}

void TouchscreenControls::ArrangeControls(bool groupChanged) {
    // This comes first because the cases below correct it: a lock brings AttackLeft back and a
    // selection hides Attack again.
    ArrangeAttackControls();
    if (IsFirstPersonAiming()) {
        MoveToGroup(Group::Hidden, {Sprint, Jump, EnterVehicle});
        if (Weapon() == WeaponType::SniperRifle || Weapon() == WeaponType::LaserScope) {
            Control(PauseOnFoot).group = Group::Hidden;
        }
    } else if (IsLockedOn()) {
        MoveToGroup(Group::Hidden, {Sprint, Jump, EnterVehicle});
        Control(AttackLeft).group = Group::OnFoot;
    } else if (gFrontEnd.AnySelectionFlag()) {
        ArrangeSelection();
    } else if (FliesAircraft()) {
        ArrangeForAircraft();
    } else {
        ArrangeForGround(groupChanged);
    }
    ShowIn(Group::Driving, ExitVehicle, !RemoteVehicleIs(eHandlingClass::Car));
    ArrangeLookButtons();
    ArrangePrompts();
}

void TouchscreenControls::ArrangeAttackControls() {
    if (HasScopedWeapon() && !IsGettingIn()) {
        // With a scoped weapon Attack stays hidden until the first-person aim is up.
        Control(LockOn).padMask = Mask::RightShoulder1;
        ShowIn(Group::OnFoot, Attack, IsFirstPersonAiming());
    } else {
        Control(LockOn).padMask = Mask::RightShoulder1 | Mask::DPadDown; // Free aim.
        ShowIn(Group::OnFoot, Attack, !PedIsIn({ePedState::PhoneCall}));
    }
    Control(LockOn).toggle = !IsLockOnTutorialMission();
    Control(AttackLeft).group = Group::Hidden;
}

void TouchscreenControls::ArrangeSelection() {
    // Buy and confirm have the same place and pad button in the default layout, so exactly one of
    // them is shown.
    const bool buying = !gFrontEnd.firstConfirmSelection.raised && !gFrontEnd.secondConfirmSelection.raised;
    MoveToGroup(Group::OnFoot, {SelectionLeft, SelectionRight, SelectionExit});
    ShowIn(Group::OnFoot, SelectionBuy, buying);
    ShowIn(Group::OnFoot, SelectionConfirm, !buying);
    MoveToGroup(Group::Hidden, {Jump, Sprint, ArcSlider, ZoomIn, ZoomOut, EnterVehicle, VehicleFire, Attack});
}

// Arranges the Driving group too, because ApplyMissionTweaks can turn Flying into Driving.
void TouchscreenControls::ArrangeForAircraft() {
    MoveToGroup(Group::Hidden, {Sprint, Handbrake});
    Control(Brake).group = Group::Driving;
    ShowIn(Group::Driving, Accelerate, !gOptions.accelerateZone);
    ShowIn(Group::Driving, VehicleFire, ShowVehicleFireButton());
}

void TouchscreenControls::ArrangeForGround(bool groupChanged) {
    const bool onPhone = PedIsIn({ePedState::PhoneCall});
    // The mask comes from the layout and not from the live control, so the option can be turned on
    // and off: with the default layout Sprint sends ButtonX under forceTouchRun and ButtonA
    // without.
    Control(Sprint).padMask = layout[gOptions.forceTouchRun ? Jump : Sprint].padMask;
    MoveToGroup(Group::Hidden, {ArcSlider, ZoomIn, ZoomOut});
    Control(Handbrake).group = Group::Driving;
    if (GetCurrentPlayerVehicle() != nullptr || HasRemoteVehicle()) {
        ShowIn(Group::Driving, VehicleFire, ShowVehicleFireButton());
    }
    // A change of group searches at once: after a change on frame 12 the searches fall on frames
    // 12, 15 and 20. UpdateVehicleKind stands first in the condition below, so it runs even while
    // he is on the phone.
    if (group == Group::OnFoot && (groupChanged || frameCount % kVehicleSearchInterval == 0)) {
        ShowIn(Group::OnFoot, EnterVehicle, UpdateVehicleKind() && !onPhone);
    }
    const bool canRun = GetCurrentPlayerPed() != nullptr && !onPhone && !WeaponHas(WeaponFlag::Heavy);
    ShowIn(Group::OnFoot, Sprint, canRun && !gOptions.accelerateZone);
}

void TouchscreenControls::ArrangeLookButtons() {
    const bool turret = IsTurretVehicle();
    const bool driveBy = IsDriveByAvailable();
    MoveToGroup(turret || driveBy ? Group::Driving : Group::Hidden, {LookLeft, LookRight});
    // A turret takes the pad's left and right, a drive-by the second shoulder buttons; with both,
    // the turret's masks win. The buttons latch unless a drive-by is possible and the option says
    // Hold.
    if (turret || driveBy) {
        Control(LookLeft).toggle = Control(LookRight).toggle =
            !driveBy || gOptions.lookButtonMode != LookButtonMode::Hold;
        Control(LookLeft).padMask = turret ? Mask::DPadLeft : Mask::LeftShoulder2;
        Control(LookRight).padMask = turret ? Mask::DPadRight : Mask::RightShoulder2;
    }
}

void TouchscreenControls::ArrangePrompts() {
    ShowIn(group, ShoulderPrompt, shoulderPromptFrames > 0);
    // Counted down after it is shown, so a count of 3 gives three calls with the prompt and the
    // fourth hides it.
    shoulderPromptFrames = std::max(shoulderPromptFrames - 1, 0);

    if (group == Group::OnFoot) {
        ShowIn(group, LockOn, ShowLockOnButton());
        if (Control(LockOn).group == Group::Hidden) {
            // LockOn can be latched, and a hidden button cannot be pressed again to release it.
            Control(LockOn).Reset();
        }
        ShowIn(group, Phone, phoneState != TouchPhoneState::None);
    }
}

void TouchscreenControls::ApplyMissionTweaks() {
    // These changes have to follow ArrangeControls, which could otherwise show LockOn, Attack and
    // Sprint again.
    if (IsMission(kScopeMission) && IsFirstPersonAiming()) {
        Control(LockOn).group = Group::Hidden;
    }
    if (IsMission(kFixedCameraMission) && gCamera.ActiveMode() == eCamMode::FixedPoint) {
        MoveToGroup(Group::Hidden, {Attack, Sprint});
    }
    if (IsMission(kDrivingMission) && group == Group::Flying && !FliesHeli()) {
        SetGroup(Group::Driving);
        // Left at Heli, the kind alone would make ArrangeVehicleGroup return Flying again.
        currentVehicleKind = TouchVehicleKind::Car;
    }
}
