#pragma once

#include "base/Matrix.h"
#include "base/Vector.h"

/// Something with a position and an orientation in the world.
class CPlaceable {
public:
    const CVector& GetRight() const { return matrix.right; }
    const CVector& GetForward() const { return matrix.forward; }
    const CVector& GetUp() const { return matrix.up; }
    const CVector& GetPosition() const { return matrix.position; }
    void SetPosition(const CVector& position) { matrix.position = position; }

    /// Radians anticlockwise from +y, seen from above.
    float GetHeading() const;
    /// Stands upright and faces that way; the position stays.
    void SetHeading(float heading) { matrix.SetRotateZKeepPosition(heading); }

    /// The corners may come in any order, and the bounds count as inside.
    bool InsideRect(float x1, float y1, float x2, float y2) const;
    bool InsideBox(float x1, float y1, float z1, float x2, float y2, float z2) const;

    CMatrix matrix; ///< Model space to world space.
};
