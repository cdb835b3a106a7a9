#pragma once

#include "base/Vector.h"

/// Boxes that hide what lies behind them.
class COccluderSet {
public:
    static bool IsBoxOccluded(const CVector& centre, const CVector& size);

    static void Init();

    /// The position is that of the box's centre.
    static void Add(float x, float y, float z, float lengthB, float lengthA, float height, float degrees);
};
