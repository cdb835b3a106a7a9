/*
 * Finds headings, brings angles into one turn and solves quadratics, all without shared state. The
 * wrapping functions reduce with `fmod` and then correct by at most one turn, so their cost does
 * not grow with the angle.
 */
#include "base/MathUtil.h"

#include "base/Convert.h"

#include <algorithm>
#include <cmath>

float HeadingDegBetween(float x1, float y1, float x2, float y2) {
    return RadToDeg(std::atan2(x2 - x1, y1 - y2));
}

float WrapDegrees(float degrees) {
    // Stepping by whole turns would never leave an infinite angle. Not a number stays one.
    if (std::isinf(degrees)) {
        return 0.0f;
    }
    // `fmod` keeps the sign and stays within one turn, so one correction is enough: 540 leaves
    // 180, which becomes -180.
    const float rest = std::fmod(degrees, 360.0f);
    if (rest >= 180.0f) {
        return rest - 360.0f;
    }
    return rest < -180.0f ? rest + 360.0f : rest;
}

float WrapRadiansClamped(float radians) {
    constexpr float kLargestAngle = 25.0f;
    if (radians >= -kPi && radians < kPi) {
        return radians;
    }
    // The clamp also makes infinities finite before `fmod`, which would otherwise give not a
    // number.
    const float rest = std::fmod(std::clamp(radians, -kLargestAngle, kLargestAngle), kTwoPi);
    if (rest < -kPi) {
        return rest + kTwoPi;
    }
    return rest >= kPi ? rest - kTwoPi : rest;
}

int HeadingOctant(float dx, float dy) {
    constexpr float kTurnAndHalfOctant = 6.6758847f;
    constexpr float kOctantsPerRadian = 1.2732395f;
    constexpr int kLastOctant = 7;

    float heading = std::atan2(-dx, dy);
    if (heading < 0.0f) {
        heading += kTwoPi;
    }
    // The constant is a full turn plus half an octant, which centres each octant on its direction.
    // For +x the heading is 4.71, leaving 1.96, or 2.5 octants, which is cut to 2.
    float clockwise = kTurnAndHalfOctant - heading;
    if (clockwise >= kTwoPi) {
        clockwise -= kTwoPi;
    }
    // Callers index tables with this, so rounding just below a full turn must not give 8.
    return std::min(SaturatingCast<int>(clockwise * kOctantsPerRadian), kLastOctant);
}

bool QuadraticRoots(float& root1, float& root2, float a, float b, float c) {
    const float discriminant = b * b - 4.0f * a * c;
    // Written as a negation so that a discriminant that is not a number is refused too.
    if (!(discriminant >= 0.0f)) {
        return false;
    }
    const float root = std::sqrt(discriminant);
    root2 = (root - b) / (2.0f * a);
    root1 = (-b - root) / (2.0f * a);
    return true;
}
