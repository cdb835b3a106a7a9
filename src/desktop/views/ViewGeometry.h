#pragma once

#include <cmath>

namespace Desktop {

/// Native views measure in points, y down, in double precision: layout may hand them any float, even 3.4e38.
struct ViewPoint {
    double x = 0.0;
    double y = 0.0;
};

struct ViewSize {
    double width = 0.0;
    double height = 0.0;
};

struct ViewRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool Contains(ViewPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

/// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    static AffineTransform Translation(double x, double y) { return {1.0, 0.0, 0.0, 1.0, x, y}; }
    static AffineTransform Scale(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }

    bool IsIdentity() const { return a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0 && tx == 0.0 && ty == 0.0; }
    ViewPoint Apply(ViewPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This one applied after `first`.
    AffineTransform After(const AffineTransform& first) const {
        return {a * first.a + c * first.b, b * first.a + d * first.b,        a * first.c + c * first.d,
                b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    /// Finite and not flattening the plane: what a painter can draw through.
    bool IsInvertible() const {
        const double det = a * d - b * c;
        return det != 0.0 && std::isfinite(det) && std::isfinite(tx) && std::isfinite(ty);
    }
    /// The identity when the transform flattens the plane.
    AffineTransform Inverted() const {
        const double det = a * d - b * c;
        if (det == 0.0) {
            return {};
        }
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
};

/// Straight (not premultiplied) colour, each channel 0 to 1.
struct ViewColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;
};

} // namespace Desktop
