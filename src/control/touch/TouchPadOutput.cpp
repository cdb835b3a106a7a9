// What the touch controls hand to the pad, and what the pad and the game ask of them.

#include "control/Pad.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/Options.h"
#include "gameplay/RemoteVehicle.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

#include <algorithm>
#include <cmath>

using namespace TouchControl;
using namespace TouchSituation;

namespace {

// A push of length 0.5 comes out near 0.29 while 1 stays 1, which leaves more of the stick's
// travel for slow walking.
constexpr float kWalkResponseExponent = 1.8f;
constexpr float kMaxTiltSteering = 0.85f;
constexpr float kStrongTiltGain = 3.0f;
constexpr int kPromptFrames = 40;

float ReadTilt() {
    CVector tilt;
    Input_GetAcceleration(&tilt.x, &tilt.y, &tilt.z);
    return gOptions.tiltSteering == TiltSteering::Strong ? tilt.x * kStrongTiltGain : tilt.x;
}

} // namespace

// The touch buttons are cleared first because CollectPadInput adds bits to the mask it is given.
void TouchscreenControls::FeedPlayerPad() {
    CPad& pad = CPad::Player();
    CVector2D stick;
    CVector2D camera;
    pad.TouchButtons = ePadButtonMask::None;
    CollectPadInput(pad.TouchButtons, stick, camera);
    pad.TouchStickX = stick.x;
    pad.TouchStickY = stick.y;
    pad.TouchCameraX = camera.x;
    pad.TouchCameraY = camera.y;
}

// Every path clears gestureMask, so a gesture reaches the pad through one collection and is lost
// to a second call. While a controller is in use, the stick and camera stay as the caller passed
// them.
void TouchscreenControls::CollectPadInput(ePadButtonMask& buttons, CVector2D& stick, CVector2D& camera) {
    if (controllerInUse) {
        buttons |= gestureMask;
    } else if (group == eTouchGroup::None) {
        stick = camera = {};
    } else {
        CollectButtons(buttons);
        // While a drag aims, its movement goes out as the stick and the camera gets zero. An
        // active pinch gives the output back to the move stick.
        stick = DragsAim() && !pinch.pinchActive ? cameraTouch : CollectStick();
        camera = DragsAim() ? CVector2D() : cameraTouch;
    }
    gestureMask = ePadButtonMask::None;
}

void TouchscreenControls::CollectButtons(ePadButtonMask& buttons) {
    for (const Id id : kAll) {
        const TouchscreenButton& control = Control(id);
        // The group must be compared as well, because CommitPresses lets a toggle stay pressed
        // while its group is not current.
        if (control.group != group || !control.pressed) {
            continue;
        }
        if ((id == ExitVehicle || id == FlyExit) && HasRemoteVehicle()) {
            CRemoteVehicle::End(true);
        } else {
            buttons |= control.padMask;
        }
    }
    buttons |= gestureMask;

    // On the range he can leave only from behind the gun.
    if (IsMission(kShootingRangeMission) && Control(SelectionExit).pressed && !IsFirstPersonAiming() &&
        group != eTouchGroup::Cutscene) {
        buttons = WithoutButtons(buttons, Control(SelectionExit).padMask);
    }
}

CVector2D TouchscreenControls::CollectStick() const {
    CVector2D stick = moveStick.IsTouched() ? moveStick.GetValue() : CVector2D();
    // The length test also keeps a stick at rest from being divided by zero.
    if (const float length = stick.Length(); group == eTouchGroup::OnFoot && length > 0.0f) {
        stick = stick / length * std::pow(length, kWalkResponseExponent);
    }
    if (IsFirstPersonAiming()) {
        stick *= 0.5f;
    }

    // The inputs are ranked: a touched stick beats the buttons, right beats left when both are
    // pressed, and tilt counts when neither is.
    if (group == eTouchGroup::Driving && !suppressed && !moveStick.IsTouched()) {
        if (Control(SteerRight).pressed) {
            stick.x = 1.0f;
        } else if (Control(SteerLeft).pressed) {
            stick.x = -1.0f;
        } else if (gOptions.tiltSteering != TiltSteering::Off) {
            // At the strong setting a tilt of 0.3 becomes 0.9 and is cut to 0.85.
            stick.x = std::clamp(ReadTilt(), -kMaxTiltSteering, kMaxTiltSteering);
        }
    }
    return stick;
}

// Takes the force of the first slot, in slot order, whose finger is on the control, and stores 0
// when there is none.
float TouchscreenControls::ControlPressValue(Id id) {
    float force = 0.0f;
    for (int slot = 0; slot < Input_MaxTouches(); ++slot) {
        const TouchSample touch = TouchSample::Read(slot);
        if (touch.IsDown() && HitTest(touch.position.x, touch.position.y) == id) {
            force = Input_GetTouchForce(slot);
            break;
        }
    }
    Control(id).pressAmount = force;
    return force;
}

void TouchscreenControls::SetSkipPrompt(bool show) {
    skipPromptFrames = show ? kPromptFrames : 0;
}

// A request that is refused also ends a prompt that is still running.
void TouchscreenControls::SetShoulderPrompt(bool show) {
    shoulderPromptFrames = show && group != eTouchGroup::None && !IsGettingInOrOut() ? kPromptFrames : 0;
}

void TouchscreenControls::ClearLockOn() {
    if (CPlayerPed* ped = GetCurrentPlayerPed()) {
        ped->SetTargetEntity(nullptr);
    }
    if (IsLockedOn()) {
        Control(LockOn).pressed = false;
    }
    lockOnTouched = false;
}

// A ringing phone falls silent here unless the player is already in the call; without a player the
// state is kept.
void TouchscreenControls::OnMissionSpeechCleared() {
    if (GetCurrentPlayerPed() != nullptr && !PedIsIn({ePedState::PhoneCall}) &&
        phoneState == TouchPhoneState::Ringing) {
        phoneState = TouchPhoneState::None;
    }
}
