/*
 * Scales and filters colours channel by channel, leaving alpha as it was, and steps a generator
 * whose whole state is one number, so equal seeds give equal runs.
 */
#include "sample/city/Palette.h"

#include "base/Convert.h"

namespace sample::city {

RgbaColour Scaled(RgbaColour colour, float factor) {
    const auto scale = [factor](uint8_t value) { return SaturatingCast<uint8_t>(static_cast<float>(value) * factor); };
    return {scale(colour.red), scale(colour.green), scale(colour.blue), colour.alpha};
}

RgbaColour Filtered(RgbaColour colour, RgbaColour glass) {
    const auto filter = [](uint8_t value, uint8_t share) { return static_cast<uint8_t>(value * share / 255); };
    return {filter(colour.red, glass.red), filter(colour.green, glass.green), filter(colour.blue, glass.blue),
            colour.alpha};
}

float Dice::Next() {
    state += 0x9E3779B9u;
    uint32_t mixed = (state ^ state >> 16) * 0x85EBCA6Bu;
    mixed = (mixed ^ mixed >> 13) * 0xC2B2AE35u;
    // The upper 24 bits fit a float exactly, so the quotient can't round up to 1.
    return static_cast<float>((mixed ^ mixed >> 16) >> 8) / static_cast<float>(1 << 24);
}

} // namespace sample::city
