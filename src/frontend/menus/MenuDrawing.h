#pragma once

// Small drawing steps that the list rows and the rest of the menu drawing share. Only the menus' own files include
// this.

#include "base/RgbaColour.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace MenuDrawing {

constexpr RgbaColour kMenuRed{153, 0, 0, 255};
constexpr RgbaColour kWhite{255, 255, 255, 255};

/// The text of a key in the loaded game text.
inline const TextChar* Text(std::string_view key) {
    return CText::LookupGlobal(key);
}

/// `alpha` is clamped to 0 to 255.
inline RgbaColour WithAlpha(RgbaColour colour, int32_t alpha) {
    colour.alpha = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    return colour;
}

/// Null for an index outside the menu sprites and for a sprite that did not load.
inline const CScreenSprite* MenuSpriteAt(const CFrontEnd& frontEnd, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(CFrontEnd::kNumMenuSprites) ? frontEnd.menuSprites[index].get()
                                                                                  : nullptr;
}

/// A missing sprite is drawn as a solid rectangle of its colour.
inline void DrawSprite(const CFrontEnd& frontEnd, int32_t index, const CRect2D& rect, RgbaColour colour) {
    if (const CScreenSprite* sprite = MenuSpriteAt(frontEnd, index)) {
        sprite->DrawRect(rect, colour);
    } else {
        CScreenSprite::DrawSolidRect(rect, colour);
    }
}

} // namespace MenuDrawing
