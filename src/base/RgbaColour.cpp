/*
 * Converts byte colours to and from hue, saturation and value, and builds or blends them from
 * float channels. FromHsv works in the 0 to 1 range and then scales to bytes, while ToHsv first
 * divides the bytes by 255. Floats become bytes through SaturatingCast, and neither HSV conversion
 * touches alpha.
 */
#include "base/RgbaColour.h"

#include "base/Convert.h"
#include "base/Vector.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kDegreesPerSector = 60.0f;
constexpr float kFull = 255.0f;
constexpr float kHueOfBlack = -1.0f;

/// Red, green and blue from 0 to 1.
CVector HsvToUnitRgb(float hue, float saturation, float value) {
    // A grey ignores its hue, so the -1 or NaN that ToHsv gives for greys never reaches the sector
    // arithmetic.
    if (saturation == 0.0f) {
        return {value, value, value};
    }
    const float sector = std::floor(hue / kDegreesPerSector);
    const float fraction = hue / kDegreesPerSector - sector;
    const float lowest = value * (1.0f - saturation);
    const float falling = value * (1.0f - saturation * fraction);
    const float rising = value * (1.0f - saturation * (1.0f - fraction));
    // Hue 90 at full saturation and value is sector 1 with fraction 0.5, so falling is 0.5 and the
    // result is (0.5, 1, 0).
    switch (SaturatingCast<int>(sector)) {
    case 0:
        return {value, rising, lowest};
    case 1:
        return {falling, value, lowest};
    case 2:
        return {lowest, value, rising};
    case 3:
        return {lowest, falling, value};
    case 4:
        return {rising, lowest, value};
    default:
        return {value, lowest, falling};
    }
}

} // namespace

void RgbaColour::FromHsv(const CVector& hsv) {
    const CVector rgb = HsvToUnitRgb(hsv.x, hsv.y, hsv.z) * kFull;
    red = SaturatingCast<uint8_t>(rgb.x);
    green = SaturatingCast<uint8_t>(rgb.y);
    blue = SaturatingCast<uint8_t>(rgb.z);
}

CVector RgbaColour::ToHsv() const {
    const float r = red / kFull;
    const float g = green / kFull;
    const float b = blue / kFull;
    const float value = std::max({r, g, b});
    const float spread = value - std::min({r, g, b});
    // Black also has no spread, so it must be caught before the grey test; this also keeps the
    // last line from dividing by zero.
    if (value == 0.0f) {
        return {kHueOfBlack, 0.0f, 0.0f};
    }
    if (spread == 0.0f) {
        return {std::numeric_limits<float>::quiet_NaN(), 0.0f, value}; // A grey has no hue at all.
    }

    // Assumes that blue is the largest until red or green proves to be; red wins ties. The exact
    // comparisons work because value is a copy of one channel.
    float sector = 4.0f + (r - g) / spread;
    if (r == value) {
        sector = (g - b) / spread;
    } else if (g == value) {
        sector = 2.0f + (b - r) / spread;
    }
    const float hue = sector * kDegreesPerSector;
    // Magenta (255, 0, 255) gives sector -1 and hue -60, which wraps to 300.
    return {hue < 0.0f ? hue + 360.0f : hue, spread / value, value};
}

RgbaColour MixColours(RgbaColour from, RgbaColour to, float share) {
    const auto mix = [share](uint8_t a, uint8_t b) { return SaturatingCast<uint8_t>((1.0f - share) * a + share * b); };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), to.alpha};
}

RgbaColour RgbaColour::FromLevels(const CVector& levels, uint8_t alpha) {
    return {SaturatingCast<uint8_t>(levels.x), SaturatingCast<uint8_t>(levels.y), SaturatingCast<uint8_t>(levels.z),
            alpha};
}
