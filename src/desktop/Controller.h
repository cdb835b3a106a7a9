#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Desktop {

enum class Button : uint8_t {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    Pause = 4,
    LeftShoulder = 5,
    RightShoulder = 6,
    DPadUp = 7,
    DPadDown = 8,
    DPadLeft = 9,
    DPadRight = 10,
};
constexpr size_t kButtonCount = 11;

/// Sticks run from -1 to 1, with y positive downwards; triggers run from 0 to 1.
enum class Axis : uint8_t { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, LeftTrigger = 4, RightTrigger = 5 };
constexpr size_t kAxisCount = 6;

struct ControllerState {
    bool extended = true;                         ///< False for a pad without sticks and triggers.
    std::array<float, kButtonCount> buttons = {}; ///< How far each is pressed, 0 to 1.
    std::array<float, kAxisCount> axes = {};

    float& operator[](Button button) { return buttons[static_cast<size_t>(button)]; }
    float operator[](Button button) const { return buttons[static_cast<size_t>(button)]; }
    float& operator[](Axis axis) { return axes[static_cast<size_t>(axis)]; }
    float operator[](Axis axis) const { return axes[static_cast<size_t>(axis)]; }

    /// Takes, for each button and axis, whichever of the two values is farther from rest.
    void Merge(const ControllerState& other);
};

/// This frame's controllers. The first is the keyboard merged with the first real one; its pause
/// button is a short pulse for each press, however long that lasts.
const std::vector<ControllerState>& GetControllers();

/// Called by the frame loop before each frame.
void SetControllers(std::vector<ControllerState> controllers);

} // namespace Desktop
