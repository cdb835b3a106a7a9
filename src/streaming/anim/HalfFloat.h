#pragma once

#include <bit>
#include <cstdint>

// Key frames are kept in 16 bits a value. These are not the standard conversions: the mantissa is cut, never rounded,
// and there are no subnormals. Animations are timed against exactly this behaviour.

constexpr uint16_t FloatToHalf(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = (bits >> 16) & 0x8000;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
    const uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent < -14) {
        return static_cast<uint16_t>(sign);
    }
    if (exponent > 15) {
        return static_cast<uint16_t>(sign | 0x7C00 | (exponent == 128 ? mantissa & 0x3FF : 0));
    }
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent + 15) << 10) | (mantissa >> 13));
}

/// Always finite: an infinity reads back as 65,536.
constexpr float HalfToFloat(uint16_t half) {
    const uint32_t sign = (half & 0x8000u) << 16;
    const uint32_t magnitude = half & 0x7FFFu;
    return std::bit_cast<float>(magnitude == 0 ? sign : sign | ((magnitude << 13) + (112u << 23)));
}

constexpr float TruncateToHalf(float value) {
    return HalfToFloat(FloatToHalf(value));
}
