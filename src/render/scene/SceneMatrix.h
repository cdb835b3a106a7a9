#pragma once

#include "base/Matrix.h"
#include "base/Vector.h"

#include <array>
#include <cstdint>
#include <span>

/// How a new transform joins the one that a matrix holds.
enum class SceneCombine : int32_t {
    Replace = 0,
    PreMultiply = 1,  ///< The new transform is applied first.
    PostMultiply = 2, ///< The new transform is applied last.
};

/// The sixteen floats of a frame, a bone or a view. A point maps to x * right + y * up + z * at + position, so the
/// rows are those that a CMatrix calls right, forward, up and position. Arithmetic leaves each row's w alone.
struct SceneMatrix {
    /// Every w is 0.
    static constexpr SceneMatrix Identity() { return {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {}}; }
    static SceneMatrix From(const CMatrix& matrix) {
        return {matrix.right, matrix.forward, matrix.up, matrix.position};
    }
    CMatrix ToMatrix() const { return {right, up, at, position}; }

    /// `out` becomes `first` followed by `second`. It may be either of them.
    static void Multiply(SceneMatrix& out, const SceneMatrix& first, const SceneMatrix& second);
    /// The inverse of a matrix whose axes are orthonormal.
    static SceneMatrix Invert(const SceneMatrix& matrix);

    // These four return false, and change nothing, for a mode that does not exist.
    bool Transform(const SceneMatrix& other, SceneCombine combine);
    /// A zero axis counts as (0, 1, 0). Pre-multiplying keeps the position.
    bool Rotate(const CVector& axis, float degrees, SceneCombine combine);
    bool Scale(const CVector& scale, SceneCombine combine);
    bool Translate(const CVector& offset, SceneCombine combine);

    CVector RotateVector(const CVector& v) const {
        return {v.x * right.x + v.y * up.x + v.z * at.x, v.x * right.y + v.y * up.y + v.z * at.y,
                v.x * right.z + v.y * up.z + v.z * at.z, v.w};
    }
    CVector TransformPoint(const CVector& point) const { return RotateVector(point) + position; }
    /// Writes x, y and z of as many points as both spans hold, and returns the end of what it wrote. They may be the
    /// same span.
    CVector* TransformPoints(std::span<CVector> out, std::span<const CVector> in) const;
    /// The same for points stored as three packed floats.
    void TransformPointsToVec3(std::span<std::array<float, 3>> out, std::span<const std::array<float, 3>> in) const;

    /// The rows as a shader takes them: w is 0 for the axes and 1 for the position.
    std::array<float, 16> ToShaderMatrix() const;
    /// For CMatrix::Attach and for uploading.
    float* Data() { return &right.x; }
    const float* Data() const { return &right.x; }

    CVector right;
    CVector up;
    CVector at;
    CVector position;
};

static_assert(sizeof(SceneMatrix) == 16 * sizeof(float));
