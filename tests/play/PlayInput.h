#pragma once

// What a player does with the pad in the whole-game scenarios: cheats typed on the buttons. Walking is
// `RunPlayerTo` (support/OnFootDriver.h).

#include "desktop/Controller.h"

#include <string_view>

namespace test {

class GameFixture;

/// The button of one letter of a cheat as it is written: face buttons by letter, the d-pad as U, D, L and R, the
/// shoulders as 1 and 2. Throws for any other letter.
Desktop::Button CheatButton(char code);

/// Presses the buttons of a cheat, one after the other.
void TypeCheat(GameFixture& game, std::string_view codes);

/// Holds a button down, or lets it go; it arrives with the next frame.
void Hold(GameFixture& game, Desktop::Button button, bool down);

} // namespace test
