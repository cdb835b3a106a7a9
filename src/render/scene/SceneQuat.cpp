/*
 * Builds turns as quaternions and expands a quaternion into matrix rows, keeping no state of its
 * own.
 */
#include "render/scene/SceneQuat.h"

#include <cmath>
#include <numbers>

namespace SceneQuat {

void Rotate(CQuat& q, const CVector& axis, float degrees, SceneCombine combine) {
    // The whole turn is worked out in double precision and rounded once.
    const double halfAngle = degrees * std::numbers::pi / 360.0;
    // Half the angle goes in: 90 degrees gives pi / 4, so sine and cosine are both about 0.707.
    const double sine = std::sin(halfAngle);
    const CQuat turn(static_cast<float>(axis.x * sine), static_cast<float>(axis.y * sine),
                     static_cast<float>(axis.z * sine), static_cast<float>(std::cos(halfAngle)));
    if (combine == SceneCombine::Replace) {
        q = turn;
    } else if (combine == SceneCombine::PreMultiply) {
        q = q * turn;
    } else {
        q = turn * q;
    }
}

void ToMatrix(const CQuat& q, SceneMatrix& matrix) {
    // Starts from the present contents, so that whatever GetMatrix leaves unwritten survives.
    CMatrix rows = matrix.ToMatrix();
    q.GetMatrix(rows);
    matrix = SceneMatrix::From(rows);
}

} // namespace SceneQuat
