#pragma once

#include "base/Vector.h"

class CMatrix;

/// A rotation, for animation key frames and the camera. Starts as no rotation.
struct CQuat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f; ///< The scalar part.

    constexpr CQuat() = default;
    constexpr CQuat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    /// The rotation of a matrix whose axes are orthonormal.
    static CQuat FromMatrix(const CMatrix& matrix);

    /// Writes x, y and z of the matrix's three axes; the rest of it is left alone.
    void GetMatrix(CMatrix& matrix) const;
    void SetFromAxisAngle(const CVector& unitAxis, float angle);

    /// The angle between two unit quaternions and one over its sine, which `Slerp` takes. Worked out once for each pair
    /// of key frames. The factor is infinite when the two are equal or opposite.
    static void AngleBetween(const CQuat& from, const CQuat& to, float& angle, float& factor);
    /// Becomes the rotation a fraction `t` of the way along the shorter arc. Not normalised.
    void Slerp(const CQuat& from, const CQuat& to, float angle, float factor, float t);

    constexpr void Copy(const CQuat& source) { *this = source; }
    constexpr void Scale(float scale) { *this = {x * scale, y * scale, z * scale, w * scale}; }
    constexpr void Conjugate() { *this = {-x, -y, -z, w}; }
    constexpr void Add(const CQuat& other) { *this = {x + other.x, y + other.y, z + other.z, w + other.w}; }
    constexpr void Subtract(const CQuat& other) { *this = {x - other.x, y - other.y, z - other.z, w - other.w}; }
    constexpr float Dot(const CQuat& other) const { return x * other.x + y * other.y + z * other.z + w * other.w; }
    /// A zero quaternion becomes no rotation.
    void Normalise();

    constexpr bool operator==(const CQuat& other) const = default;
};

/// The rotation that applies `inner` first and `outer` to the result.
constexpr CQuat operator*(const CQuat& outer, const CQuat& inner) {
    return {outer.w * inner.x + outer.x * inner.w + outer.y * inner.z - outer.z * inner.y,
            outer.w * inner.y + outer.y * inner.w + outer.z * inner.x - outer.x * inner.z,
            outer.w * inner.z + outer.z * inner.w + outer.x * inner.y - outer.y * inner.x,
            outer.w * inner.w - outer.x * inner.x - outer.y * inner.y - outer.z * inner.z};
}
