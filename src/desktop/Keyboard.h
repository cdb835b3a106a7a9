#pragma once

#include <cstdint>
#include <map>

#include "desktop/Controller.h"

namespace Desktop {

/// Makes a press last for at least two polls. The game uses the first input after a touch only to
/// notice that a controller is in use, and would miss a shorter one.
class PressLatch {
public:
    static constexpr int kMinimumPolls = 2;

    void Set(bool isDown);
    /// Whether it counts as down in this frame.
    bool Poll();

private:
    bool down = false;
    int pollsOwed = 0;
};

/// A player expects W and S to be the pedals at the wheel, and to move the stick everywhere else.
void SetDrivingKeys(bool driving);

/// The keyboard as a game controller.
class Keyboard {
public:
    /// Takes an `SDL_Scancode`.
    void SetKey(int32_t scancode, bool down) { keys[scancode].Set(down); }

    /// Call once a frame.
    ControllerState Poll();

private:
    std::map<int32_t, PressLatch> keys;
};

} // namespace Desktop
