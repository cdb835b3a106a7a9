#include "render/scene/SceneQuat.h"

#include <cmath>
#include <numbers>

namespace SceneQuat {

void Rotate(CQuat& q, const CVector& axis, float degrees, SceneCombine combine) {
    const double halfAngle = degrees * std::numbers::pi / 360.0;
    const CVector part = axis * static_cast<float>(std::sin(halfAngle));
    const CQuat turn(part.x, part.y, part.z, static_cast<float>(std::cos(halfAngle)));
    if (combine == SceneCombine::Replace) {
        q = turn;
    } else if (combine == SceneCombine::PreMultiply) {
        q = q * turn;
    } else {
        q = turn * q;
    }
}

void ToMatrix(const CQuat& q, SceneMatrix& matrix) {
    CMatrix rows = matrix.ToMatrix();
    q.GetMatrix(rows);
    matrix = SceneMatrix::From(rows);
}

} // namespace SceneQuat
