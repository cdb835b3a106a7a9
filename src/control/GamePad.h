#pragma once

// Up to four game controllers, read once a frame. An index out of range answers false or 0.

#include <cstdint>

/// The values are bit positions.
enum class eGamePadButton : uint8_t {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    Pause = 4,  ///< A pulse for each press.
    Select = 5, ///< No controller has it.
    LeftShoulder = 6,
    RightShoulder = 7,
    DPadUp = 8,
    DPadDown = 9,
    DPadLeft = 10,
    DPadRight = 11,
    Extra1 = 12, ///< No controller has these two.
    Extra2 = 13,
};

/// Sticks run from -1 to 1 with y positive downwards, triggers from 0 to 1.
enum class GamePadAxis : int32_t {
    LeftX = 64,
    LeftY = 65,
    RightX = 66,
    RightY = 67,
    LeftTrigger = 68,
    RightTrigger = 69,
};

enum class GamePadProfile : int32_t {
    None = 0,
    Extended = 9,
    Basic = 10, ///< Has neither sticks nor triggers; its d-pad acts as the left stick.
};

constexpr bool GamePad_IsSupported() {
    return true;
}

/// Until this has run there are no controllers.
void GamePad_Init();
/// Once for each host update, before the touches are aged.
void GamePad_Poll();
/// Sets the pause bit of controller 0 for the next poll, whichever controller was paused.
void GamePad_OnPause();

bool GamePad_IsConnected(int controller, GamePadProfile* profile = nullptr);
/// A button is down, or an axis is more than half way out.
bool GamePad_HasAnyInput(int controller);
bool GamePad_IsButtonDown(int controller, eGamePadButton button);
float GamePad_GetAxis(int controller, GamePadAxis axis);
