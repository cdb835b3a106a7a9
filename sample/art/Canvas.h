#pragma once

#include "base/Vector.h"
#include "sample/text/Typeface.h"
#include "sample/writers/Image.h"

#include <functional>
#include <string_view>
#include <vector>

namespace sample {

/// A region of the plane, known by how far each point is from its edge: negative inside. y grows downwards.
class Shape {
public:
    using Points = std::vector<CVector2D>;

    /// No shape at all.
    Shape();

    static Shape Circle(CVector2D centre, float radius);
    static Shape Ring(CVector2D centre, float radius, float width) { return Circle(centre, radius).Outline(width); }
    static Shape Box(float left, float top, float right, float bottom, float cornerRadius = 0.0f);
    /// Its sides may not cross.
    static Shape Polygon(Points corners);
    /// A line through the points, with round ends and joints.
    static Shape Stroke(Points points, float width);
    /// Clockwise; 0 degrees is to the right.
    static Shape Arc(CVector2D centre, float radius, float fromDegrees, float toDegrees, float width);
    static Shape Star(CVector2D centre, int rays, float outerRadius, float innerRadius);

    Shape operator|(const Shape& other) const; ///< Either.
    Shape operator&(const Shape& other) const; ///< Both.
    Shape operator-(const Shape& other) const; ///< This one, with the other cut out.

    Shape Grown(float margin) const;
    /// A line along the edge.
    Shape Outline(float width) const;
    Shape Moved(CVector2D offset) const;
    Shape Scaled(CVector2D pivot, float factor) const;
    /// Clockwise.
    Shape Rotated(CVector2D pivot, float degrees) const;
    /// Left for right, about the upright line at `x`.
    Shape Mirrored(float x) const;

    float DistanceTo(CVector2D point) const { return distance(point); }

private:
    explicit Shape(std::function<float(CVector2D)> function) : distance(std::move(function)) {}

    std::function<float(CVector2D)> distance;
};

/// Paints shapes and words with smooth edges, in units of its own: a drawing serves for any size of picture.
class Canvas {
public:
    /// A clear picture of that many pixels, `unitsAcross` units wide.
    Canvas(int width, int height, float unitsAcross = 100.0f);

    void Fill(const Shape& shape, RgbaColour colour);
    /// The colour runs from the top of the picture to its bottom.
    void FillGradient(const Shape& shape, RgbaColour top, RgbaColour bottom);
    /// One line in a bold face, its capitals centred on the point. `size` is the em. Japanese and Korean text takes the
    /// face of its family for all but ASCII.
    void Write(std::string_view utf8, CVector2D centre, float size, RgbaColour colour,
               Typeface::Family family = Typeface::Family::SansBold);

    const Image& GetImage() const { return image; }

private:
    Image image;
    float pixelsPerUnit = 1.0f;
};

} // namespace sample
