/*
 * Builds, joins and applies transforms whose rows are the axes and the position. Rotate, Scale and
 * Translate make a temporary matrix and hand it to Combine, which replaces the rows or multiplies
 * through Transform. Multiply carries the rows of the first matrix through the second.
 */
#include "render/scene/SceneMatrix.h"

#include "base/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace {

void SetXYZ(CVector& row, const CVector& value) {
    row = {value.x, value.y, value.z, row.w};
}

void SetRows(SceneMatrix& matrix, const SceneMatrix& rows) {
    SetXYZ(matrix.right, rows.right);
    SetXYZ(matrix.up, rows.up);
    SetXYZ(matrix.at, rows.at);
    SetXYZ(matrix.position, rows.position);
}

/// As Transform, except that replacing keeps the w of each row.
bool Combine(SceneMatrix& matrix, const SceneMatrix& other, SceneCombine combine) {
    if (combine == SceneCombine::Replace) {
        SetRows(matrix, other);
        return true;
    }
    return matrix.Transform(other, combine);
}

} // namespace

void SceneMatrix::Multiply(SceneMatrix& out, const SceneMatrix& first, const SceneMatrix& second) {
    // All four rows are worked out into a temporary before SetRows writes, which is why `out` may
    // be either input. The axes are only rotated, as they are directions; the position is also
    // moved.
    SetRows(out, {second.RotateVector(first.right), second.RotateVector(first.up), second.RotateVector(first.at),
                  second.TransformPoint(first.position)});
}

SceneMatrix SceneMatrix::Invert(const SceneMatrix& matrix) {
    const auto& [right, up, at, position] = matrix;
    // The transpose undoes orthonormal axes, and the position is projected on each axis and
    // negated: with identity axes, (5, 0, 0) becomes (-5, 0, 0).
    return {{right.x, up.x, at.x},
            {right.y, up.y, at.y},
            {right.z, up.z, at.z},
            {-DotProduct(position, right), -DotProduct(position, up), -DotProduct(position, at), 1.0f}};
}

bool SceneMatrix::Transform(const SceneMatrix& other, SceneCombine combine) {
    switch (combine) {
    case SceneCombine::Replace:
        *this = other;
        return true;
    case SceneCombine::PreMultiply:
        Multiply(*this, other, *this);
        return true;
    case SceneCombine::PostMultiply:
        Multiply(*this, *this, other);
        return true;
    }
    return false;
}

bool SceneMatrix::Rotate(const CVector& axis, float degrees, SceneCombine combine) {
    const CVector unit = axis.NormalisedOr({0.0f, 1.0f, 0.0f});
    const float x = unit.x;
    const float y = unit.y;
    const float z = unit.z;
    const float s = std::sin(DegToRad(degrees));
    const float a = 1.0f - std::cos(DegToRad(degrees));
    // Turns by the right-hand rule about `unit`. For 90 degrees about (0, 0, 1), s and a are both
    // 1, so right becomes (0, 1, 0) and up (-1, 0, 0).
    const SceneMatrix rotation = {{x * x * a - a + 1.0f, x * y * a + z * s, x * z * a - y * s},
                                  {x * y * a - z * s, y * y * a - a + 1.0f, y * z * a + x * s},
                                  {x * z * a + y * s, y * z * a - x * s, z * z * a - a + 1.0f},
                                  {}};
    return Combine(*this, rotation, combine);
}

bool SceneMatrix::Scale(const CVector& scale, SceneCombine combine) {
    // Post-multiplying scales the position too; pre-multiplying leaves it, and replacing sets it
    // to zero.
    return Combine(*this, {{scale.x, 0.0f, 0.0f}, {0.0f, scale.y, 0.0f}, {0.0f, 0.0f, scale.z}, {}}, combine);
}

bool SceneMatrix::Translate(const CVector& offset, SceneCombine combine) {
    if (combine == SceneCombine::PostMultiply) {
        // Applied last, an offset only adds to the position, so no multiplication is needed.
        // Pre-multiplied, it is first turned and scaled by the axes.
        position += offset;
        return true;
    }
    SceneMatrix translation = Identity();
    translation.position = offset;
    return Combine(*this, translation, combine);
}

CVector* SceneMatrix::TransformPoints(std::span<CVector> out, std::span<const CVector> in) const {
    const size_t count = std::min(out.size(), in.size());
    for (size_t i = 0; i < count; ++i) {
        // The point is worked out in full before it is written, so both spans may be the same. The
        // w already in `out` stays.
        SetXYZ(out[i], TransformPoint(in[i]));
    }
    return out.data() + count;
}

void SceneMatrix::TransformPointsToVec3(std::span<std::array<float, 3>> out,
                                        std::span<const std::array<float, 3>> in) const {
    const size_t count = std::min(out.size(), in.size());
    for (size_t i = 0; i < count; ++i) {
        const CVector point = TransformPoint({in[i][0], in[i][1], in[i][2]});
        out[i] = {point.x, point.y, point.z};
    }
}

std::array<float, 16> SceneMatrix::ToShaderMatrix() const {
    // The w values are written as constants because the stored ones may differ: Identity has 0 in
    // its position.
    return {right.x, right.y, right.z, 0.0f, up.x,       up.y,       up.z,       0.0f,
            at.x,    at.y,    at.z,    0.0f, position.x, position.y, position.z, 1.0f};
}
