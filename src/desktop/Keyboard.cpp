/*
 * Turns held keys into a controller state through fixed binding tables. Each key that was ever set
 * has a latch; Keyboard::Poll asks every latch once and lets ApplyKey add the bindings of those
 * that count as down. The driving switch is shared by all keyboards and read at the poll, so a key
 * held across a change takes on its new meaning.
 */
#include "desktop/Keyboard.h"

#include <SDL_scancode.h>

#include <algorithm>

namespace Desktop {
namespace {

struct ButtonKey {
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    Button button = Button::A;
};

struct AxisKey {
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    Axis axis = Axis::LeftX;
    float value = 0.0f;
};

constexpr ButtonKey kButtonKeys[] = {
    {SDL_SCANCODE_RETURN, Button::A}, // Accept, run, accelerate.
    {SDL_SCANCODE_KP_ENTER, Button::A},
    {SDL_SCANCODE_LSHIFT, Button::A},
    {SDL_SCANCODE_BACKSPACE, Button::B}, // Back, attack.
    {SDL_SCANCODE_LCTRL, Button::B},
    {SDL_SCANCODE_RCTRL, Button::B},
    {SDL_SCANCODE_SPACE, Button::X}, // Jump, brake.
    {SDL_SCANCODE_F, Button::Y},     // Get in and out.
    {SDL_SCANCODE_ESCAPE, Button::Pause},
    {SDL_SCANCODE_TAB, Button::LeftShoulder},
    {SDL_SCANCODE_R, Button::RightShoulder}, // Aim, handbrake.
    {SDL_SCANCODE_RSHIFT, Button::RightShoulder},
    {SDL_SCANCODE_UP, Button::DPadUp},
    {SDL_SCANCODE_DOWN, Button::DPadDown},
    {SDL_SCANCODE_C, Button::DPadUp},   // Camera.
    {SDL_SCANCODE_H, Button::DPadDown}, // Horn.
    {SDL_SCANCODE_LEFT, Button::DPadLeft},
    {SDL_SCANCODE_RIGHT, Button::DPadRight},
};

constexpr AxisKey kAxisKeys[] = {
    {SDL_SCANCODE_W, Axis::LeftY, -1.0f},      {SDL_SCANCODE_S, Axis::LeftY, 1.0f},
    {SDL_SCANCODE_A, Axis::LeftX, -1.0f},      {SDL_SCANCODE_D, Axis::LeftX, 1.0f},
    {SDL_SCANCODE_T, Axis::LeftY, -1.0f},      {SDL_SCANCODE_G, Axis::LeftY, 1.0f},
    {SDL_SCANCODE_I, Axis::RightY, -1.0f},     {SDL_SCANCODE_K, Axis::RightY, 1.0f},
    {SDL_SCANCODE_J, Axis::RightX, -1.0f},     {SDL_SCANCODE_L, Axis::RightX, 1.0f},
    {SDL_SCANCODE_Q, Axis::LeftTrigger, 1.0f}, {SDL_SCANCODE_E, Axis::RightTrigger, 1.0f},
};

/// While driving, these replace what the keys otherwise do. T and G still lean a motorbike.
constexpr ButtonKey kDrivingKeys[] = {
    {SDL_SCANCODE_W, Button::A},
    {SDL_SCANCODE_S, Button::X},
    {SDL_SCANCODE_SPACE, Button::RightShoulder},
};

bool gDriving = false;

void ApplyKey(int32_t scancode, ControllerState& state) {
    for (const ButtonKey& binding : kDrivingKeys) {
        // A driving binding replaces the others: the return below keeps W from also pushing the
        // stick while it presses A.
        if (gDriving && binding.key == scancode) {
            state[binding.button] = 1.0f;
            return;
        }
    }
    for (const ButtonKey& binding : kButtonKeys) {
        if (binding.key == scancode) {
            // Set, not added, so two keys for one button still give 1.
            state[binding.button] = 1.0f;
        }
    }
    for (const AxisKey& binding : kAxisKeys) {
        if (binding.key == scancode) {
            state[binding.axis] += binding.value; // Opposite keys cancel.
        }
    }
}

} // namespace

void SetDrivingKeys(bool driving) {
    gDriving = driving;
}

// Just the change from up to down starts the count, so repeated downs of a held key do not prolong
// it.
void PressLatch::Set(bool isDown) {
    if (isDown && !down) {
        pollsOwed = kMinimumPolls;
    }
    down = isDown;
}

// Down and up before the first poll still gives true, true, false, as the count goes 2, 1, 0. A
// key held for two polls or more has used up its count and ends with its release.
bool PressLatch::Poll() {
    const bool pressed = down || pollsOwed > 0;
    pollsOwed = std::max(pollsOwed - 1, 0);
    return pressed;
}

ControllerState Keyboard::Poll() {
    ControllerState state;
    for (auto& [scancode, latch] : keys) {
        if (latch.Poll()) {
            ApplyKey(scancode, state);
        }
    }
    return state;
}

} // namespace Desktop
