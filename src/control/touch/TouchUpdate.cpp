// The frame's update: what each finger does to the stick and the buttons.

#include "control/GamePad.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "host/Telemetry.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

#include <algorithm>
#include <utility>

using namespace TouchControl;
using namespace TouchSituation;
using Group = eTouchGroup;
using Mask = ePadButtonMask;

namespace {

constexpr float kStickFadeSeconds = 1.0f;
constexpr float kLeanRange = 0.33f;              ///< Of the throttle button's height.
constexpr CVector2D kWheelieOffset{0.0f, 69.0f}; ///< Of the stick's nub, pixels.
// During a wheelie the stick is marked as held by this slot, whether or not a finger is there.
constexpr int kWheelieSlot = 1;

bool IsPlayGroup(Group group) {
    return group == Group::OnFoot || group == Group::Driving || group == Group::Flying;
}

// On a 1280 by 720 screen in the plain layout this is x below 320 and y below the middle line at
// 360. In a vehicle it ends at 648, above the strip for swipes.
bool IsInMoveZone(CVector2D point, Group group) {
    const CVector2D place = FromStickSide(point);
    const bool inVehicle = group == Group::Driving || group == Group::Flying;
    return place.x < kMoveZoneWidth && place.y > 0.5f && (!inVehicle || place.y < kGestureLimitY) &&
           !gFrontEnd.AnySelectionFlag();
}

// On a 1280 by 720 screen this is x above about 853 and y above 180.
bool IsInAutoFireZone(CVector2D point) {
    const CVector2D screen = GetTouchScreenSize();
    return point.x > screen.x * 2.0f / 3.0f && point.y > screen.y / 4.0f;
}

bool AimsFromAttackButton() {
    const bool hasRifle = Weapon() == WeaponType::M4 || Weapon() == WeaponType::Ruger;
    return (hasRifle && !IsGettingIn()) || gCamera.ActiveMode() == eCamMode::MountedGun;
}

} // namespace

// Runs once per frame in a fixed order: choose the group, arrange its controls, read the fingers,
// then commit the result. The steering chooser and the editor each take over the whole frame, so
// no finger reaches the game's controls while one of them is open.
void TouchscreenControls::Update(float seconds) {
    ++frameCount;
    if (steeringChooserOpen) {
        UpdateSteeringChooser();
        return;
    }
    PutSelectionAway();
    if (editGroup != Group::None) {
        ArrangeForEditor();
        UpdateEditor(seconds);
        return;
    }
    // The flag latches: once raised, the end of the getting in or out does not lower it here.
    suppressed = suppressed || IsGettingInOrOut();
    // Comes before the fingers are read, so that a touch in the same frame wins over the
    // controller, since HandleTouch clears controllerInUse again.
    NoticeController();

    const Group previous = group;
    ChooseGroup(seconds);
    const bool groupChanged = group != previous;
    if (groupChanged) {
        RecomputeVehicleKind();
    }
    ArrangeControls(groupChanged);

    // Ageing the stick first frees it from a slot that has gone idle, so another finger can take
    // it in this same frame.
    AgeStick(seconds);
    for (TouchTrack& track : tracks) {
        // This clock runs on every track, touched or not, because it measures the time since the
        // last gesture ended.
        track.touchTapTime += seconds;
    }
    UpdatePinch();
    // Cleared every frame, so a flick lasts only for the frame in which it is recognised.
    flickDirection = 0.0f;

    FrameTouches frame;
    frame.seconds = seconds;
    // Lets a finger that was down during play take the new group's stick without being lifted.
    frame.carriesStickOver = groupChanged && IsPlayGroup(previous);
    for (int slot = 0; slot < Input_MaxTouches() && !frame.finished; ++slot) {
        HandleTouch(TouchSample::Read(slot), frame);
    }
    FinishTouches(frame);
}

void TouchscreenControls::NoticeController() {
    if (!GamePad_IsConnected(0)) {
        controllerInUse = false;
    } else if (!controllerInUse && GamePad_HasAnyInput(0)) {
        // Reported at every switch to the controller, so a touch followed by more controller input
        // reports again.
        controllerInUse = true;
        SessionStats_ReportController();
    }
}

// ---- One touch ----

void TouchscreenControls::HandleTouch(const TouchSample& touch, FrameTouches& frame) {
    TouchTrack& track = TrackOf(touch);
    if (touch.IsIdle()) {
        track.touchControl = None;
        track.touchLeftControl = false;
        return;
    }
    frame.anyTouch = true;
    controllerInUse = false;

    // The finger on the stick is dealt with before any hit test, so it can slide over buttons
    // without pressing them. A new press in that slot is a different finger and takes the normal
    // way.
    if (SticksInUse() && !touch.IsPressed() && moveStick.touch == touch.slot) {
        DriveStick(touch, frame.seconds);
        return;
    }

    // TrackAimDrag has to run even when its answer is false, because it also collects the movement
    // for aiming.
    const Id hit = TrackAimDrag(touch) ? Attack : HitTest(touch.position.x, touch.position.y);
    if (gOptions.steeringScheme == SteeringScheme::Flick && (group == Group::Driving || group == Group::Flying)) {
        UpdateFlick(touch, hit);
    }
    // A gesture that passes over the buttons stays a gesture.
    if (hit == None || (!touch.IsPressed() && track.touchHoldTime >= 0.0f)) {
        UpdateAccelerateZone(touch, frame.seconds);
        HandleFreeTouch(touch, frame);
    } else {
        HandleTouchOnControl(touch, hit, frame);
    }
    // Cleared after the handlers have run, so that they can still see which control the finger had
    // pressed.
    if (touch.IsReleased()) {
        track.touchPressedControl = None;
    }
}

void TouchscreenControls::AgeStick(float seconds) {
    if (!moveStick.IsTouched()) {
        moveStick.fade = std::max(moveStick.fade - seconds, 0.0f);
    } else if (TouchSample::Read(moveStick.touch).IsIdle()) {
        moveStick.touch = TouchStick::kNoTouch;
    }
}

void TouchscreenControls::DriveStick(const TouchSample& touch, float seconds) {
    // While the fade runs, the nub does not follow the finger. A release in that time is left to
    // AgeStick, which frees the stick once the slot is idle.
    if (moveStick.fade > 0.0f) {
        moveStick.fade = std::max(moveStick.fade - seconds, 0.0f);
    } else {
        const CVector2D offset = touch.position - moveStick.centre;
        const float length = offset.Length();
        // The nub keeps its direction but stays within the travel: with a travel of 40, an offset
        // of (30, 40) is 50 long and becomes (24, 32).
        moveStick.nubOffset = length > moveStick.Travel() ? offset / length * moveStick.Travel() : offset;
        if (touch.IsReleased()) {
            moveStick.touch = TouchStick::kNoTouch;
            moveStick.fade = kStickFadeSeconds;
        }
    }

    moveStick.force = group == Group::OnFoot && gOptions.forceTouchRun ? Input_GetTouchForce(touch.slot) : 0.0f;
    // Pressing hard on the stick sprints through the gesture mask, so the Sprint control itself
    // does not show as pressed.
    if (moveStick.force > kHardPressForce) {
        gestureMask |= layout[Sprint].padMask;
    }
    if (touch.IsReleased()) {
        TrackOf(touch).touchStart = touch.position;
        TrackOf(touch).touchHoldTime = kNotRunning;
    }
}

/// True when the touch stays on the attack button wherever it goes.
bool TouchscreenControls::TrackAimDrag(const TouchSample& touch) {
    TouchTrack& track = TrackOf(touch);
    // Slot 0 looks at slot 1, and any other slot looks at slot 0. A second finger there ends the
    // drag, so the two do not aim together.
    const bool otherIsDown = TouchSample::Read(touch.slot == 0 ? 1 : 0).IsDown();
    if (touch.IsPressed() || track.touchPressedControl != Attack || otherIsDown || !AimsFromAttackButton()) {
        track.aimDragPosition.reset();
        return false;
    }
    // In the first frame there is no earlier position, so value_or yields the current one and
    // nothing is added. From 100 to 112 in the next frame adds 12.
    aimDrag += touch.position - track.aimDragPosition.value_or(touch.position);
    track.aimDragPosition = touch.position;
    // Outside first person the movement is still added up, but the finger is hit-tested where it
    // is.
    return IsFirstPersonAiming();
}

void TouchscreenControls::HandleFreeTouch(const TouchSample& touch, FrameTouches& frame) {
    TouchTrack& track = TrackOf(touch);
    const bool sticksInUse = SticksInUse();
    // A finger already down when the controls change under it may take the new stick, but starts nothing else.
    const bool carriedOver = sticksInUse && frame.carriesStickOver && !touch.IsPressed();
    const bool begins = touch.IsPressed() || carriedOver;
    // Without a stick in use, a finger that is off the buttons forgets its control in every frame.
    if (begins || !sticksInUse) {
        track.touchPressedControl = None;
    }

    if (!begins) {
        if (track.touchHoldTime >= 0.0f) {
            ContinueGesture(touch, frame);
        }
    } else if (sticksInUse && IsInMoveZone(touch.position, group) && !IsOnHudArea(touch.position)) {
        // A finger that finds the stick taken is used for nothing else in this frame, but keeps its gesture.
        if (!moveStick.IsTouched()) {
            moveStick.Place(touch.slot, touch.position);
            // The finger now belongs to the stick, so its gesture clock is stopped and its release
            // cannot count as a tap.
            track.touchHoldTime = kNotRunning;
        }
    } else if (!carriedOver) {
        BeginGesture(touch);
    }
}

void TouchscreenControls::BeginGesture(const TouchSample& touch) {
    TouchTrack& track = TrackOf(touch);
    // A hold time of zero or more marks a running gesture, which is what HandleTouch and
    // HandleFreeTouch test for.
    track.touchHoldTime = 0.0f;
    track.touchStart = track.touchLast = touch.position;
}

void TouchscreenControls::ContinueGesture(const TouchSample& touch, FrameTouches& frame) {
    TouchTrack& track = TrackOf(touch);
    // Set when an attack button was pressed while locked on; it keeps that button pressed until
    // the finger lifts, wherever it has moved.
    if (track.touchControl != None) {
        frame.pressed.set(track.touchControl);
        frame.released.set(track.touchControl, touch.IsReleased());
    }
    if (touch.IsDown()) {
        track.touchHoldTime += frame.seconds;
        // The starting point decides, so a finger may wander out of the zone and keep firing until
        // a camera drag takes over.
        if (gOptions.autoFire && IsInAutoFireZone(track.touchStart) && !cameraDragActive) {
            gestureMask |= Mask::ButtonB;
        }
    }

    const bool used = HandleCameraDrag(touch, frame);
    // Moved on only after HandleCameraDrag, during which touchLast still holds the position of the
    // frame before.
    track.touchLast = touch.position;
    if (touch.IsReleased()) {
        // A release that ended a camera drag is not passed on as a tap.
        if (!used) {
            HandleTap(touch, frame);
        }
        track.touchHoldTime = kNotRunning;
        track.touchTapTime = 0.0f;
    }
}

void TouchscreenControls::PressControl(const TouchSample& touch, Id hit) {
    TrackOf(touch).touchPressedControl = hit;
    TrackOf(touch).touchHoldTime = kNotRunning;
    // Despite the name this stays set until CommitPresses sees the release, so it tells that a
    // press began on the control.
    Control(hit).justPressed = true;
    if (hit == Accelerate) {
        bikeLeanStartY = touch.position.y;
        bikeLean = 0.0f;
    }
}

void TouchscreenControls::HandleTouchOnControl(const TouchSample& touch, Id hit, FrameTouches& frame) {
    const bool isLookButton = hit == LookLeft || hit == LookRight;
    if (touch.IsPressed()) {
        PressControl(touch, hit);
    } else if (touch.IsReleased()) {
        frame.released.set(hit);
    }
    if (isLookButton && touch.state != InputState::Held && gOptions.lookButtonMode == LookButtonMode::Hold &&
        IsDriveByAvailable()) {
        frame.released.set(hit == LookLeft ? LookRight : LookLeft); // He looks one way at a time.
    }
    // A finger that slides onto a button without having been pressed there does nothing.
    if (!Control(hit).justPressed) {
        return;
    }
    frame.pressed.set(hit);

    if ((hit == Attack || hit == AttackLeft) && IsLockedOn()) {
        // From now on the finger aims, and keeps the button pressed wherever it goes.
        BeginGesture(touch);
        TrackOf(touch).touchControl = hit;
        TrackOf(touch).touchLeftControl = false;
    } else if (isLookButton) {
        // In this mode a firm press on a look button fires as well as looks.
        if (gOptions.lookButtonMode == LookButtonMode::Pressure && ControlPressValue(hit) > kHardPressForce) {
            gestureMask |= layout[VehicleFire].padMask;
        }
    } else if (hit == Accelerate) {
        if (touch.IsReleased()) {
            bikeLean = 0.0f;
        } else if (gOptions.steeringScheme != SteeringScheme::Analogue) {
            UpdateLean(touch.position.y, kLeanRange * Control(Accelerate).rect.h);
        }
    }
}

// ---- After the touches ----

void TouchscreenControls::FinishTouches(const FrameTouches& frame) {
    // The attack buttons held by aiming fingers are let go when the lock-on ends or the last
    // finger is gone.
    if (!frame.anyTouch || !Control(LockOn).pressed) {
        for (TouchTrack& track : tracks) {
            track.touchControl = None;
            track.touchLeftControl = false;
        }
    }
    UpdateLockOnTouched();
    // Without this a finger at rest would go on turning the camera with its last movement.
    if (!frame.cameraDragged) {
        cameraTouch = {};
    }
    if (!frame.anyTouch) {
        cameraDragActive = false; // Its release may have gone to the aiming, or been lost with the focus.
    }
    if (!gOptions.accelerateZone) {
        UpdateDoubleTap(frame.released[Sprint], frame.seconds);
    }
    UpdateWheelie(frame);
    CommitPresses(frame);
    // A usable phone does not outlive the change to a cutscene or to no group at all.
    if ((group == Group::None || group == Group::Cutscene) && phoneState == TouchPhoneState::Usable) {
        phoneState = TouchPhoneState::None;
    }
    // Comes after CommitPresses, which would otherwise write the buttons reset here again from
    // this frame's touches.
    HandleVehicleArrival();
    ApplyMissionTweaks();

    Control(SelectionExit).rect.x = Control(EnterVehicle).rect.x;
    Control(SelectionExit).rect.y = Control(EnterVehicle).rect.y;
}

void TouchscreenControls::UpdateLockOnTouched() {
    // The ped can be used without a check because HasTarget is false when there is none.
    if (!HasTarget() || (IsLockedOn() && (!Control(LockOn).pressed || GetCurrentPlayerPed()->IsTargetLocked()))) {
        lockOnTouched = false;
    }
}

void TouchscreenControls::UpdateWheelie(const FrameTouches& frame) {
    const bool riding = gOptions.steeringScheme == SteeringScheme::Buttons && VehicleIs(eHandlingClass::Bike);
    const bool released = frame.released[Accelerate];
    const bool held = frame.pressed[Accelerate] && !released;

    // Ends the wheelie when he leaves the bike or the scheme, when the throttle is released once
    // armed, or when it is no longer held during the pull.
    if (!riding || (wheelie.armed && released) || (wheelie.pulling && !held)) {
        // The stick is released only if the wheelie had taken it.
        if (wheelie.pulling) {
            moveStick.Release();
        }
        wheelie = {};
        return;
    }

    // Letting go of the throttle after a bend is not half of a double tap.
    wheelie.steered = wheelie.steered || frame.pressed[SteerLeft] || frame.pressed[SteerRight];
    if (wheelie.steered) {
        // The mark lasts until the throttle is let go, and since the taps are cleared as well,
        // that release is not counted.
        wheelie.steered = held;
        wheelie.taps = {};
    } else if (wheelie.taps.Update(released, frame.seconds)) {
        wheelie.armed = true;
    }
    if (wheelie.armed && held) {
        wheelie.pulling = true;
        // Set anew in each frame of the pull, because AgeStick takes the stick away from a slot
        // without a finger.
        moveStick.touch = kWheelieSlot;
        moveStick.nubOffset = kWheelieOffset;
    }
}

void TouchscreenControls::CommitPresses(const FrameTouches& frame) {
    for (const Id id : kAll) {
        TouchscreenButton& control = Control(id);
        const bool released = frame.released[id];
        if (control.group != group) {
            // A toggle keeps its state while its group is away; a hold button would otherwise come
            // back pressed.
            if (!control.toggle) {
                control.Reset();
            }
            continue;
        }
        // A toggle flips on release: pressed and released gives false, not pressed and released
        // gives true. A hold button is already up in the frame of its release.
        control.pressed = control.toggle ? control.pressed != released : frame.pressed[id] && !released;
        if (released) {
            control.justPressed = false;
        }
    }
}

void TouchscreenControls::HandleVehicleArrival() {
    // The flag is exchanged only once there is a player, so this is true at most in his first
    // frame, and then only if he starts on a bike.
    if (GetCurrentPlayerPed() != nullptr && !std::exchange(hasSeenPlayer, true) && VehicleIs(eHandlingClass::Bike)) {
        gestureMask |= Mask::ButtonY;
    }
    // The exchange stores the new value before wasInHeli is read, so the condition holds just in
    // the frame he enters a helicopter. Presses and stick input from before are dropped there.
    if (!std::exchange(wasInHeli, FliesHeli()) && wasInHeli) {
        Control(FlyLeft).Reset();
        Control(FlyRight).Reset();
        moveStick.Release();
    }
}
