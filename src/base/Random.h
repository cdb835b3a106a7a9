#pragma once

#include <cstdint>

// The one random sequence of all gameplay code. Main thread only. Each call advances it, so equal runs need equal
// calls in equal order: never put two draws into the arguments of one call, whose order is not defined.

/// The seed with which every game starts.
inline constexpr uint32_t kGameRandomSeed = 0xB00BFACE;

/// MT19937. Its job is to turn a seed into the starting state of `Random_Next`.
class cMersenneTwister {
public:
    /// Restarts the random sequence for the whole game, and returns its new state.
    static int32_t Seed(uint32_t seed);
    static uint32_t Next();
};

/// The next number of the sequence, from 1 to 2^31 - 1.
int32_t Random_Next();

/// The next number of the sequence as a fraction in (0, 1]. It can be exactly 1.
float Random_Float();

/// `Random_Next() % count`; 0 when the count is not positive.
inline int32_t Random_Below(int32_t count) {
    const int32_t drawn = Random_Next();
    return count > 0 ? drawn % count : 0;
}

/// `Random_Next() * count / 2^31`, rounded down: 0 to count - 1, taken from the high bits.
inline int32_t Random_Scaled(int32_t count) {
    return static_cast<int32_t>((int64_t{Random_Next()} * count) >> 31);
}

/// `low + Random_Float() * (high - low)`.
inline float Random_Between(float low, float high) {
    return low + Random_Float() * (high - low);
}
