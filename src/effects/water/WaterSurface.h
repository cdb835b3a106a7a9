#pragma once

#include "base/Vector.h"

/// Where the map has water, and how high it stands.
class CWaterSurface {
public:
    /// With waves. False where there is no water and, unless depth is ignored, more than 3 units below it.
    static bool GetWaterLevel(float& level, bool ignoreDepth, const CVector& point);
    static bool GetWaterLevelNoWaves(float& level, float x, float y);
};
