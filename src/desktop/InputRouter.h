#pragma once

#include <array>
#include <map>
#include <vector>

#include "desktop/InputEvent.h"
#include "desktop/Keyboard.h"

namespace Desktop {

class IApplication;

/// The one path of all input, real or replayed. Touches, text, editing keys and the wheel go straight to the
/// application; keys, buttons and axes gather in the first controller.
class InputRouter {
public:
    /// The size is the window's, in pixels.
    InputRouter(IApplication& receiver, int windowWidth, int windowHeight);

    void Post(const InputEvent& event);

    /// Call once a frame: returns the real controllers with everything posted merged into the first.
    std::vector<ControllerState> PollControllers(std::vector<ControllerState> controllers);

private:
    void Handle(const TouchEvent& touch);
    void Handle(const ButtonEvent& event);
    void Handle(const AxisEvent& event);
    void Handle(const KeyEvent& event);
    void Handle(const TextEvent& event);
    void Handle(const CompositionEvent& event);
    void Handle(const EditKeyEvent& event);
    void Handle(const WheelEvent& event);

    void BridgeJump(const TouchEvent& from, const TouchEvent& to);
    void PulsePause(ControllerState& state);

    IApplication& application;
    float width = 0.0f;
    float height = 0.0f;
    std::map<int64_t, TouchEvent> fingers; ///< The last event of each finger that is down.
    Keyboard keyboard;
    std::array<PressLatch, kButtonCount> postedButtons;
    ControllerState postedAxes;
    PressLatch pausePulse;
    bool pauseWasDown = false;
};

} // namespace Desktop
