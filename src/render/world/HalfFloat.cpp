/*
 * Converts floats to 16-bit halves and back by shifting and rebiasing their bits. The mantissa is
 * cut, not rounded, so a stored centre can lie off the true one, and RoundUpRadiusToHalf widens
 * the radius to make up for it.
 */
#include "render/world/HalfFloat.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr uint32_t kHalfSign = 0x8000;
constexpr uint32_t kHalfInfinity = 0x7C00;
constexpr uint32_t kSignShift = 16;
constexpr uint32_t kMantissaShift = 13;

// As bits of a float.
constexpr uint32_t kFloatSign = 0x80000000;
// The exponent biases 127 and 15 differ by 112, here moved up to the float's exponent bits.
constexpr uint32_t kBiasDifference = 0x38000000;
constexpr uint32_t kSmallestHalf = 0x38800000; ///< 2 to the power of -14.
constexpr uint32_t kBeyondHalf = 0x47800000;   ///< 2 to the power of 16.

} // namespace

Half FloatToHalf(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    const uint32_t magnitude = bits & ~kFloatSign;
    uint32_t half = (bits >> kSignShift) & kHalfSign;
    // Everything from 2 to the power of 16 up, not-a-number included, becomes an infinity.
    if (magnitude >= kBeyondHalf) {
        half |= kHalfInfinity;
    } else if (magnitude >= kSmallestHalf) {
        // For 1.0, 0x3F800000 less the bias difference is 0x07800000, which shifts down to 0x3C00.
        half |= (magnitude - kBiasDifference) >> kMantissaShift;
    }
    return static_cast<Half>(half);
}

float HalfToFloat(Half half) {
    const uint32_t sign = (half & kHalfSign) << kSignShift;
    const uint32_t magnitude = half & ~kHalfSign;
    // Zero skips the rebiasing, which would turn it into 2 to the power of -15.
    return std::bit_cast<float>(magnitude == 0 ? sign : sign | ((magnitude << kMantissaShift) + kBiasDifference));
}

Half RoundUpRadiusToHalf(const CVector& centre, float radius) {
    HalfSphere stored;
    stored.SetCentre(centre);
    const float needed = Distance(centre, stored.GetCentre()) + radius;
    Half half = FloatToHalf(needed);
    // The next bit pattern is the next larger half, and infinity ends the search.
    while (half < kHalfInfinity && HalfToFloat(half) < needed) {
        ++half;
    }
    return half;
}
