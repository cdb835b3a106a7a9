// The loaded fonts, as the text printer's layout and drawing see them.
#pragma once

#include "frontend/text/TextPrinter.h"

#include <cstdint>

class CScreenSprite;

/// One glyph of a language font.
struct GlyphMetrics {
    int16_t code = 0; ///< As the metrics file gives it; game text finds a glyph by its position, not by this.
    CRect2D uvs;
    int32_t width = 0; ///< Pixels.
    int32_t height = 0;
};

const CScreenSprite& GetFontSprite(FontStyle style);

/// Null for a code that draws nothing.
const GlyphMetrics* FindLanguageGlyph(TextChar code);

/// Whether a Japanese character must stay at the end of a line rather than start the next.
bool IsKeptFromLineStart(TextChar code);

/// The advance of a character in whichever fonts are loaded, before scaling.
float GetCharacterWidth(TextChar code, FontStyle style, bool proportional);
