// What the radar adds for the pause map: the map's set-up, the player's arrow and the legend.
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"

#include "base/FrameTimer.h"
#include "display/Display.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"

#include <cmath>
#include <numbers>

namespace {

// With the centre at the origin, this range puts world coordinate 1000 at radar 1 and the map's
// edge at 2000 at radar 2.
constexpr float kMapRange = 1000.0f;
// First of eight sprites in a row, 54 to 61; DrawMapPlayerArrow adds the direction to it, so they
// must stay together and in order in the sprite table.
constexpr int16_t kFirstArrowSprite = 54;
constexpr int16_t kWaypointSprite = 49;
constexpr uint32_t kArrowShownMs = 500;
constexpr uint32_t kArrowHiddenMs = 200;
constexpr uint32_t kShapeStepMs = 600;
constexpr int kNumLegendShapes = 3;

/// The legend's text key of each radar sprite; null for none.
constexpr const char* kLegendKeys[CRadar::kNumSprites] = {
    nullptr, nullptr, "LG_01", nullptr, "LG_02", "LG_03", "LG_04", "LG_05", "LG_06", "LG_07", "LG_08", "LG_03", "LG_09",
    "LG_10", "LG_11", "LG_12", "LG_13", "LG_14", "LG_15", "LG_16", "LG_37", "LG_17", "LG_18", "LG_19", "LG_20", "LG_21",
    "LG_36", "LG_22", "LG_23", "LG_24", "LG_25", "LG_38", "LG_39", "LG_40", "LG_41", "LG_42", "LG_43", "LG_44", "LG_45",
    "LG_46", "LG_47", "LG_48", "LG_49", "LG_50", "LG_50", nullptr, nullptr, nullptr, nullptr, "LG_54", nullptr, nullptr,
    nullptr, nullptr, "LG_01", "LG_01", "LG_01", "LG_01", "LG_01", "LG_01", "LG_01", "LG_01", "LG_54",
};

// Alpha is left out on purpose of the comparison: a blip that differs only in its fade still
// counts as the same colour.
bool SameColour(RgbaColour a, RgbaColour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Each palette colour comes in a dim and a bright version, and both lead to the same legend text.
bool IsPaletteColour(RgbaColour colour, RgbaColour dim, RgbaColour bright) {
    return SameColour(colour, dim) || SameColour(colour, bright);
}

// Picks the text from the colour, which must match a palette value exactly. For a place shape only
// blue makes a difference; for the others, any colour that is neither the green nor the red pair
// falls through to the last key.
const char* ShapeKey(const RadarLegendEntry& entry) {
    const bool blue = IsPaletteColour(entry.colour, {0, 0, 127, 255}, {72, 77, 255, 255});
    if (entry.sprite == RadarLegendEntry::kPlaceShape) {
        return blue ? "LG_52" : "LG_35";
    }
    if (IsPaletteColour(entry.colour, {0, 127, 0, 255}, {95, 160, 106, 255})) {
        return "LG_53";
    }
    if (IsPaletteColour(entry.colour, {127, 0, 0, 255}, {255, 72, 77, 255})) {
        return "LG_51";
    }
    return "LG_52";
}

// The quad's last two corners coincide, so one of its halves has no area and a triangle remains.
void DrawTriangle(RgbaColour colour, CVector2D a, CVector2D b, CVector2D c) {
    CScreenSprite::DrawSolidQuad(colour, b, c, a, a);
}

// Each shape is drawn twice, first a larger black one and then the coloured one on top, which
// leaves a dark rim. The order matters, as the second covers the middle of the first. Widths are
// multiplied by the screen's shape; heights are not.
void DrawLegendShape(float x, float y, RgbaColour colour) {
    const float h = HudScreenShape();
    const RgbaColour black{0, 0, 0, CRadar::radarAlpha};
    colour.alpha = 255;
    switch (static_cast<BlipShape>(CRadar::legendShape)) {
    case BlipShape::Level:
        CScreenSprite::DrawSolidRect({x - 1.0f + 7.1428576f * h, y + 3.0f, x + 1.0f + 15.714286f * h, y + 11.0f},
                                     black);
        CScreenSprite::DrawSolidRect({x + 7.1428576f * h, y + 4.0f, x + 15.714286f * h, y + 10.0f}, colour);
        break;
    case BlipShape::Below:
        DrawTriangle(black, {x + 11.428572f * h, y + 13.0f}, {x + 20.0f * h, y + 2.0f}, {x + 2.857143f * h, y + 2.0f});
        DrawTriangle(colour, {x + 11.428572f * h, y + 11.0f}, {x + 17.142857f * h, y + 3.0f},
                     {x + 5.714286f * h, y + 3.0f});
        break;
    case BlipShape::Above:
        DrawTriangle(black, {x + 20.0f * h, y + 12.0f}, {x + 2.857143f * h, y + 12.0f}, {x + 11.428572f * h, y + 1.0f});
        DrawTriangle(colour, {x + 17.142857f * h, y + 11.0f}, {x + 5.714286f * h, y + 11.0f},
                     {x + 11.428572f * h, y + 3.0f});
        break;
    }
}

// Moves on to the next shape after more than 600 ms. The time is shared, so when several shape
// lines are drawn at one time value only the first can step, and the rest show the same shape.
// Unsigned subtraction keeps the interval right when the clock wraps.
void StepLegendShape() {
    const uint32_t now = CFrameTimer::nonPausingTime;
    if (now - CRadar::legendShapeTime > kShapeStepMs) {
        CRadar::legendShapeTime = now;
        CRadar::legendShape = (CRadar::legendShape + 1) % kNumLegendShapes;
    }
}

/// 0 to 7, one for each eighth of a turn.
int ArrowDirection(float heading) {
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    // The offset is 3/8 pi, which centres each eighth on its direction. Heading 0 becomes 5.105
    // after the wrap, sector 6.5, rounded up to 7, so direction 0. Heading pi/2 gives sector 0.5
    // and direction 6.
    float angle = std::fmod(heading - 1.1780972f, kTurn);
    if (angle < 0.0f) {
        angle += kTurn;
    }
    const float sector = angle * 4.0f / std::numbers::pi_v<float>;
    // Sectors from 7 up to 8, and exactly 0, belong to direction 7; the formula alone would give
    // -1 for a sector just above 7.
    return sector > 0.0f && sector < 7.0f ? 7 - static_cast<int>(std::ceil(sector)) : 7;
}

} // namespace

// Sprites are duplicates when their number matches; shapes, which have negative numbers, must
// match in colour as well, since colour decides their text.
void CRadar::AddToLegend(int16_t sprite, RgbaColour colour, bool checkDuplicate) {
    if (checkDuplicate) {
        const bool shape = sprite < 0;
        for (uint16_t i = 0; i < legendCount; ++i) {
            if (legend[i].sprite == sprite && (!shape || SameColour(legend[i].colour, colour))) {
                return;
            }
        }
    }
    // A full legend takes no more.
    if (legendCount < kLegendSize) {
        legend[legendCount++] = {.sprite = sprite, .colour = colour};
    }
}

// Must come before anything is added to the legend for this map. It also replaces the radar's
// centre and range, which DrawRadar sets again for its own use.
void CRadar::BeginMapScreen() {
    UpdateRotation();
    radarAlpha = CHudRenderer::hudAlpha;
    radarCentreX = 0.0f;
    radarCentreY = 0.0f;
    radarRange = kMapRange;
    const RgbaColour black{0, 0, 0, radarAlpha};
    legend.fill({.sprite = 0, .colour = black});
    // Entry 0 is a blank placeholder: sprite 0 has neither picture nor text, so real entries start
    // at 1.
    legendCount = 1;
    legendCoordColour = black;
    legendEntityColour = black;
}

void CRadar::DrawMapPlayerArrow(float x, float y, float heading) {
    const uint32_t now = CFrameTimer::nonPausingTime;
    // The arrow blinks, 500 ms on and 200 ms off; the limit depends on the phase that is now
    // ending.
    if (now - playerArrowTime > (playerArrowShown ? kArrowShownMs : kArrowHiddenMs)) {
        playerArrowShown = !playerArrowShown;
        playerArrowTime = now;
    }
    const int16_t sprite = static_cast<int16_t>(kFirstArrowSprite + ArrowDirection(heading));
    if (playerArrowShown) {
        // Corrects the width for the screen's proportions and drops the fraction: 640 by 480 gives
        // 12.86, so 12.
        const float halfWidth =
            std::trunc(static_cast<float>(GetScreenHeight()) * 17.142857f / static_cast<float>(GetScreenWidth()));
        sprites[sprite].DrawRect({x - halfWidth, y - 12.0f, x + halfWidth, y + 12.0f}, {255, 255, 255, 255});
    }
    // Added in the hidden phase too, so the legend line doesn't blink with the arrow. There is no
    // duplicate check, so each call adds another line while there is room.
    AddToLegend(sprite, {255, 255, 255, 255}, false);
}

// Draws one legend line, picture on the left and text beside it. An entry outside the filled part
// is ignored, so callers may ask for more lines than exist.
void CRadar::DrawMapKey(float x, float y, int32_t entry) {
    if (entry < 0 || entry >= legendCount) {
        return;
    }
    const RadarLegendEntry& line = legend[static_cast<size_t>(entry)];
    const float h = HudScreenShape();
    const char* key = nullptr;
    if (line.sprite < 0) {
        StepLegendShape();
        DrawLegendShape(x, y, line.colour);
        key = ShapeKey(line);
    } else if (line.sprite < kNumSprites) {
        // The table's picture for this sprite is shown in red; others keep their own colours.
        const RgbaColour tint =
            line.sprite == kWaypointSprite ? RgbaColour{255, 0, 0, radarAlpha} : RgbaColour{255, 255, 255, radarAlpha};
        if (line.sprite > 0) {
            sprites[line.sprite].DrawRect({x, y, x + 17.142857f * h, y + 12.0f}, tint);
        }
        key = kLegendKeys[line.sprite];
    }
    if (key != nullptr) {
        CTextPrinter::PrintString(CText::LookupGlobal(key), x + 21.428572f * h, y + 1.0f);
    }
}
