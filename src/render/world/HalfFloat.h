#pragma once

#include "base/Vector.h"

#include <cstdint>

/// A 16-bit float as the level files store it. It has no subnormal values.
using Half = uint16_t;

/// Cuts the mantissa; too small a value gives zero and too large a one infinity.
Half FloatToHalf(float value);
float HalfToFloat(Half half);

/// The smallest radius with which a sphere about the stored form of `centre` still covers the true one.
Half RoundUpRadiusToHalf(const CVector& centre, float radius);

struct HalfSphere {
    void SetCentre(const CVector& centre) {
        x = FloatToHalf(centre.x);
        y = FloatToHalf(centre.y);
        z = FloatToHalf(centre.z);
    }
    CVector GetCentre() const { return {HalfToFloat(x), HalfToFloat(y), HalfToFloat(z), 1.0f}; }
    float GetRadius() const { return HalfToFloat(radius); }

    Half x = 0;
    Half y = 0;
    Half z = 0;
    Half radius = 0;
};
