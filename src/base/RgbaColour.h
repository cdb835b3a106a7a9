#pragma once

#include <cstdint>

struct CVector;

/// The colour of every 2D and 3D drawer: four bytes, 255 being full.
struct RgbaColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    constexpr RgbaColour() = default;
    constexpr RgbaColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    /// From red, green and blue (x, y, z) on the scale of the bytes; what lies outside it is cut off.
    static RgbaColour FromLevels(const CVector& levels, uint8_t alpha);

    constexpr RgbaColour WithAlpha(uint8_t newAlpha) const { return {red, green, blue, newAlpha}; }
    /// This colour with its alpha scaled by fade / 255.
    constexpr RgbaColour Faded(uint8_t fade) const { return WithAlpha(static_cast<uint8_t>(alpha * fade / 255)); }

    /// Sets red, green and blue from hue (x, degrees), saturation (y, 0 to 1) and value (z, 0 to 1).
    void FromHsv(const CVector& hsv);
    /// The reverse. Black has hue -1; the other greys have no hue (not a number).
    CVector ToHsv() const;

    constexpr bool operator==(const RgbaColour& other) const = default;
};

/// `from` at share 0 and `to` at 1, with the alpha of `to`.
RgbaColour MixColours(RgbaColour from, RgbaColour to, float share);
