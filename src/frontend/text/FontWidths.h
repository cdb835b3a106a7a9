// The layout of the four standard fonts. The font pictures are made to match these tables.
#pragma once

#include "base/Vector.h"
#include "frontend/text/TextPrinter.h"

#include <cstddef>
#include <cstdint>

constexpr size_t kNumFontStyles = 4;
constexpr int32_t kFirstGlyphCode = 32; ///< The space; a glyph's index is its code less this.
constexpr int32_t kNumStandardGlyphs = 209;
constexpr int32_t kStandardFontColumns = 16; ///< The pictures are grids of cells.

/// The size of one cell, in texture coordinates.
CVector2D GetStandardCellSize(FontStyle style);

/// The advance of a glyph before scaling; 0 for an index that the fonts lack.
int32_t GetStandardGlyphWidth(FontStyle style, int32_t index, bool proportional);
