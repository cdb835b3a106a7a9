// Lines of text that wait to be drawn. Internal to the text printer.
#pragma once

#include "frontend/text/TextPrinter.h"

#include <string_view>

/// A line, with the settings that it was printed under.
struct CTextRun {
    CVector2D position;
    CVector2D scale;
    RgbaColour colour;
    float spaceGap = 0.0f; ///< Added to the advance of every space, to justify the line.
    float slant = 0.0f;
    CVector2D slantReference;
    bool shadowPass = false;
    bool proportional = true;
    bool rightJustify = false;
    FontStyle style = FontStyle::Heading;
};

namespace TextBuffer {

/// Draws what is buffered unless it has this style too.
void SelectStyle(FontStyle style);
/// Buffers the line under the printer's present state. Its colour tokens then change that state, for later lines.
void Add(std::u16string_view text, CVector2D position, float spaceGap);
/// Forgets the lines and their style without drawing.
void Reset();
/// The size of an inline icon at scale 1, as the last drawing left it.
float GetIconSize();

} // namespace TextBuffer
