#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "desktop/Controller.h"

namespace Desktop {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct TouchEvent {
    int64_t finger = 0; ///< The same from a touch's beginning to its end.
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f; ///< Fraction of the window's width, from the left.
    float y = 0.0f; ///< Fraction of the window's height, from the top.
};

/// A button of the first controller changed.
struct ButtonEvent {
    Button button = Button::A;
    bool down = false;
};

/// An axis of the first controller moved; it stays there until the next event.
struct AxisEvent {
    Axis axis = Axis::LeftX;
    float value = 0.0f;
};

struct KeyEvent {
    int32_t scancode = 0; ///< An `SDL_Scancode`: the key's place, whatever the layout.
    bool down = false;
};

struct TextEvent {
    std::string text; ///< UTF-8.
};

/// What real devices and replays both produce.
using InputEvent = std::variant<TouchEvent, ButtonEvent, AxisEvent, KeyEvent, TextEvent>;

} // namespace Desktop
