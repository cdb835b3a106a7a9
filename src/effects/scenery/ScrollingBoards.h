#pragma once

#include "base/Vector.h"

#include <array>
#include <cstdint>
#include <string_view>

/// Electronic message boards that scroll their texts as a matrix of glowing dots, 39 columns by 5 rows.
class CScrollingBoards {
public:
    static constexpr int kBoards = 12;
    static constexpr int kColumns = 40; ///< Column 0 is the oldest; only 1 to 39 are drawn.
    static constexpr int kRows = 5;
    static constexpr int kFirstCharacter = 32; ///< Space.
    static constexpr int kLastCharacter = 90;  ///< 'Z'.
    static constexpr int kFontBytesPerCharacter = 5;
    static constexpr float kRange = 100.0f; ///< Beyond this a board stops scrolling.

    /// Level start: every board shows ". " from its start, with empty columns, and is hidden.
    static void Init();
    static void UpdateBoard(int board);
    static void RenderAll();
    static void HideAll();

    static bool IsVisible(int board);
    /// The dot columns of the board; bit r is row r, bit 0 the lowest.
    static const std::array<uint8_t, kColumns>* ColumnsOf(int board);
    static std::string_view TextOf(int board);
    static float BrightnessOf(int board);
    /// Whether dot (column, row) is ever drawn; a few in a slanting line are missing from every board.
    static bool IsDotDrawn(int column, int row);

    /// One byte a column, bit 4 the top row; a blank column for a character outside the font.
    static uint8_t FontColumn(char character, int column);
    /// The time line, filled with the game clock's hours and minutes.
    static std::string_view TimeLine();
};

/// The message texts of the boards: ASCII, upper case, in the font's alphabet.
namespace BoardMessages {
/// The next text for a board of message set `kind`, never the one that just ended unless the set has no choice.
std::string_view Choose(int kind, std::string_view ended);
/// The 295 bytes of the dot font, five for each character from space to 'Z'.
std::string_view Font();
} // namespace BoardMessages
