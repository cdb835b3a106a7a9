#pragma once

#include "base/Vector.h"

/// The path that a car without physics drives from one lane to the next.
struct CRoadCurve {
    /// Of the curve from `p0` heading along `d0` to `p1` heading along `d1`; the directions have length 1.
    static float Length(const CVector& p0, const CVector& p1, const CVector& d0, const CVector& d1);
    /// The point `fraction` (0 to 1) of the way along, and the velocity there in units per second for a curve
    /// driven in `durationMs`. Both have z 0.
    static void PointOnCurve(const CVector& p0, const CVector& p1, const CVector& d0, const CVector& d1,
                             float durationMs, float fraction, CVector& position, CVector& velocity);
};
