/*
 * Lets gMock compare vectors by distance and print them readably in failures.
 */
#pragma once

#include "base/Vector.h"

#include <gmock/gmock.h>

#include <ostream>

inline void PrintTo(const CVector& vector, std::ostream* out) {
    *out << '(' << vector.x << ", " << vector.y << ", " << vector.z << ')';
}

namespace test {

// The limit is inclusive, and the empty description lets gMock word one from the name and
// parameters.
MATCHER_P2(IsWithinDistanceOf, expected, tolerance, "") {
    return Distance(arg, expected) <= tolerance;
}

/// `EXPECT_THAT(position, IsNear({1, 2, 3}))`
inline auto IsNear(const CVector& expected, float tolerance = 1e-4f) {
    return IsWithinDistanceOf(expected, tolerance);
}

} // namespace test
