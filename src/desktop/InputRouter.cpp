/*
 * Passes input on to the application and gathers the rest into one controller state a frame. Post
 * picks the handler by the event's type: touches, text, edit keys and the wheel go out at once,
 * while buttons, axes and keys change stored state. PollControllers reads that state, so a press
 * shows at the first poll after it was posted.
 */
#include "desktop/InputRouter.h"

#include <cmath>

#include "base/Convert.h"
#include "desktop/Application.h"

namespace Desktop {
namespace {

/// The game tells touches apart by where they are, and loses one that moves 1,000 pixels at once.
constexpr float kLongestTouchStep = 500.0f;

} // namespace

InputRouter::InputRouter(IApplication& receiver, int windowWidth, int windowHeight)
    : application(receiver), width(static_cast<float>(windowWidth)), height(static_cast<float>(windowHeight)) {}

void InputRouter::Post(const InputEvent& event) {
    std::visit([this](const auto& alternative) { Handle(alternative); }, event);
}

void InputRouter::Handle(const TouchEvent& touch) {
    if (touch.phase != TouchPhase::Began) {
        const auto previous = fingers.find(touch.finger);
        if (previous == fingers.end()) {
            return; // A pointer that hovers is no finger.
        }
        // Runs before the entry is erased or overwritten below, as it needs the finger's last
        // position.
        BridgeJump(previous->second, touch);
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
        fingers.erase(touch.finger);
    } else {
        fingers[touch.finger] = touch;
    }
    application.OnTouch(touch);
}

// Fills a long move with Moved touches; the caller sends the end point itself. A jump of 1,200
// pixels gives ceil(2.4) = 3 steps, so two touches go out, at 1/3 and 2/3, and each hop is 400
// pixels. Up to 500 pixels nothing is added.
void InputRouter::BridgeJump(const TouchEvent& from, const TouchEvent& to) {
    const float distance = std::hypot((to.x - from.x) * width, (to.y - from.y) * height);
    const int steps = SaturatingCast<int>(std::ceil(distance / kLongestTouchStep));
    for (int step = 1; step < steps; ++step) {
        const float along = static_cast<float>(step) / static_cast<float>(steps);
        application.OnTouch(
            {to.finger, TouchPhase::Moved, std::lerp(from.x, to.x, along), std::lerp(from.y, to.y, along)});
    }
}

void InputRouter::Handle(const ButtonEvent& event) {
    postedButtons[static_cast<size_t>(event.button)].Set(event.down);
}

void InputRouter::Handle(const AxisEvent& event) {
    postedAxes[event.axis] = event.value;
}

void InputRouter::Handle(const KeyEvent& event) {
    keyboard.SetKey(event.scancode, event.down);
}

void InputRouter::Handle(const TextEvent& event) {
    application.OnText(event.text);
}

void InputRouter::Handle(const CompositionEvent& event) {
    application.OnTextComposition(event.text);
}

void InputRouter::Handle(const EditKeyEvent& event) {
    application.OnEditKey(event.key);
}

void InputRouter::Handle(const WheelEvent& event) {
    application.OnWheel(event);
}

std::vector<ControllerState> InputRouter::PollControllers(std::vector<ControllerState> controllers) {
    // A copy, so that the stored axes keep their posted values and do not take in the keyboard or
    // the real controller.
    ControllerState merged = postedAxes;
    for (size_t button = 0; button < kButtonCount; ++button) {
        merged.buttons[button] = postedButtons[button].Poll() ? 1.0f : 0.0f;
    }
    merged.Merge(keyboard.Poll());
    if (controllers.empty()) {
        controllers.emplace_back();
    }
    merged.Merge(controllers.front());
    PulsePause(merged);
    controllers.front() = merged;
    return controllers;
}

// Shortens Pause to a pulse: a new press is latched and released at once, which counts as down for
// two polls and then as up, however long the button is held.
void InputRouter::PulsePause(ControllerState& state) {
    const bool down = state[Button::Pause] > 0.0f;
    if (down && !pauseWasDown) {
        pausePulse.Set(true);
        pausePulse.Set(false);
    }
    pauseWasDown = down;
    state[Button::Pause] = pausePulse.Poll() ? 1.0f : 0.0f;
}

} // namespace Desktop
