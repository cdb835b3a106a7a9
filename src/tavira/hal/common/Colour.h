// The toolkit's colour value and its packed word.
#pragma once

#include <cstdint>

namespace hal {

/// Four bytes; as one word, alpha is the low byte and blue the high one: 0xBBGGRRAA (0xBE is black at alpha 190).
struct Colour {
    uint8_t alpha = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    constexpr uint32_t word() const {
        return uint32_t(alpha) | uint32_t(red) << 8 | uint32_t(green) << 16 | uint32_t(blue) << 24;
    }
    static constexpr Colour fromWord(uint32_t word) {
        return {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    }
    bool operator==(const Colour&) const = default;
};

/// Splits a packed 0xAARRGGBB word, high byte first.
constexpr void unpackColour(uint32_t packed, uint8_t& alpha, uint8_t& red, uint8_t& green, uint8_t& blue) {
    alpha = uint8_t(packed >> 24);
    red = uint8_t(packed >> 16);
    green = uint8_t(packed >> 8);
    blue = uint8_t(packed);
}

} // namespace hal
