/*
 * Fills the particle pool's sine and cosine tables at static initialisation with evenly spaced
 * samples of one turn, and turns an angle in radians into an index into them.
 */
#include "base/Convert.h"
#include "base/MathUtil.h"
#include "effects/particles/ParticlePool.h"

#include <cmath>

namespace {

template <typename Function>
std::array<float, CParticlePool::kTableSize> Tabulate(Function function) {
    std::array<float, CParticlePool::kTableSize> table{};
    for (size_t step = 0; step < table.size(); ++step) {
        table[step] = function(static_cast<float>(step) * kTwoPi / CParticlePool::kTableSize);
    }
    return table;
}

} // namespace

const std::array<float, CParticlePool::kTableSize> CParticlePool::SinTable =
    Tabulate([](float angle) { return std::sin(angle); });
const std::array<float, CParticlePool::kTableSize> CParticlePool::CosTable =
    Tabulate([](float angle) { return std::cos(angle); });

size_t CParticlePool::TableIndexOf(float radians) {
    // This is 1024 steps divided by 2π, so an angle of 1.0 truncates to step 162.
    constexpr float kStepsPerRadian = 162.97466f;
    return static_cast<size_t>(SaturatingCast<int32_t>(radians * kStepsPerRadian)) % kTableSize;
}
