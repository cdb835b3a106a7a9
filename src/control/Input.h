#pragma once

// Turns the touches and button edges that arrive between frames into states that hold for a whole frame.
// Main thread only. Positions are back-buffer pixels from the top left.

#include <cstdint>

/// The state of a touch or a button in this frame.
enum class InputState : int32_t {
    Invalid = -1, ///< The answer for an index out of range.
    Released = 0, ///< In this frame.
    Up = 1,
    Pressed = 2, ///< In this frame.
    Held = 3,
};

constexpr bool IsDown(InputState state) {
    return state == InputState::Pressed || state == InputState::Held;
}

enum class HostTouchPhase : int32_t {
    Ended = 0, ///< Or cancelled.
    Began = 2,
    Moved = 3,
};

enum class eInputEvent : int32_t {
    TouchMoved = 3,
    TouchEdge = 4,
    ControllerButtonDown = 6,
    ControllerButtonUp = 7,
};

struct InputEventRecord {
    int32_t device = 0; ///< Touch or controller, 0 to 3.
    int32_t item = 0;   ///< A controller's button bit; 0 for a touch.
    // The rest is for touches only.
    int32_t x = 0;
    int32_t y = 0;
    float force = 0.0f;                      ///< 0 to 1.
    double time = 0.0;                       ///< Seconds of the game clock.
    InputState state = InputState::Released; ///< Of an edge: `Pressed` or `Released`.
};

inline constexpr int kMaxTouches = 4;
inline constexpr int kMaxGamePads = 4;

constexpr int Input_MaxTouches() {
    return kMaxTouches;
}

/// Queues an edge, or notes a touch's new position, for the next update.
void Input_PostEvent(eInputEvent code, const InputEventRecord& record);
/// Starts a frame. Without `force` it does nothing once any update has run.
void Input_Update(bool force);
/// The next update lets go of every touch.
void Input_RequestReset();

/// False, with nothing written, for a touch out of range.
bool Input_GetTouchPosition(int touch, int* x, int* y);
/// A touch has three kinds of press, of which only the first is ever fed.
InputState Input_GetTouchState(int touch, int kind = 0);
/// 0 to 1; always 0 without force touch.
float Input_GetTouchForce(int touch);
/// In the frame of a release that closely follows another at the same place.
bool Input_IsDoubleTap(int touch);
/// Keys reach the game as a controller, never as keys.
constexpr bool Input_IsKeyDown(int /*key*/) {
    return false;
}

// The host's side.

/// One touch of the platform, which is matched to a slot by its distance. `timestamp` is on the scale of
/// `GameClock_GetUptime`.
void Input_OnHostTouch(HostTouchPhase phase, float x, float y, float force, double timestamp);
/// Once for each host update, with the seconds since the last.
void Input_AgeHostTouches(float seconds);
void Input_ResetHostTouches();
void Input_SetForceTouchAvailable(bool available);
bool Input_IsForceTouchAvailable();

/// The device's acceleration in g, for tilt steering.
void Input_SetAcceleration(float x, float y, float z);
void Input_GetAcceleration(float* x, float* y, float* z);
