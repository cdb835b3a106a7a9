/*
 * Turns written cheat codes into single button presses on the game fixture, and posts bare press
 * or release events for buttons that must stay down across other input.
 */
#include "play/PlayInput.h"

#include "desktop/InputEvent.h"
#include "support/GameFixture.h"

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
    // Matching is case-sensitive, so 'a' throws just as '3' does.
    default:
        throw std::invalid_argument(std::string("no button for cheat code ") + code);
    }
}

void TypeCheat(GameFixture& game, std::string_view codes) {
    for (const char code : codes) {
        // Codes are looked up one by one: "12Z" presses both shoulders before the Z throws.
        game.Press(CheatButton(code));
    }
}

void Hold(GameFixture& game, Desktop::Button button, bool down) {
    game.Post(Desktop::ButtonEvent{button, down});
}

} // namespace test
