#pragma once

#include "base/Vector.h"

/// A rectangle on the screen or the ground plane. `top` is the smaller y and `bottom` the larger, in both uses.
struct CRect2D {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    constexpr CRect2D() = default;
    /// Minimum corner, then maximum corner; this is not the order of the fields.
    constexpr CRect2D(float left, float top, float right, float bottom)
        : left(left), bottom(bottom), right(right), top(top) {}

    /// Turns the rectangle inside out, so that the first `Include` makes it that point.
    constexpr void SetEmpty() {
        constexpr float kFar = 1000000.0f;
        *this = CRect2D(kFar, kFar, -kFar, -kFar);
    }

    /// Grows just enough to hold the point.
    constexpr void Include(float x, float y) {
        left = x < left ? x : left;
        right = x > right ? x : right;
        top = y < top ? y : top;
        bottom = y > bottom ? y : bottom;
    }

    constexpr void Include(const CRect2D& other) {
        Include(other.left, other.top);
        Include(other.right, other.bottom);
    }

    /// The edges count as inside.
    constexpr bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }

    /// This rectangle with every edge moved outwards by `margin`.
    constexpr CRect2D Grown(float margin) const {
        return {left - margin, top - margin, right + margin, bottom + margin};
    }

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr CVector2D Centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }

    constexpr bool operator==(const CRect2D& other) const = default;
};
