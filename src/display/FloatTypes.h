#pragma once

#include <array>

namespace Display {

/// A shader vector.
using Float4 = std::array<float, 4>;

/// A shader matrix: the rows right, up, at and position, one after the other. Points are row vectors.
using Float4x4 = std::array<float, 16>;

inline constexpr Float4x4 kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace Display
