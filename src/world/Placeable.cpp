/*
 * Works out heading and containment from the placement matrix alone.
 */
#include "world/Placeable.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsBetween(float value, float a, float b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

} // namespace

float CPlaceable::GetHeading() const {
    const CVector& forward = matrix.forward;
    // The minus makes anticlockwise positive: forward (-1, 0) gives +π/2 and (1, 0) gives -π/2. A
    // forward that points straight up or down has no heading and gives 0.
    return forward.x == 0.0f && forward.y == 0.0f ? 0.0f : std::atan2(-forward.x, forward.y);
}

bool CPlaceable::InsideRect(float x1, float y1, float x2, float y2) const {
    return IsBetween(matrix.position.x, x1, x2) && IsBetween(matrix.position.y, y1, y2);
}

bool CPlaceable::InsideBox(float x1, float y1, float z1, float x2, float y2, float z2) const {
    return InsideRect(x1, y1, x2, y2) && IsBetween(matrix.position.z, z1, z2);
}
