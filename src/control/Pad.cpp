/*
 * Folds the touch controls, the device and the controller into pad 0's NewState at each poll, and
 * keeps the state before it in OldState, so that the button queries can find edges by comparing
 * the two. Poll settles the release waits before it copies the states, then reads sticks and
 * buttons, and records the histories last, because the horn entry is computed from the new state.
 * Touch values must be set before the poll; pad 1 is emptied each time.
 */
#include "control/Pad.h"

#include "base/Convert.h"
#include "base/DeviceManager.h"
#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "control/GamePad.h"
#include "control/touch/TouchscreenControls.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Out of 128, so about 0.78 of a full push after the response curve.
constexpr int16_t kStickAsDPadThreshold = 100;
constexpr float kTriggerThreshold = 0.8f;

template <eGamePadButton Button>
bool IsControllerButtonDown() {
    return GamePad_IsButtonDown(0, Button);
}

template <GamePadAxis Trigger>
bool IsTriggerPulled() {
    return GamePad_GetAxis(0, Trigger) > kTriggerThreshold;
}

/// Where a button's word comes from.
struct ButtonSource {
    CPad::Word word = nullptr;
    ePadButtonMask touch = ePadButtonMask::None;
    DeviceButton device = DeviceButton::A;
    bool (*isDownOnController)() = nullptr;
};

using Mask = ePadButtonMask;
// Each row feeds one word of NewState. A button added to the state without a row here would keep
// its last value, as Poll does not clear the state first. A mask without a row, such as SteerLeft,
// is never held.
constexpr ButtonSource kButtonSources[] = {
    {&CPadState::LeftShoulder1, Mask::LeftShoulder1, DeviceButton::LeftShoulder,
     IsControllerButtonDown<eGamePadButton::LeftShoulder>},
    {&CPadState::RightShoulder1, Mask::RightShoulder1, DeviceButton::RightShoulder,
     IsControllerButtonDown<eGamePadButton::RightShoulder>},
    {&CPadState::LeftShoulder2, Mask::LeftShoulder2, DeviceButton::LeftTrigger,
     IsTriggerPulled<GamePadAxis::LeftTrigger>},
    {&CPadState::RightShoulder2, Mask::RightShoulder2, DeviceButton::RightTrigger,
     IsTriggerPulled<GamePadAxis::RightTrigger>},
    {&CPadState::DPadUp, Mask::DPadUp, DeviceButton::DPadUp, IsControllerButtonDown<eGamePadButton::DPadUp>},
    {&CPadState::DPadDown, Mask::DPadDown, DeviceButton::DPadDown, IsControllerButtonDown<eGamePadButton::DPadDown>},
    {&CPadState::DPadLeft, Mask::DPadLeft, DeviceButton::DPadLeft, IsControllerButtonDown<eGamePadButton::DPadLeft>},
    {&CPadState::DPadRight, Mask::DPadRight, DeviceButton::DPadRight,
     IsControllerButtonDown<eGamePadButton::DPadRight>},
    {&CPadState::Start, Mask::Start, DeviceButton::Start, IsControllerButtonDown<eGamePadButton::Pause>},
    {&CPadState::Select, Mask::Select, DeviceButton::Select, IsControllerButtonDown<eGamePadButton::Select>},
    {&CPadState::ButtonX, Mask::ButtonX, DeviceButton::X, IsControllerButtonDown<eGamePadButton::X>},
    {&CPadState::ButtonY, Mask::ButtonY, DeviceButton::Y, IsControllerButtonDown<eGamePadButton::Y>},
    {&CPadState::ButtonA, Mask::ButtonA, DeviceButton::A, IsControllerButtonDown<eGamePadButton::A>},
    {&CPadState::ButtonB, Mask::ButtonB, DeviceButton::B, IsControllerButtonDown<eGamePadButton::B>},
    {&CPadState::Extra1, Mask::Extra1, DeviceButton::Extra1, IsControllerButtonDown<eGamePadButton::Extra1>},
    {&CPadState::Extra2, Mask::Extra2, DeviceButton::Extra2, IsControllerButtonDown<eGamePadButton::Extra2>},
};

std::array<CPad, CPad::kNumPads> pads;

int16_t ButtonWord(bool down) {
    return down ? CPadState::kButtonDown : 0;
}

int16_t StickWord(float value) {
    return SaturatingCast<int16_t>(value * CPadState::kStickRange);
}

float ApplyResponseCurve(float value) {
    // A negative base with a fractional exponent gives NaN, so the size is raised and the sign put
    // back. With an exponent of 2, -0.5 becomes -0.25.
    return std::copysign(std::pow(std::abs(value), CPad::StickResponseExponent), value);
}

CVector2D ControllerStick(GamePadAxis x, GamePadAxis y) {
    return {GamePad_GetAxis(0, x), GamePad_GetAxis(0, y)};
}

const InputDeviceState& DeviceState() {
    return cDeviceManager::Instance().GetDevice().state;
}

} // namespace

CPad& CPad::PadByIndex(int index) {
    return pads[index == 0 ? 0 : 1];
}

void CPad::InitPads() {
    cDeviceManager::Instance().ResetDevice();
    for (CPad& pad : pads) {
        pad.Reset(true);
        pad.ControlMode = PadControlMode::Alternate;
        pad.ScriptFloats = kScriptFloatsAtStart;
        pad.ScriptSwitch = false;
    }
    StickDPadSwap = false;
}

void CPad::Reset(bool enableControls) {
    // A waiting button keeps its word. With 0 there, the next Poll would end the wait while the
    // player still holds the button, and the same press would count as a new one.
    const CPadState before = std::exchange(NewState, {});
    OldState = {};
    for (const Word button : {&CPadState::ButtonA, &CPadState::ButtonB, &CPadState::Start}) {
        if (WaitsForRelease(button)) {
            NewState.*button = before.*button;
        }
    }

    TouchStickX = TouchStickY = TouchCameraX = TouchCameraY = 0.0f;
    TouchButtons = TouchButtonsOld = ePadButtonMask::None;
    SteerHistory = {};
    SteerDelay = 0;
    HornRing = {};
    HornRingIndex = 0;
    CheatHistory.fill(kNoCheatCode);
    LastInputTime = CFrameTimer::gameTime;
    if (enableControls) {
        DisableMask.ClearAll();
    }
}

void CPad::SetSteeringDelay(int frames) {
    // The limit keeps the index inside SteerHistory: -3 becomes 0 and 12 becomes 9. Negative
    // values are raised first, since as size_t they would be huge.
    SteerDelay = std::min(static_cast<size_t>(std::max(frames, 0)), kSteerHistorySize - 1);
}

uint32_t CPad::GetIdleTime() const {
    return CFrameTimer::gameTime - LastInputTime;
}

void CPad::PollAllPads() {
    pads[0].Poll(0);
    pads[1].NewState = pads[1].OldState = {};
}

void CPad::Poll(int index) {
    // This looks at the state of the previous poll, so a wait lasts through the poll in which the
    // button comes up. That release thus stays hidden from IsReleased as well.
    WaitReleaseA = WaitReleaseA && NewState.ButtonA != 0;
    WaitReleaseB = WaitReleaseB && NewState.ButtonB != 0;
    WaitReleaseStart = WaitReleaseStart && NewState.Start != 0;
    OldState = NewState;
    TouchButtonsOld = TouchButtons;
    if (index != 0) {
        return;
    }

    const bool fromController = gTouchControls != nullptr ? gTouchControls->controllerInUse : GamePad_IsConnected(0);
    ReadSticks(fromController);
    ReadButtons(fromController);
    // Anything held counts, not just a change, so a button kept down holds the idle time near 0.
    if (NewState != CPadState()) {
        LastInputTime = CFrameTimer::gameTime;
    }
    RecordHistory();
}

void CPad::ReadSticks(bool fromController) {
    CVector2D left = fromController ? ControllerStick(GamePadAxis::LeftX, GamePadAxis::LeftY) : DeviceState().leftStick;
    // The touch stick steps in only when the other is exactly centred on both axes.
    if (left == CVector2D()) {
        left = {TouchStickX, TouchStickY};
    }
    if (CCheats::InvertControls) {
        left = -left;
    }
    NewState.LeftStickX = StickWord(ApplyResponseCurve(left.x));
    NewState.LeftStickY = StickWord(ApplyResponseCurve(left.y));

    CVector2D right =
        fromController ? ControllerStick(GamePadAxis::RightX, GamePadAxis::RightY) : DeviceState().rightStick;
    if (right == CVector2D()) {
        right = {TouchCameraX, TouchCameraY};
    }
    NewState.RightStickX = StickWord(right.x);
    NewState.RightStickY = StickWord(right.y);

    // These use the curved value: with an exponent of 2, a push of 0.88 gives 99 and falls short.
    NewState.StickUp = ButtonWord(NewState.LeftStickY <= -kStickAsDPadThreshold);
    NewState.StickDown = ButtonWord(NewState.LeftStickY >= kStickAsDPadThreshold);
    NewState.StickLeft = ButtonWord(NewState.LeftStickX <= -kStickAsDPadThreshold);
    NewState.StickRight = ButtonWord(NewState.LeftStickX >= kStickAsDPadThreshold);
}

void CPad::ReadButtons(bool fromController) {
    for (const ButtonSource& source : kButtonSources) {
        const bool downElsewhere =
            HasAnyButton(TouchButtons, source.touch) || DeviceState().buttons.Test(source.device);
        // With a controller in use, touch and device buttons are ignored, unlike the touch stick.
        NewState.*source.word = ButtonWord(fromController ? source.isDownOnController() : downElsewhere);
    }
    // The words are rewritten at each poll, so the swap does not undo itself at the next.
    if (CCheats::InvertControls) {
        std::swap(NewState.ButtonY, NewState.ButtonA);
        std::swap(NewState.DPadUp, NewState.DPadDown);
    }
}

void CPad::RecordHistory() {
    HornRingIndex = HornRingIndex < kHornRingSize - 1 ? HornRingIndex + 1 : 0;
    HornRing[HornRingIndex] = HornHeld();
    // Entry 0 keeps its value until the steering query writes it again.
    std::copy_backward(SteerHistory.begin(), SteerHistory.end() - 1, SteerHistory.end());
}

bool CPad::HornWasHeld(size_t pollsAgo) const {
    // Adding the size keeps the unsigned difference from wrapping: with the index at 2, 5 polls
    // ago is (2 + 8 - 5) % 8 = 5. Larger counts go round again, so 8 means 0.
    return HornRing[(HornRingIndex + kHornRingSize - pollsAgo % kHornRingSize) % kHornRingSize];
}

bool CPad::WaitsForRelease(Word button) const {
    return (button == &CPadState::ButtonA && WaitReleaseA) || (button == &CPadState::ButtonB && WaitReleaseB) ||
           (button == &CPadState::Start && WaitReleaseStart);
}

bool CPad::IsHeld(Word button) const {
    return ValueOf(button) != 0;
}

bool CPad::IsPressed(Word button) const {
    return IsHeld(button) && OldState.*button == 0;
}

bool CPad::IsReleased(Word button) const {
    // ValueOf would not do here: it gives 0 for a waiting button, which would look like a release
    // while the button is still held.
    return !WaitsForRelease(button) && NewState.*button == 0 && OldState.*button != 0;
}

bool CPad::IsHeld(ePadButtonMask button) const {
    return std::any_of(std::begin(kButtonSources), std::end(kButtonSources),
                       [&](const ButtonSource& source) { return source.touch == button && IsHeld(source.word); });
}
