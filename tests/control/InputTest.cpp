/*
 * Feeds touches, controllers and keys into the input layer and reads back what the game would see.
 * Touch events queue up between frames, and a Step of the fixture brings them into the states that
 * Input_GetTouchState reports. Controllers and the keyboard work by polling instead: a new state
 * has no effect until the next poll. These modules keep global state, so a test should leave no
 * finger down.
 */
#include "control/Input.h"
#include "control/GamePad.h"
#include "desktop/Keyboard.h"
#include "support/ControlsFixture.h"

#include <SDL_scancode.h>

namespace {

using Desktop::Axis;
using Desktop::Button;
using TouchInput = test::ControlsFixture;

TEST_F(TouchInput, EdgesBetweenTwoFramesShowOneAFrameAtTheirOwnPlaces) {
    Down({600, 300});
    // Both events arrive before one Step. Were they merged, the tap would be lost, so the release
    // is held back for the following frame.
    Up({610, 300});
    Step();
    EXPECT_EQ(Input_GetTouchState(0), InputState::Pressed);
    EXPECT_EQ(TouchSample::Read(0).position, CVector2D(600, 300));
    Step();
    EXPECT_EQ(Input_GetTouchState(0), InputState::Released);
    EXPECT_EQ(TouchSample::Read(0).position, CVector2D(610, 300));
    Step();
    EXPECT_EQ(Input_GetTouchState(0), InputState::Up);
    // A finger index of 4 and a second argument of 3 are out of range, and this must be told apart
    // from a finger that is merely up.
    EXPECT_EQ(Input_GetTouchState(4), InputState::Invalid);
    EXPECT_EQ(Input_GetTouchState(0, 3), InputState::Invalid);
}

TEST_F(TouchInput, FingersAreMatchedByDistance) {
    Down({400, 300});
    // 20 units from the first finger, so it moves that one instead of adding another. The next
    // touch is 380 away and becomes the second finger.
    Down({420, 300}); // Continues the first.
    Down({800, 300});
    // About 14 units from the second finger and 370 from the first, so the second one moves.
    Move({790, 310});
    Step();
    EXPECT_EQ(TouchSample::Read(0).position, CVector2D(420, 300));
    EXPECT_EQ(TouchSample::Read(1).position, CVector2D(790, 310));
    EXPECT_EQ(Input_GetTouchState(2), InputState::Up);
}

TEST_F(TouchInput, NoTouchStaysDownForGood) {
    Down({600, 300});
    Step();
    // A touch without news for this long is given up, which covers a release that never arrived.
    Input_AgeHostTouches(31.0f);
    Step();
    EXPECT_EQ(Input_GetTouchState(0), InputState::Released) << "held still for half a minute";

    for (const auto reset : {Input_RequestReset, Input_ResetHostTouches}) {
        Down({600, 300});
        Step();
        reset();
        Step();
        EXPECT_FALSE(IsDown(Input_GetTouchState(0)));
        // The finger is lifted as well, so that the next round starts without a touch.
        Up({600, 300});
        Step();
    }
}

TEST(GamePad, ReadsBothProfilesAndPausesTheFirst) {
    Desktop::ControllerState extended;
    // The threshold itself is not a press: 0.125 is up and 0.126 is down. Both sides are tested
    // because the comparison is strict.
    extended[Button::A] = 0.125f;
    extended[Button::B] = 0.126f;
    extended[Axis::LeftY] = 0.75f;
    // On a basic controller the direction pad acts as the left stick, so its directions do not
    // show as buttons. Up is negative y.
    Desktop::ControllerState basic{.extended = false};
    basic[Button::DPadRight] = 0.4f;
    basic[Button::DPadUp] = 1.0f;
    basic[Button::Pause] = 1.0f;
    GamePad_Init();
    Desktop::SetControllers({extended, basic});
    GamePad_Poll();

    EXPECT_FALSE(GamePad_IsButtonDown(0, eGamePadButton::A));
    EXPECT_TRUE(GamePad_IsButtonDown(0, eGamePadButton::B));
    // Pause was pressed on the second controller but is reported by the first, and by that one
    // alone.
    EXPECT_TRUE(GamePad_IsButtonDown(0, eGamePadButton::Pause));
    EXPECT_FALSE(GamePad_IsButtonDown(1, eGamePadButton::Pause));
    EXPECT_FALSE(GamePad_IsButtonDown(1, eGamePadButton::DPadUp));
    EXPECT_FLOAT_EQ(GamePad_GetAxis(1, GamePadAxis::LeftX), 0.7f);
    EXPECT_EQ(GamePad_GetAxis(1, GamePadAxis::LeftY), -1.0f);

    Desktop::SetControllers({});
    GamePad_Poll();
    EXPECT_FALSE(GamePad_IsConnected(0));
    // The stick stood at 0.75 when the controller went away, and a poll without it must bring the
    // axis back to rest.
    EXPECT_EQ(GamePad_GetAxis(0, GamePadAxis::LeftY), 0.0f);
    EXPECT_FALSE(GamePad_IsConnected(-1));
}

TEST(Keyboard, WalksOrDrivesWithTheSameKeys) {
    Desktop::Keyboard keyboard;
    // Pressed once and held over both polls, so each poll has to work out its state from the held
    // keys and the current mode.
    keyboard.SetKey(SDL_SCANCODE_W, true);
    Desktop::SetDrivingKeys(true);
    const Desktop::ControllerState driving = keyboard.Poll();
    // The mode is global and not part of the keyboard object. Ending with false also leaves it on
    // walking for later tests.
    Desktop::SetDrivingKeys(false);
    const Desktop::ControllerState walking = keyboard.Poll();

    EXPECT_EQ(driving[Button::A], 1.0f);
    EXPECT_EQ(driving[Axis::LeftY], 0.0f);
    EXPECT_EQ(walking[Button::A], 0.0f);
    EXPECT_EQ(walking[Axis::LeftY], -1.0f);
}

} // namespace
