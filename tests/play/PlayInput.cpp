#include "play/PlayInput.h"

#include "control/camera/Camera.h"
#include "desktop/InputEvent.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"

#include <cmath>
#include <stdexcept>

namespace test {

Desktop::Button CheatButton(char code) {
    using Desktop::Button;
    switch (code) {
    case 'A':
        return Button::A;
    case 'B':
        return Button::B;
    case 'X':
        return Button::X;
    case 'Y':
        return Button::Y;
    case 'U':
        return Button::DPadUp;
    case 'D':
        return Button::DPadDown;
    case 'L':
        return Button::DPadLeft;
    case 'R':
        return Button::DPadRight;
    case '1':
        return Button::LeftShoulder;
    case '2':
        return Button::RightShoulder;
    default:
        throw std::invalid_argument(std::string("no button for cheat code ") + code);
    }
}

void TypeCheat(GameFixture& game, std::string_view codes) {
    for (const char code : codes) {
        game.Press(CheatButton(code));
    }
}

void Hold(GameFixture& game, Desktop::Button button, bool down) {
    game.Post(Desktop::ButtonEvent{button, down});
}

bool WalkTo(GameFixture& game, const CVector& point, float within, int maxFrames, bool sprint) {
    bool arrived = false;
    Hold(game, Desktop::Button::A, sprint);
    for (int frame = 0; frame < maxFrames && !arrived; ++frame) {
        const CVector offset = point - GetCurrentPlayerPosition();
        arrived = CVector2D(offset.x, offset.y).Length() <= within;
        if (!arrived) {
            // The player turns to the heading of the stick, counted from the camera's own.
            const float turn = CVector2D(offset.x, offset.y).Heading() + gCamera.m_heading;
            game.SetStick(std::sin(turn), -std::cos(turn));
            game.Step();
        }
    }
    game.SetStick(0.0f, 0.0f);
    Hold(game, Desktop::Button::A, false);
    game.Step();
    return arrived;
}

} // namespace test
