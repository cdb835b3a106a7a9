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

/// Committed text, typed, composed or pasted.
struct TextEvent {
    std::string text; ///< UTF-8.
};

/// The text that the input method is still composing, shown but not yet typed; empty when composing ends.
struct CompositionEvent {
    std::string text; ///< UTF-8; each event replaces the last.
};

/// Keys that edit the text being typed rather than type any.
enum class EditKey : uint8_t { Return = 0, Backspace = 1, Copy = 2 };

struct EditKeyEvent {
    EditKey key = EditKey::Return;
};

/// The wheel turned over the window.
struct WheelEvent {
    float x = 0.0f;  ///< The pointer, as a fraction of the window's width.
    float y = 0.0f;  ///< The pointer, as a fraction of the window's height.
    double dx = 0.0; ///< Steps; to the right is positive.
    double dy = 0.0; ///< Steps; away from the player is positive.
};

/// What real devices and replays both produce.
using InputEvent =
    std::variant<TouchEvent, ButtonEvent, AxisEvent, KeyEvent, TextEvent, CompositionEvent, EditKeyEvent, WheelEvent>;

} // namespace Desktop
