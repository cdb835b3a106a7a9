#pragma once

#include "base/Vector.h"

#include <cstdint>

/// The last two light no entity.
enum class LightType : uint8_t { Point = 0, Spot = 1, Dark = 2, GlowOnly = 3, SecondGlowOnly = 4 };

/// When a light makes the air above the ground glow.
enum class LightGlow : uint8_t { None = 0, InFog = 1, Always = 2 };

/// The point lights of the frame.
class CDynamicLights {
public:
    /// `colour` is red, green and blue, each 0 to 1.
    static void AddLight(LightType type, const CVector& position, const CVector& direction, float range,
                         const CVector& colour, LightGlow glow, bool castsShadows);
};
