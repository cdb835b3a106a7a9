#pragma once

#include <cmath>

/// A point or direction on the screen, the radar or the ground plane.
struct CVector2D {
    float x = 0.0f;
    float y = 0.0f;

    constexpr CVector2D() = default;
    constexpr CVector2D(float x, float y) : x(x), y(y) {}

    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }

    /// The angle about +z that turns +y onto this direction, as entities measure their heading.
    float Heading() const { return std::atan2(-x, y); }

    /// This direction at length 1, or `fallback` when it has no length.
    CVector2D NormalisedOr(const CVector2D& fallback) const {
        const float lengthSquared = LengthSquared();
        if (!(lengthSquared > 0.0f)) {
            return fallback;
        }
        const float scale = 1.0f / std::sqrt(lengthSquared);
        return {x * scale, y * scale};
    }

    /// A zero vector becomes (1, 0).
    CVector2D Normalised() const { return NormalisedOr({1.0f, 0.0f}); }
    void Normalise() { *this = Normalised(); }

    constexpr CVector2D operator-() const { return {-x, -y}; }
    constexpr CVector2D operator+(const CVector2D& other) const { return {x + other.x, y + other.y}; }
    constexpr CVector2D operator-(const CVector2D& other) const { return {x - other.x, y - other.y}; }
    constexpr CVector2D operator*(float scale) const { return {x * scale, y * scale}; }
    constexpr CVector2D operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr CVector2D& operator+=(const CVector2D& other) { return *this = *this + other; }
    constexpr CVector2D& operator-=(const CVector2D& other) { return *this = *this - other; }
    constexpr CVector2D& operator*=(float scale) { return *this = *this * scale; }
    constexpr CVector2D& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const CVector2D& other) const = default;
};

/// A point or direction in the world: x east, y north, z up. Arithmetic, lengths and comparison use x, y and z only;
/// `w` rides along from the left operand.
struct CVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f; ///< Homogeneous coordinate, where a routine says that it sets or reads one.

    constexpr CVector() = default;
    constexpr CVector(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    constexpr CVector(const CVector2D& ground, float z) : x(ground.x), y(ground.y), z(z) {}

    constexpr CVector2D XY() const { return {x, y}; }

    /// Axis 0, 1 or 2.
    constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }

    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    constexpr float LengthSquared2D() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    float Length2D() const { return std::sqrt(LengthSquared2D()); }
    constexpr bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    /// The angle about +z that turns +y onto this direction, as entities measure their heading.
    float Heading() const { return std::atan2(-x, y); }

    /// This direction at length 1, or `fallback` when it has no length.
    CVector NormalisedOr(const CVector& fallback) const {
        const float lengthSquared = LengthSquared();
        return lengthSquared > 0.0f ? *this * (1.0f / std::sqrt(lengthSquared)) : fallback;
    }

    /// A zero vector becomes (1, 0, 0).
    CVector Normalised() const { return NormalisedOr({1.0f, 0.0f, 0.0f, w}); }
    void Normalise() { *this = Normalised(); }

    constexpr CVector operator-() const { return {-x, -y, -z, w}; }
    constexpr CVector operator+(const CVector& other) const { return {x + other.x, y + other.y, z + other.z, w}; }
    constexpr CVector operator-(const CVector& other) const { return {x - other.x, y - other.y, z - other.z, w}; }
    constexpr CVector operator*(float scale) const { return {x * scale, y * scale, z * scale, w}; }
    constexpr CVector operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor, w}; }
    constexpr CVector& operator+=(const CVector& other) { return *this = *this + other; }
    constexpr CVector& operator-=(const CVector& other) { return *this = *this - other; }
    constexpr CVector& operator*=(float scale) { return *this = *this * scale; }
    constexpr CVector& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const CVector& other) const { return x == other.x && y == other.y && z == other.z; }
};

constexpr CVector2D operator*(float scale, const CVector2D& v) {
    return v * scale;
}

constexpr CVector operator*(float scale, const CVector& v) {
    return v * scale;
}

constexpr float DotProduct(const CVector& a, const CVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr float DotProduct(const CVector2D& a, const CVector2D& b) {
    return a.x * b.x + a.y * b.y;
}

constexpr float DotProduct2D(const CVector& a, const CVector& b) {
    return a.x * b.x + a.y * b.y;
}

/// The result's w is 1.
constexpr CVector CrossProduct(const CVector& a, const CVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1.0f};
}

/// Positive when `b` lies anticlockwise of `a`.
constexpr float CrossProduct2D(const CVector2D& a, const CVector2D& b) {
    return a.x * b.y - a.y * b.x;
}

constexpr float DistanceSquared(const CVector& a, const CVector& b) {
    return (a - b).LengthSquared();
}

constexpr float DistanceSquared2D(const CVector& a, const CVector& b) {
    return (a - b).LengthSquared2D();
}

inline float Distance(const CVector& a, const CVector& b) {
    return (a - b).Length();
}

inline float Distance(const CVector2D& a, const CVector2D& b) {
    return (a - b).Length();
}

/// Distance on the ground plane.
inline float Distance2D(const CVector& a, const CVector& b) {
    return (a - b).Length2D();
}

/// The level unit vector that an entity with this heading faces.
inline CVector DirectionOfHeading(float heading) {
    return {-std::sin(heading), std::cos(heading), 0.0f};
}
