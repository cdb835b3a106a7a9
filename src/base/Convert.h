#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

/// Converts a number to an integer type without undefined behaviour: fractions are cut towards zero, values out of
/// range give the nearest limit, and NaN gives 0. Every float becomes an integer through here.
template <typename To, typename From>
constexpr To SaturatingCast(From value) {
    static_assert(std::is_integral_v<To> && std::is_arithmetic_v<From>);
    constexpr To kLowest = std::numeric_limits<To>::min();
    constexpr To kHighest = std::numeric_limits<To>::max();

    if constexpr (std::is_floating_point_v<From>) {
        if (value != value) {
            return 0;
        }
        if (value <= static_cast<From>(kLowest)) {
            return kLowest;
        }
        return value >= static_cast<From>(kHighest) ? kHighest : static_cast<To>(value);
    } else {
        // The unary plus promotes character types, which the comparisons refuse.
        if (std::cmp_less(+value, +kLowest)) {
            return kLowest;
        }
        return std::cmp_greater(+value, +kHighest) ? kHighest : static_cast<To>(value);
    }
}

/// For a float that is stored in a narrower field and meant to wrap there: saturates to 32 bits, then keeps the low
/// bits.
template <typename To, typename From>
constexpr To WrappingCast(From value) {
    static_assert(std::is_integral_v<To> && sizeof(To) <= sizeof(int32_t));
    return static_cast<To>(SaturatingCast<int32_t>(value));
}

/// A sum that wraps in 32 bits.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(int64_t{a} + b);
}

/// The number behind an enumerator.
template <typename Enum>
constexpr std::underlying_type_t<Enum> ToUnderlying(Enum value) {
    return static_cast<std::underlying_type_t<Enum>>(value);
}
