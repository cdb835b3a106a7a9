/*
 * Converts rotations between quaternions, matrices and axis-angle form, and blends between two of
 * them. Blending takes two steps: `AngleBetween` prepares an angle and a factor for a pair, and
 * `Slerp` uses them for any number of fractions. Both must be given the same pair.
 */
#include "base/Quat.h"

#include "base/MathUtil.h"
#include "base/Matrix.h"

#include <algorithm>

CQuat CQuat::FromMatrix(const CMatrix& matrix) {
    const CVector& r = matrix.right;
    const CVector& f = matrix.forward;
    const CVector& u = matrix.up;

    // Start from the largest component, so that nothing is divided by a small number.
    CQuat result;
    // Each branch yields the quaternion times four times its chosen component, and normalising
    // removes that factor. No rotation has a sum of 3 and gives (0, 0, 0, 4), so w = 1; a half
    // turn about x has a sum of -1 and gives (4, 0, 0, 0).
    if (r.x + f.y + u.z > 0.0f) {
        result = {f.z - u.y, u.x - r.z, r.y - f.x, 1.0f + r.x + f.y + u.z};
    } else if (r.x >= f.y && r.x >= u.z) {
        result = {1.0f + r.x - f.y - u.z, r.y + f.x, r.z + u.x, f.z - u.y};
    } else if (f.y >= u.z) {
        result = {r.y + f.x, 1.0f + f.y - r.x - u.z, f.z + u.y, u.x - r.z};
    } else {
        result = {r.z + u.x, f.z + u.y, 1.0f + u.z - r.x - f.y, r.y - f.x};
    }
    result.Normalise();
    return result;
}

// The formulas hold for a unit quaternion; another length would distort the axes.
void CQuat::GetMatrix(CMatrix& matrix) const {
    const float xx = 2.0f * x * x;
    const float yy = 2.0f * y * y;
    const float zz = 2.0f * z * z;
    const float xy = 2.0f * x * y;
    const float xz = 2.0f * x * z;
    const float yz = 2.0f * y * z;
    const float wx = 2.0f * w * x;
    const float wy = 2.0f * w * y;
    const float wz = 2.0f * w * z;
    matrix.right = {1.0f - yy - zz, xy + wz, xz - wy, matrix.right.w};
    matrix.forward = {xy - wz, 1.0f - xx - zz, yz + wx, matrix.forward.w};
    matrix.up = {xz + wy, yz - wx, 1.0f - xx - yy, matrix.up.w};
}

void CQuat::SetFromAxisAngle(const CVector& unitAxis, float angle) {
    // A quaternion holds half the angle: a half turn about z gives (0, 0, 1, 0).
    const float sine = std::sin(angle * 0.5f);
    *this = {unitAxis.x * sine, unitAxis.y * sine, unitAxis.z * sine, std::cos(angle * 0.5f)};
}

void CQuat::AngleBetween(const CQuat& from, const CQuat& to, float& angle, float& factor) {
    // Rounding can push the product of unit quaternions just past 1, where `acos` gives not a
    // number.
    const float cosine = std::clamp(from.Dot(to), -1.0f, 1.0f);
    angle = std::acos(cosine);
    factor = 1.0f / std::sqrt(1.0f - cosine * cosine);
}

void CQuat::Slerp(const CQuat& from, const CQuat& to, float angle, float factor, float t) {
    // Equal quaternions also have an infinite factor, so this test must come before the next.
    if (angle == 0.0f) {
        *this = to;
        return;
    }
    if (!std::isfinite(factor)) {
        // Opposite quaternions are one rotation, with no arc between them.
        *this = from;
        return;
    }
    // A quaternion and its negation are the same rotation, so past a quarter turn the blend heads
    // for the negated `to`. An angle of 120 degrees becomes an arc of 60. Both have the same sine,
    // so `factor` still fits, and t = 1 ends at `-to`.
    const bool towardsOpposite = angle > kHalfPi;
    const float arc = towardsOpposite ? kPi - angle : angle;
    const float toWeight = std::sin(t * arc) * factor;

    CQuat start = from;
    start.Scale(std::sin((1.0f - t) * arc) * factor);
    CQuat end = to;
    end.Scale(towardsOpposite ? -toWeight : toWeight);
    start.Add(end);
    *this = start;
}

void CQuat::Normalise() {
    const float lengthSquared = Dot(*this);
    // Dividing by a zero length would fill all four components with not a number.
    if (lengthSquared == 0.0f) {
        *this = CQuat();
        return;
    }
    const float length = std::sqrt(lengthSquared);
    *this = {x / length, y / length, z / length, w / length};
}
