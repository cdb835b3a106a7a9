/*
 * Paints the harbour town for a given time of day, and the silhouette of a trawler. SkylinePainter
 * draws in layers from the sky to the water, each over the one before, with colours from the
 * palette of that time. Sizes are shares of the picture or multiples of `unit`, so the scene
 * scales with the picture. The shapes come from one random generator seeded with the time of day,
 * and each draw moves it on, so an added or removed draw changes whatever is painted after it.
 */
#include "sample/shell/Skyline.h"

#include "base/Convert.h"
#include "sample/text/Typeface.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace sample {
namespace {

struct Palette {
    RgbaColour zenith;
    RgbaColour horizon;
    RgbaColour sun;
    RgbaColour town;
    RgbaColour water;
    float sunX = 0.0f; ///< Shares of the picture.
    float sunY = 0.0f;
    int litWindows = 0; ///< Of ten.
};

/// By `TimeOfDay`.
constexpr Palette kPalettes[] = {
    {{62, 84, 140}, {250, 190, 150}, {255, 240, 205}, {52, 50, 82}, {50, 70, 112}, 0.18f, 0.42f, 1},
    {{58, 128, 200}, {200, 226, 238}, {255, 253, 235}, {58, 84, 108}, {28, 92, 128}, 0.84f, 0.14f, 0},
    {{48, 38, 96}, {250, 138, 70}, {255, 220, 140}, {36, 26, 54}, {42, 34, 78}, 0.78f, 0.44f, 3},
    {{6, 10, 32}, {40, 62, 108}, {222, 230, 245}, {10, 14, 30}, {8, 16, 38}, 0.16f, 0.17f, 5},
};

constexpr float kShoreLine = 0.68f; ///< Share of the height.
constexpr RgbaColour kLampLight(255, 214, 130);

// Gives `from` at part 0 and `to` at part == whole. The cast does not clamp, so `part` must stay
// between 0 and `whole`, and `whole` must not be zero.
RgbaColour Mix(RgbaColour from, RgbaColour to, int part, int whole) {
    const auto mix = [&](int a, int b) { return static_cast<uint8_t>(a + (b - a) * part / whole); };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

class SkylinePainter {
public:
    // `shore` is worked out from the height of the image, so `image` must stay declared before it.
    // At a height of 480 the shore is at row 326 and `unit` is 4; very small pictures still get a
    // unit of 1.
    SkylinePainter(int width, int height, TimeOfDay time)
        : image(width, height), palette(kPalettes[static_cast<size_t>(time)]), random(static_cast<uint32_t>(time) + 7),
          shore(Down(kShoreLine)), unit(std::max(height / 120, 1)) {}

    // The order matters. The water mirrors what already stands above the shore, so it comes after
    // the buildings and the crane. The name comes last: the reflection reaches up to its rows and
    // would otherwise show it too.
    Image Paint() {
        PaintSky();
        PaintHills();
        PaintTowers();
        PaintGabledRow();
        // Puts the crane on the other side from the sun: with the sun at 0.18 it stands around
        // 0.82 of the width.
        PaintCrane(Across(1.0f - palette.sunX) - 10 * unit);
        PaintWater();
        PaintName();
        return image;
    }

private:
    int Across(float share) const { return SaturatingCast<int>(share * static_cast<float>(image.Width())); }
    int Down(float share) const { return SaturatingCast<int>(share * static_cast<float>(image.Height())); }
    // Both ends are included, and `high` must not be below `low`.
    int Pick(int low, int high) { return low + static_cast<int>(random() % static_cast<uint32_t>(high - low + 1)); }

    void PaintSky() {
        for (int y = 0; y < shore; ++y) {
            // Squaring keeps the zenith's colour high up and gathers the horizon's near the shore:
            // halfway down only a quarter is mixed in.
            image.FillRect(0, y, image.Width(), 1, Mix(palette.zenith, palette.horizon, y * y, shore * shore));
        }
        const int halo = 24 * unit;
        for (int y = -halo; y <= halo; ++y) {
            for (int x = -halo; x <= halo; ++x) {
                const float distance = std::hypot(static_cast<float>(x), static_cast<float>(y));
                const float glow = std::max(1.0f - distance / static_cast<float>(halo), 0.0f);
                // The first term is far above 1 inside six units and drops to 0 within the last
                // pixel, so the cast turns it into a solid disc with a soft rim. Beyond that only
                // the halo is left, at most 0.7 strong and gone at 24 units.
                const float alpha = std::max(static_cast<float>(6 * unit) - distance, 0.7f * glow * glow);
                image.Blend(Across(palette.sunX) + x, Down(palette.sunY) + y,
                            palette.sun.WithAlpha(SaturatingCast<uint8_t>(255.0f * alpha)));
            }
        }
    }

    void PaintHills() {
        const auto phase = static_cast<float>(Pick(0, 5));
        for (int x = 0; x < image.Width(); ++x) {
            const float along = phase + 7.0f * static_cast<float>(x) / static_cast<float>(image.Width());
            // The two waves keep the hills between 0.085 and 0.215 of the height. The random phase
            // shifts them, for another stretch of shore.
            const int rise = Down(0.15f + 0.05f * std::sin(along) + 0.015f * std::sin(3.7f * along));
            image.FillRect(x, shore - rise, 1, rise, Mix(palette.horizon, palette.town, 3, 10));
        }
    }

    void PaintTowers() {
        // The step is drawn apart from the width, so a tower may overlap the last one or leave a
        // gap.
        for (int x = Across(0.25f); x < Across(0.72f); x += Pick(6, 12) * unit) {
            PaintBlock(x, Pick(7, 11) * unit, Pick(16, 36) * unit, Mix(palette.horizon, palette.town, Pick(6, 7), 10));
        }
    }

    void PaintGabledRow() {
        for (int x = 0; x < image.Width();) {
            const int width = Pick(7, 12) * unit;
            const int height = Pick(6, 14) * unit;
            // At least 17 parts of 20 are the town's colour, against 6 or 7 of 10 for the towers,
            // which makes this row look nearer.
            const RgbaColour colour = Mix(palette.horizon, palette.town, Pick(17, 20), 20);
            PaintBlock(x, width, height, colour);
            // Each row of the gable is two pixels narrower than the one below: a house 28 wide
            // gets 13 rows and ends 2 wide.
            for (int row = 1; row < width / 2; ++row) {
                image.FillRect(x + row, shore - height - row, width - 2 * row, 1, colour);
            }
            x += width;
        }
    }

    void PaintBlock(int left, int width, int height, RgbaColour colour) {
        image.FillRect(left, shore - height, width, height, colour);
        for (int y = shore - height + unit; y < shore - 3 * unit; y += 3 * unit) {
            for (int x = left + unit; x < left + width - unit; x += 2 * unit) {
                // With 3 lit windows of ten, draws of 1 to 3 light the lamp. With 0 none is lit,
                // but the draw is still made.
                const bool lit = Pick(1, 10) <= palette.litWindows;
                image.FillRect(x, y, unit, unit + unit / 2, lit ? kLampLight : Mix(colour, palette.horizon, 1, 8));
            }
        }
    }

    // `left` is the nearer edge of the first leg. The beam reaches from 6 units before it to 24
    // after it, with the counterweight at the short end and the load on a cable at the long one.
    void PaintCrane(int left) {
        const int top = shore - 36 * unit;
        image.FillRect(left, top - 3 * unit, unit, 39 * unit, palette.town);
        image.FillRect(left + 5 * unit, top, unit, 36 * unit, palette.town);
        image.FillRect(left - 6 * unit, top, 30 * unit, unit, palette.town);
        image.FillRect(left - 5 * unit, top + unit, 4 * unit, 3 * unit, palette.town);
        for (int y = top + 6 * unit; y < shore; y += 6 * unit) {
            image.FillRect(left, y, 5 * unit, unit / 2 + 1, palette.town);
        }
        image.FillRect(left + 19 * unit, top, 1, 10 * unit, palette.town);
        image.FillRect(left + 15 * unit, top + 10 * unit, 8 * unit, 3 * unit, palette.town);
    }

    /// The shore upside down, rippled, and fading into the water's own colour.
    void PaintWater() {
        const int depth = image.Height() - shore;
        for (int y = 0; y < depth; ++y) {
            // One draw shifts a whole row sideways, and the shift grows by a pixel for every six
            // units towards the viewer.
            const int ripple = Pick(-1, 1) * (1 + y / (6 * unit));
            for (int x = 0; x < image.Width(); ++x) {
                image.Set(
                    x, shore + y,
                    Mix(image.At(x + ripple, shore - 1 - 3 * y / 2), palette.water, depth + y, 2 * depth + depth / 8));
            }
        }
    }

    void PaintName() {
        constexpr std::string_view kName = "H A L D E N";
        const Typeface face(Typeface::Family::SansBold);
        const auto size = static_cast<float>(Down(0.12f));
        const CVector2D pen(static_cast<float>(Across(0.5f)) - face.Measure(kName, size) / 2.0f,
                            static_cast<float>(Down(0.27f)));
        // The shadow is drawn first, two pixels down and to the right, so that the letters cover
        // it.
        face.DrawText(image, kName, pen + CVector2D(2.0f, 2.0f), size, palette.town.WithAlpha(140));
        face.DrawText(image, kName, pen, size, {250, 246, 236});
    }

    Image image;
    Palette palette;
    std::minstd_rand random;
    int shore = 0; ///< The first row of water.
    int unit = 0;  ///< Pixels; the width of a window.
};

} // namespace

Image PaintSkyline(int width, int height, TimeOfDay time) {
    return SkylinePainter(width, height, time).Paint();
}

Image PaintTrawler(int length) {
    constexpr RgbaColour kHull(16, 12, 28);
    const int height = length / 2;
    const int deck = height - length / 8;
    // Starts fully transparent, so that the picture behind shows around the boat.
    Image boat(length, height, {0, 0, 0, 0});
    for (int y = deck; y < height; ++y) {
        // The hull narrows downwards, by a third of a pixel per row at the left and a whole one at
        // the right. At length 120 the deck is 120 wide and the lowest row runs from 4 to 106.
        boat.FillRect((y - deck) / 3, y, length - (y - deck) * 4 / 3, 1, kHull);
    }
    boat.FillRect(length / 6, deck - length / 6, length / 4, length / 6, kHull);
    boat.FillRect(length / 4, deck - length / 8, length / 8, length / 20, kLampLight);
    boat.FillRect(length * 3 / 5, 0, 2, deck, kHull);
    boat.FillRect(length / 2, length / 8, length / 5, 1, kHull);
    return boat;
}

} // namespace sample
