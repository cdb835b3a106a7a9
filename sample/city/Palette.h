#pragma once

#include "base/RgbaColour.h"

#include <cstdint>
#include <iterator>

namespace sample::city {

constexpr RgbaColour kChalk{240, 234, 220};
constexpr RgbaColour kStone{176, 170, 158};
constexpr RgbaColour kSlate{96, 104, 118};
constexpr RgbaColour kIron{58, 70, 72};
constexpr RgbaColour kTimber{156, 116, 76};
constexpr RgbaColour kTerracotta{200, 104, 72};
constexpr RgbaColour kOxblood{176, 66, 54};
constexpr RgbaColour kOchre{238, 190, 96};
constexpr RgbaColour kSalmon{236, 158, 126};
constexpr RgbaColour kSage{160, 190, 154};
constexpr RgbaColour kDuckEgg{150, 192, 208};
constexpr RgbaColour kNavy{52, 86, 138};
constexpr RgbaColour kVerdigris{92, 164, 144};
constexpr RgbaColour kLeaf{104, 156, 70};
constexpr RgbaColour kPine{62, 116, 74};
constexpr RgbaColour kLamplight{255, 206, 130};

/// The colour with its brightness multiplied.
RgbaColour Scaled(RgbaColour colour, float factor);

/// The colour as it looks through a glass of the other.
RgbaColour Filtered(RgbaColour colour, RgbaColour glass);

/// Chance that comes out the same on every machine. Never throw it twice in the arguments of one call.
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed) {}

    /// From 0 up to 1.
    float Next();
    float Between(float low, float high) { return low + (high - low) * Next(); }
    int Below(int count) { return static_cast<int>(Next() * static_cast<float>(count)); }
    bool Chance(float share) { return Next() < share; }

    template <typename Choices>
    auto Pick(const Choices& choices) {
        return choices[Below(static_cast<int>(std::size(choices)))];
    }

private:
    uint32_t state = 0;
};

} // namespace sample::city
