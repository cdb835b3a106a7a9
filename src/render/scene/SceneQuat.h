#pragma once

#include "base/Quat.h"
#include "render/scene/SceneMatrix.h"

namespace SceneQuat {

/// Combines `q` with a turn about `axis`. The axis is used as given: only one of unit length keeps `q` a unit
/// quaternion.
void Rotate(CQuat& q, const CVector& axis, float degrees, SceneCombine combine);
/// Writes the rotation into the three axis rows of `matrix`.
void ToMatrix(const CQuat& q, SceneMatrix& matrix);

} // namespace SceneQuat
