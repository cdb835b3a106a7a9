#pragma once

#include "base/Vector.h"

/// The path that a car without physics drives from one lane to the next.
struct CRoadCurve {
    /// Of the curve from `p0` heading along `d0` to `p1` heading along `d1`; the directions have length 1.
    static float Length(const CVector& p0, const CVector& p1, const CVector& d0, const CVector& d1);
};
