#pragma once

#include "base/Vector.h"

#include <algorithm>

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
    /// Grows just enough to hold the point.
    void Include(const CVector& point) {
        min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
    }
    /// The faces count as inside.
    bool Contains(const CVector& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
               point.z <= max.z;
    }
    /// Whether the box around a sphere reaches this one; touching counts.
    bool Overlaps(const CVector& centre, float radius) const {
        return centre.x + radius >= min.x && centre.x - radius <= max.x && centre.y + radius >= min.y &&
               centre.y - radius <= max.y && centre.z + radius >= min.z && centre.z - radius <= max.z;
    }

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
