#include "base/Random.h"

#include <random>

namespace {

// Park and Miller's minimal standard generator, by Schrage's method.
constexpr int32_t kModulus = 2147483647;
constexpr int32_t kMultiplier = 16807;
constexpr int32_t kQuotient = kModulus / kMultiplier;
constexpr int32_t kRemainder = kModulus % kMultiplier;

constexpr int32_t kStateBeforeSeeding = 180371;

int32_t gRandomState = kStateBeforeSeeding;

std::mt19937& Twister() {
    static std::mt19937 twister;
    return twister;
}

} // namespace

int32_t cMersenneTwister::Seed(uint32_t seed) {
    Twister().seed(seed);
    gRandomState = static_cast<int32_t>(Next());
    return gRandomState;
}

uint32_t cMersenneTwister::Next() {
    return static_cast<uint32_t>(Twister()());
}

int32_t Random_Next() {
    // The state is negative after half of all seeds; neither product overflows for either sign.
    gRandomState = kMultiplier * (gRandomState % kQuotient) - kRemainder * (gRandomState / kQuotient);
    if (gRandomState < 1) {
        gRandomState += kModulus;
    }
    return gRandomState;
}

float Random_Float() {
    return static_cast<float>(Random_Next()) * 0x1p-31f;
}
