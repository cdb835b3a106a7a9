#pragma once

// Angles and small numeric helpers. Angles are radians unless the name says degrees.

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kQuarterPi = 0.7853982f;
inline constexpr float kDegreesPerRadian = 57.295776f;
inline constexpr float kRadiansPerDegree = 0.017453292f;

constexpr float DegToRad(float degrees) {
    return degrees * kRadiansPerDegree;
}

constexpr float RadToDeg(float radians) {
    return radians * kDegreesPerRadian;
}

template <typename T>
constexpr T Square(T value) {
    return value * value;
}

/// Whether the value equals one of the choices.
template <typename T, typename... Choices>
constexpr bool IsAnyOf(const T& value, const Choices&... choices) {
    return ((value == choices) || ...);
}

/// `from` at t = 0, `to` at t = 1. Serves numbers and vectors alike.
template <typename T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

/// Direction from (x1, y1) to (x2, y2) in degrees, -180 to 180: 0 towards -y, 90 towards +x.
float HeadingDegBetween(float x1, float y1, float x2, float y2);

/// The same direction in [-180, 180). An infinite angle gives 0.
float WrapDegrees(float degrees);

/// The same direction in [-pi, pi). Angles beyond 25 either way count as 25.
float WrapRadiansClamped(float radians);

/// Direction of (dx, dy) in eighths of a turn, clockwise from +y: 0 is +y, 2 is +x, 4 is -y, 6 is -x.
int HeadingOctant(float dx, float dy);

/// Solves a x^2 + b x + c = 0; for a positive `a`, root1 <= root2. False when there is no real root.
bool QuadraticRoots(float& root1, float& root2, float a, float b, float c);
