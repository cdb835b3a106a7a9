// The button layout: which word of the pad's state answers which action.

#include "base/Convert.h"
#include "control/Pad.h"
#include "control/PadControlId.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/Options.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// A push of 40 and 30 gives 70 and is enough; 64 along one axis is not.
constexpr int kSprintStickThreshold = 64; ///< Of both axes added up.

constexpr CPad::Word kButtonA = &CPadState::ButtonA;
constexpr CPad::Word kButtonB = &CPadState::ButtonB;
constexpr CPad::Word kButtonX = &CPadState::ButtonX;
constexpr CPad::Word kButtonY = &CPadState::ButtonY;
constexpr CPad::Word kLeftShoulder = &CPadState::LeftShoulder1;
constexpr CPad::Word kRightShoulder = &CPadState::RightShoulder1;
constexpr CPad::Word kLeftTrigger = &CPadState::LeftShoulder2;
constexpr CPad::Word kRightTrigger = &CPadState::RightShoulder2;

// A function, not a constant, because StickDPadSwap can change while the game runs. The same holds
// for the other three directions.
CPad::Word Up() {
    return CPad::StickDPadSwap ? &CPadState::StickUp : &CPadState::DPadUp;
}

CPad::Word Down() {
    return CPad::StickDPadSwap ? &CPadState::StickDown : &CPadState::DPadDown;
}

CPad::Word Left() {
    return CPad::StickDPadSwap ? &CPadState::StickLeft : &CPadState::DPadLeft;
}

CPad::Word Right() {
    return CPad::StickDPadSwap ? &CPadState::StickRight : &CPadState::DPadRight;
}

/// Reports a push of the stick in one direction once, and again only after the stick has come back.
struct MenuStickStep {
    int fireAbove = 0;
    int rearmAt = 0;
    int previous = 0;

    // The exchange comes first, so each call stores the push whatever the answer. With the limits
    // 25 and 20, the pushes 10, 30, 22, 30 fire only at the first 30: at 22 the stick has not come
    // back to 20.
    bool Crossed(int push) { return std::exchange(previous, push) <= rearmAt && push > fireAbove; }
};

// Shared by all callers: previous is the push at the last query, not at the last poll.
MenuStickStep menuLeft{25, 20};
MenuStickStep menuRight{25, 20};
MenuStickStep menuUp{15, 5};
MenuStickStep menuDown{15, 5};

int LargerInSize(int stick, int dPad) {
    // Keeps the sign: -90 against 60 gives -90. On a tie the d-pad wins.
    return std::abs(stick) > std::abs(dPad) ? stick : dPad;
}

int ScaleLook(int value) {
    return SaturatingCast<int>(static_cast<float>(value) * gOptions.LookFactor());
}

int ScaleVerticalLook(int value) {
    // Down is positive on the stick and comes out negative unless the look is inverted.
    return ScaleLook(gOptions.invertLook ? value : -value);
}

int StickValue(float fraction) {
    return SaturatingCast<int>(fraction * CPadState::kStickRange);
}

bool IsPressedHard(TouchControl::Id control) {
    return gTouchControls != nullptr && gTouchControls->ControlPressValue(control) > kHardPressForce;
}

bool IsBrakePressedHard() {
    return gOptions.forceTouchBrake && IsPressedHard(TouchControl::Brake);
}

/// Whether something other than the stick may steer.
bool SteersByTouch() {
    // True only with touch controls present, which lets RawSteering and SteerY use the pointer
    // without a test of their own.
    return gTouchControls != nullptr && !gTouchControls->controllerInUse &&
           gOptions.steeringScheme != SteeringScheme::Analogue;
}

/// Looking behind while he stands and fights frees the button that otherwise stops the targeting.
bool LooksBackWhileFighting(const CPad& pad) {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return gCurrentArea == 0 && pad.IsHeld(kRightTrigger) && ped != nullptr && ped->gait == ePedGait::Still &&
           (ped->state == ePedState::Attack || ped->state == ePedState::Fight);
}

bool PromptToContinue(bool answered) {
    // Asking has an effect of its own: each query sets the skip prompt, on while the answer is no
    // and off when it is yes.
    if (gTouchControls != nullptr) {
        gTouchControls->SetSkipPrompt(!answered);
    }
    return answered;
}

template <auto Query>
int Ask(CPad& pad) {
    // Gives queries that return bool or int, const or not, one signature for the table; a bool
    // becomes 0 or 1.
    return (pad.*Query)();
}

/// In the order of `ePadControlId`.
constexpr int (*kScriptQueries[])(CPad&) = {
    Ask<&CPad::ShoulderPromptPressed>,
    Ask<&CPad::BrakeValue>,
    Ask<&CPad::SteerX>,
    Ask<&CPad::SteerY>,
    Ask<&CPad::VehicleGunX>,
    Ask<&CPad::VehicleGunY>,
    Ask<&CPad::WalkX>,
    Ask<&CPad::WalkY>,
    Ask<&CPad::LookLeftHeld>,
    Ask<&CPad::LookRightHeld>,
    Ask<&CPad::LookBackInVehicleHeld>,
    Ask<&CPad::LookBackOnFootHeld>,
    Ask<&CPad::HornHeld>,
    Ask<&CPad::HornPressed>,
    Ask<&CPad::VehicleGunHeld>,
    Ask<&CPad::VehicleGunPressed>,
    Ask<&CPad::HandbrakeHeld>,
    Ask<&CPad::BrakeValue>,
    Ask<&CPad::ExitVehicleHeld>,
    Ask<&CPad::ExitVehiclePressed>,
    Ask<&CPad::AttackValue>,
    Ask<&CPad::AttackPressed>,
    Ask<&CPad::AccelerateValue>,
    Ask<&CPad::CameraModePressed>,
    Ask<&CPad::PrevWeaponPressed>,
    Ask<&CPad::NextWeaponPressed>,
    Ask<&CPad::TargetHeld>,
    Ask<&CPad::TargetPressed>,
    Ask<&CPad::JumpPressed>,
    Ask<&CPad::SprintHeld>,
    Ask<&CPad::ShiftTargetLeftPressed>,
    Ask<&CPad::TargetBlockHeld>,
    Ask<&CPad::ZoomInHeld>,
    Ask<&CPad::ZoomOutHeld>,
    Ask<&CPad::AimX>,
    Ask<&CPad::AimY>,
    Ask<&CPad::LookX>,
    Ask<&CPad::LookY>,
    Ask<&CPad::MenuLeftPressed>,
    Ask<&CPad::MenuRightPressed>,
    Ask<&CPad::MenuUpPressed>,
    Ask<&CPad::MenuDownPressed>,
    Ask<&CPad::ContinueHeld>,
    Ask<&CPad::ButtonYHeld>,
    Ask<&CPad::ContinuePressed>,
};

} // namespace

// ---- Stick and d-pad ----

int CPad::LeftStickX() const {
    // A d-pad button counts 255, so one alone gives 127, close to the stick's 128, and both
    // together cancel out.
    return StickDPadSwap ? (NewState.DPadRight - NewState.DPadLeft) / 2 : NewState.LeftStickX;
}

int CPad::LeftStickY() const {
    return StickDPadSwap ? (NewState.DPadDown - NewState.DPadUp) / 2 : NewState.LeftStickY;
}

int CPad::DPadX() const {
    // Right and Left follow the swap, so under it this is the stick seen as a d-pad: 127 from the
    // threshold on and 0 below.
    return (ValueOf(Right()) - ValueOf(Left())) / 2;
}

int CPad::DPadY() const {
    return (ValueOf(Down()) - ValueOf(Up())) / 2;
}

bool CPad::DPadUpHeld() const {
    return IsHeld(Up());
}

bool CPad::DPadDownHeld() const {
    return IsHeld(Down());
}

bool CPad::DPadLeftHeld() const {
    return IsHeld(Left());
}

bool CPad::DPadRightHeld() const {
    return IsHeld(Right());
}

bool CPad::DPadUpPressed() const {
    return IsPressed(Up());
}

bool CPad::DPadDownPressed() const {
    return IsPressed(Down());
}

bool CPad::DPadLeftPressed() const {
    return IsPressed(Left());
}

bool CPad::DPadRightPressed() const {
    return IsPressed(Right());
}

// ---- On foot ----

int CPad::WalkX() const {
    return AnswersActions() ? LeftStickX() : 0;
}

int CPad::WalkY() const {
    return AnswersActions() ? LeftStickY() : 0;
}

bool CPad::SprintHeld() const {
    // Disabled controls need no test here: WalkX and WalkY are then 0, which never passes the
    // threshold.
    return IsHeld(kButtonA) && std::abs(WalkX()) + std::abs(WalkY()) > kSprintStickThreshold;
}

bool CPad::JumpPressed() const {
    return AnswersActions() && IsPressed(kButtonX);
}

bool CPad::LookBackOnFootHeld() const {
    return ControlsEnabled() && gCurrentArea == 0 && IsHeld(kRightTrigger);
}

bool CPad::ExitVehicleHeld() const {
    return ControlsEnabled() && IsHeld(kButtonY);
}

bool CPad::ExitVehiclePressed() const {
    return ControlsEnabled() && IsPressed(kButtonY);
}

bool CPad::LeftShoulder1Pressed() const {
    return ControlsEnabled() && IsPressed(kLeftShoulder);
}

// ---- Weapons ----

int CPad::AttackValue() const {
    return AnswersActions() ? ValueOf(kButtonB) : 0;
}

bool CPad::AttackPressed() const {
    return AnswersActions() && IsPressed(kButtonB);
}

bool CPad::TargetBlockHeld() const {
    // Looking back is tested before the mode, so it lifts the block in all four layouts.
    if (!AnswersActions() || LooksBackWhileFighting(*this)) {
        return false;
    }
    if (!HasAlternateMode()) {
        return IsHeld(kLeftTrigger);
    }
    // AlternateHornUp reads B, which is also the attack button, so there an attack blocks the
    // targeting too.
    return IsHeld(ControlMode == PadControlMode::Alternate ? kButtonY : kButtonB);
}

bool CPad::AttackAlsoTargets() const {
    if (!TouchscreenControls::WeaponAllowsLockOn()) {
        return false;
    }
    const bool automatic = gOptions.autoTarget == AutoTarget::On ||
                           (gOptions.autoTarget == AutoTarget::OnHardPress && IsPressedHard(TouchControl::Attack));
    return automatic && AttackValue() != 0;
}

bool CPad::TargetHeld() const {
    if (!ControlsEnabled()) {
        return false;
    }
    // A touch lock comes before the block, so it holds the target even while a block button is
    // down.
    if (gTouchControls != nullptr && gTouchControls->lockOnTouched) {
        return true;
    }
    return !TargetBlockHeld() && (AttackAlsoTargets() || IsHeld(kRightShoulder));
}

bool CPad::TargetPressed() const {
    // The automatic part is a held state, so it answers in each frame of the attack, while the
    // shoulder counts only in the frame it goes down.
    return ControlsEnabled() && !TargetBlockHeld() && (AttackAlsoTargets() || IsPressed(kRightShoulder));
}

bool CPad::ShiftTargetLeftPressed() const {
    // PrevWeaponPressed answers to the same press, so with a target held both can be true, and the
    // caller has to choose.
    return TargetHeld() && DPadLeftPressed();
}

bool CPad::ShiftTargetRightPressed() const {
    return TargetHeld() && DPadRightPressed();
}

bool CPad::PrevWeaponPressed() const {
    return AnswersActions() && DPadLeftPressed();
}

bool CPad::NextWeaponPressed() const {
    return AnswersActions() && DPadRightPressed();
}

bool CPad::ZoomInHeld() const {
    return AnswersActions() && DPadUpHeld();
}

bool CPad::ZoomOutHeld() const {
    return AnswersActions() && DPadDownHeld();
}

bool CPad::R1AndDPadDownHeld() const {
    return HasKnownMode() && IsHeld(kRightShoulder) && DPadDownHeld();
}

// ---- Vehicles ----

int CPad::AccelerateValue() const {
    return ControlsEnabled() ? ValueOf(kButtonA) : 0;
}

int CPad::BrakeValue() const {
    // A hard press of the touch brake gives 0 here; in the standard modes HandbrakeHeld takes it
    // over.
    return ControlsEnabled() && !IsBrakePressedHard() ? ValueOf(kButtonX) : 0;
}

bool CPad::HandbrakeHeld() const {
    if (!AnswersActions()) {
        return false;
    }
    if (HasAlternateMode()) {
        // A keeps its own meaning meanwhile: AccelerateValue still answers 255.
        return IsHeld(kButtonA) && IsHeld(kButtonX);
    }
    return IsHeld(kRightShoulder) || (IsHeld(kButtonX) && IsBrakePressedHard());
}

int CPad::RawSteering() const {
    if (!SteersByTouch()) {
        return LeftStickX();
    }
    float steering = 0.0f;
    if (gOptions.steeringScheme == SteeringScheme::Flick) {
        steering = gTouchControls->flickDirection;
    } else if (HasAnyButton(TouchButtons, ePadButtonMask::SteerLeft)) {
        // With both buttons held, left wins, as it is tested first.
        steering = -1.0f;
    } else if (HasAnyButton(TouchButtons, ePadButtonMask::SteerRight)) {
        steering = 1.0f;
    }
    if (gOptions.steeringScheme == SteeringScheme::PressureButtons) {
        const float force = std::max(gTouchControls->ControlPressValue(TouchControl::SteerLeft),
                                     gTouchControls->ControlPressValue(TouchControl::SteerRight));
        // Maps a force of 0 to 1 onto 0.5 to 1, so even the lightest touch steers half way. A
        // force of 0.5 gives 0.75, or 96 as a stick value.
        steering *= 0.5f * force + 0.5f;
    }
    const int value = StickValue(steering);
    // Touch steering at rest leaves the stick in charge.
    return value != 0 ? value : LeftStickX();
}

bool CPad::IsSteeringSuspended() const {
    return HasAlternateMode() && IsHeld(kLeftShoulder);
}

int CPad::SteerX() {
    if (!AnswersActions()) {
        return 0;
    }
    // Entry 0 belongs to the current frame and RecordHistory moves it on at the next poll, so with
    // SteerDelay at 3 the answer is the steering of three polls ago. Asking twice in a frame only
    // overwrites the entry. It is written before the suspension is tested, so the history has no
    // gap when the shoulder is let go.
    SteerHistory[0] = SaturatingCast<int16_t>(RawSteering());
    return IsSteeringSuspended() ? 0 : SteerHistory[SteerDelay];
}

int CPad::SteerY() const {
    if (!AnswersActions() || IsSteeringSuspended()) {
        return 0;
    }
    return SteersByTouch() ? StickValue(gTouchControls->bikeLean) : LeftStickY();
}

CPad::Word CPad::HornButton() const {
    // Other modes fall to Down, but the callers ask AnswersActions first, so an unknown mode
    // sounds no horn.
    const bool up = ControlMode == PadControlMode::StandardHornUp || ControlMode == PadControlMode::AlternateHornUp;
    return up ? Up() : Down();
}

bool CPad::HornHeld() const {
    return AnswersActions() && IsHeld(HornButton());
}

bool CPad::HornPressed() const {
    return AnswersActions() && IsPressed(HornButton());
}

bool CPad::VehicleGunHeld() const {
    return AnswersActions() && IsHeld(kButtonB);
}

bool CPad::VehicleGunPressed() const {
    return AnswersActions() && IsPressed(kButtonB);
}

bool CPad::VehicleGunReleased() const {
    return AnswersActions() && IsReleased(kButtonB);
}

int CPad::VehicleGunX() const {
    return AnswersActions() ? DPadX() : 0;
}

int CPad::VehicleGunY() const {
    return VehicleGunHeld() ? NewState.RightStickY : 0;
}

bool CPad::CanLookAround() const {
    // With the camera in CloseVehicle mode, a remote vehicle turns the looks off; in any other
    // mode they still work.
    const bool seesFromRemoteVehicle =
        GetCurrentPlayerInfo().remoteVehicle.Get() != nullptr && gCamera.ActiveMode() == eCamMode::CloseVehicle;
    return ControlsEnabled() && !seesFromRemoteVehicle;
}

bool CPad::LookLeftHeld() const {
    // Each side excludes the other trigger, because both together mean looking back, so at most
    // one of the three looks is true.
    return CanLookAround() && IsHeld(kLeftTrigger) && !IsHeld(kRightTrigger);
}

bool CPad::LookRightHeld() const {
    return CanLookAround() && IsHeld(kRightTrigger) && !IsHeld(kLeftTrigger);
}

bool CPad::LookBackInVehicleHeld() const {
    return CanLookAround() && IsHeld(kLeftTrigger) && IsHeld(kRightTrigger);
}

bool CPad::MusicPrevPressed() const {
    return AnswersActions() && DPadLeftPressed();
}

bool CPad::MusicNextPressed() const {
    return AnswersActions() && DPadRightPressed();
}

bool CPad::Extra2Held() const {
    return AnswersActions() && !HasAlternateMode() && IsHeld(&CPadState::Extra2);
}

// ---- The camera ----

bool CPad::CameraModePressed() const {
    return DPadUpPressed() && !IsHeld(kRightShoulder);
}

bool CPad::ZoomStepPressed() const {
    return DPadDownPressed();
}

int CPad::AimX() const {
    return ScaleLook(LeftStickX());
}

int CPad::AimY() const {
    return ScaleVerticalLook(LeftStickY());
}

int CPad::LookX() const {
    // Reads pad 0 whichever pad is asked, so pad 1 gives the same answer, unlike AimX.
    return ScaleLook(Player().NewState.RightStickX);
}

int CPad::LookY() const {
    return ScaleVerticalLook(Player().NewState.RightStickY);
}

// ---- Menus ----

int CPad::MenuX() const {
    return HasKnownMode() ? LargerInSize(LeftStickX(), DPadX()) : 0;
}

int CPad::MenuY() const {
    return HasKnownMode() ? LargerInSize(LeftStickY(), DPadY()) : 0;
}

bool CPad::MenuStickLeft() {
    // Crossed expects a positive push, and left is negative: a full push left of -128 arrives as
    // 128.
    return menuLeft.Crossed(-Player().LeftStickX());
}

bool CPad::MenuStickRight() {
    return menuRight.Crossed(Player().LeftStickX());
}

bool CPad::MenuStickUp() {
    return menuUp.Crossed(-Player().LeftStickY());
}

bool CPad::MenuStickDown() {
    return menuDown.Crossed(Player().LeftStickY());
}

bool CPad::MenuLeftPressed() const {
    // The stick is asked first so that the step sees it in every call. With the d-pad first, a
    // press would skip Crossed and leave previous out of date.
    return MenuStickLeft() || DPadLeftPressed();
}

bool CPad::MenuRightPressed() const {
    return MenuStickRight() || DPadRightPressed();
}

bool CPad::MenuUpPressed() const {
    return MenuStickUp() || DPadUpPressed();
}

bool CPad::MenuDownPressed() const {
    return MenuStickDown() || DPadDownPressed();
}

// ---- Prompts and the mission script ----

bool CPad::ShoulderPromptPressed() const {
    if (gTouchControls != nullptr) {
        gTouchControls->SetShoulderPrompt(true);
    }
    return IsPressed(kLeftShoulder);
}

bool CPad::ContinueHeld() const {
    return PromptToContinue(IsHeld(kButtonA));
}

bool CPad::ContinuePressed() const {
    return PromptToContinue(IsPressed(kButtonA));
}

bool CPad::ButtonYHeld() const {
    return IsHeld(kButtonY);
}

int CPad::ReadControl(ePadControlId control) {
    // Leaves before the query runs, so during a fade SteerX records nothing and no prompt is
    // brought up.
    if (gCamera.IsFading()) {
        return 0;
    }
    const auto index = static_cast<size_t>(control);
    // The number is the table's index: 2 runs SteerX. Any number past the end answers as the brake
    // does, and so does a negative one, which as size_t is huge.
    return index < std::size(kScriptQueries) ? kScriptQueries[index](*this) : BrakeValue();
}
