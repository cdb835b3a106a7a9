#pragma once

#include "base/Vector.h"

struct CSphere3D {
    void Set(const CVector& newCentre, float newRadius) {
        centre = newCentre;
        radius = newRadius;
    }

    CVector centre;      ///< In the space of whoever holds the sphere.
    float radius = 0.0f; ///< World units.
};

/// An axis-aligned box.
struct CBox3D {
    void Set(const CVector& newMin, const CVector& newMax) {
        min = newMin;
        max = newMax;
    }
    CVector Size() const { return max - min; }

    CVector min; ///< The corner with the smallest coordinates.
    CVector max; ///< The corner with the largest coordinates.
};

/// A line segment.
struct CCollisionLine {
    void Set(const CVector& newStart, const CVector& newEnd) {
        start = newStart;
        end = newEnd;
    }

    CVector start; ///< Fraction 0.
    CVector end;   ///< Fraction 1.
};
