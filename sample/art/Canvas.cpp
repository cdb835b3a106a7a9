/*
 * Describes shapes as functions from a point to its signed distance from the edge, and paints them
 * by asking for that distance at pixel centres. Each combined or moved shape captures copies of
 * the functions it is made from, so its operands may be temporaries. No function here changes
 * faster than the point moves, and `Canvas::FillGradient` needs that to skip along a row. Words
 * take another path: they go glyph by glyph from a `Typeface` straight into the image.
 */
#include "sample/art/Canvas.h"

#include "base/Convert.h"
#include "sample/text/Typeface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample {
namespace {

// Stands for "no edge anywhere". It is finite, so growing or scaling an empty shape still gives a
// huge distance, and a union with one leaves the other shape as it was.
constexpr float kFar = 1.0e9f;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kCapitalHeight = 0.73f; ///< Ems.

CVector2D Direction(float degrees) {
    return {std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree)};
}

// Clamping `reach` measures to an end point when the foot of the perpendicular lies past it, which
// gives strokes their round ends. Two equal points would divide by zero, so they count as a single
// point.
float DistanceToSegment(CVector2D point, CVector2D from, CVector2D to) {
    const CVector2D along = to - from;
    const float reach = along == CVector2D() ? 0.0f : DotProduct(point - from, along) / along.LengthSquared();
    return Distance(point, from + along * std::clamp(reach, 0.0f, 1.0f));
}

uint8_t Mix(uint8_t from, uint8_t to, float amount) {
    return SaturatingCast<uint8_t>(std::round(std::lerp(static_cast<float>(from), static_cast<float>(to), amount)));
}

} // namespace

Shape::Shape() : distance([](CVector2D) { return kFar; }) {}

Shape Shape::Circle(CVector2D centre, float radius) {
    return Shape([=](CVector2D point) { return Distance(point, centre) - radius; });
}

// Measures to a box smaller by the corner radius, then takes the radius off again. For a box from
// 0 to 10 with radius 2, the point (12, 5) gives x = 4 and y = -3, so 4 + 0 - 2 = 2 units outside;
// the centre gives 0 - 3 - 2 = -5.
Shape Shape::Box(float left, float top, float right, float bottom, float cornerRadius) {
    return Shape([=](CVector2D point) {
        const float x = std::max(left - point.x, point.x - right) + cornerRadius;
        const float y = std::max(top - point.y, point.y - bottom) + cornerRadius;
        return CVector2D(std::max(x, 0.0f), std::max(y, 0.0f)).Length() + std::min(std::max(x, y), 0.0f) - cornerRadius;
    });
}

Shape Shape::Polygon(Points corners) {
    return Shape([corners = std::move(corners)](CVector2D point) {
        float nearest = kFar;
        bool inside = false;
        for (size_t i = 0; i < corners.size(); ++i) {
            const CVector2D a = corners[i];
            const CVector2D b = corners[(i + 1) % corners.size()];
            nearest = std::min(nearest, DistanceToSegment(point, a, b));
            // Each side crossed by a ray to the right flips `inside`. The two comparisons of y
            // must differ, so a level side is skipped before the division by its height, and a
            // corner at the ray's own height isn't counted twice where the outline passes through
            // it.
            if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x)) {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    });
}

Shape Shape::Stroke(Points points, float width) {
    return Shape([points = std::move(points), width](CVector2D point) {
        float nearest = kFar;
        // Fewer than two points make no segment, so the stroke stays empty; a single point doesn't
        // give a dot.
        for (size_t i = 1; i < points.size(); ++i) {
            nearest = std::min(nearest, DistanceToSegment(point, points[i - 1], points[i]));
        }
        return nearest - width / 2.0f;
    });
}

// Made of 16 straight chords, which run slightly inside the true curve: for a full circle by at
// most 2 percent of the radius.
Shape Shape::Arc(CVector2D centre, float radius, float fromDegrees, float toDegrees, float width) {
    constexpr int kSegments = 16;
    Points points;
    for (int i = 0; i <= kSegments; ++i) {
        points.push_back(centre +
                         Direction(std::lerp(fromDegrees, toDegrees, static_cast<float>(i) / kSegments)) * radius);
    }
    return Stroke(std::move(points), width);
}

Shape Shape::Star(CVector2D centre, int rays, float outerRadius, float innerRadius) {
    Points corners;
    for (int i = 0; i < 2 * rays; ++i) {
        // Starts at -90 degrees, which is straight up, and alternates outer and inner corners.
        // Five rays give ten corners, 36 degrees apart.
        const float degrees = 180.0f * static_cast<float>(i) / static_cast<float>(rays) - 90.0f;
        corners.push_back(centre + Direction(degrees) * (i % 2 == 0 ? outerRadius : innerRadius));
    }
    return Polygon(std::move(corners));
}

Shape Shape::operator|(const Shape& other) const {
    return Shape([a = distance, b = other.distance](CVector2D point) { return std::min(a(point), b(point)); });
}

Shape Shape::operator&(const Shape& other) const {
    return Shape([a = distance, b = other.distance](CVector2D point) { return std::max(a(point), b(point)); });
}

Shape Shape::operator-(const Shape& other) const {
    return Shape([a = distance, b = other.distance](CVector2D point) { return std::max(a(point), -b(point)); });
}

Shape Shape::Grown(float margin) const {
    return Shape([inner = distance, margin](CVector2D point) { return inner(point) - margin; });
}

Shape Shape::Outline(float width) const {
    return Shape([inner = distance, width](CVector2D point) { return std::abs(inner(point)) - width / 2.0f; });
}

Shape Shape::Moved(CVector2D offset) const {
    return Shape([inner = distance, offset](CVector2D point) { return inner(point - offset); });
}

Shape Shape::Scaled(CVector2D pivot, float factor) const {
    return Shape([inner = distance, pivot, factor](CVector2D point) {
        // The point is shrunk instead of the shape being enlarged, and the result is multiplied
        // back so that it is again a distance in canvas units. `factor` must be above zero.
        return inner(pivot + (point - pivot) / factor) * factor;
    });
}

// Turns the point back by the angle. At 90 degrees a point right of the pivot is looked up above
// it, so what pointed up now points right.
Shape Shape::Rotated(CVector2D pivot, float degrees) const {
    return Shape([inner = distance, pivot, axis = Direction(degrees)](CVector2D point) {
        return inner(pivot + CVector2D(DotProduct(axis, point - pivot), CrossProduct2D(axis, point - pivot)));
    });
}

Shape Shape::Mirrored(float x) const {
    return Shape([inner = distance, x](CVector2D point) { return inner({2.0f * x - point.x, point.y}); });
}

// The scale follows from the width alone: 128 by 16 pixels at 100 units across are 1.28 pixels to
// the unit and 12.5 units high.
Canvas::Canvas(int width, int height, float unitsAcross)
    : image(width, height), pixelsPerUnit(static_cast<float>(width) / unitsAcross) {}

void Canvas::Fill(const Shape& shape, RgbaColour colour) {
    FillGradient(shape, colour, colour);
}

void Canvas::FillGradient(const Shape& shape, RgbaColour top, RgbaColour bottom) {
    for (int y = 0; y < image.Height(); ++y) {
        const float centreY = static_cast<float>(y) + 0.5f;
        const float down = centreY / static_cast<float>(image.Height());
        const RgbaColour colour(Mix(top.red, bottom.red, down), Mix(top.green, bottom.green, down),
                                Mix(top.blue, bottom.blue, down), Mix(top.alpha, bottom.alpha, down));
        // Has no step of its own, since `run` moves `x` on, by at least 1. At 10.5 pixels from the
        // edge the run is 10, and its last pixel is still 1.5 away, beyond the half pixel where
        // the edge blends.
        for (int x = 0; x < image.Width();) {
            const float pixels =
                shape.DistanceTo(CVector2D(static_cast<float>(x) + 0.5f, centreY) / pixelsPerUnit) * pixelsPerUnit;
            // The edge is no nearer than this, so a whole run of pixels shares the answer.
            const int run = std::clamp(SaturatingCast<int>(std::abs(pixels) - 0.5f), 1, image.Width() - x);
            // Coverage falls from full at half a pixel inside to none at half a pixel outside.
            // With a colour alpha of 200, a centre 0.25 pixels outside gets 50.
            const uint8_t alpha = Mix(0, colour.alpha, std::clamp(0.5f - pixels, 0.0f, 1.0f));
            for (int i = 0; i < run && alpha != 0; ++i) {
                image.Blend(x + i, y, colour.WithAlpha(alpha));
            }
            x += run;
        }
    }
}

void Canvas::Write(std::string_view utf8, CVector2D centre, float size, RgbaColour colour, Typeface::Family family) {
    // The faces are made on the first call and then shared by every canvas.
    static const Typeface kBold(Typeface::Family::SansBold);
    static const Typeface kJapanese(Typeface::Family::Japanese);
    static const Typeface kKorean(Typeface::Family::Korean);
    // The Japanese and Korean faces lack Latin letters, or draw them otherwise: those come from the bold face.
    const auto faceOf = [&](char32_t character) -> const Typeface& {
        if (character <= 0x7F) {
            return kBold;
        }
        switch (family) {
        case Typeface::Family::Japanese:
            return kJapanese;
        case Typeface::Family::Korean:
            return kKorean;
        default:
            return kBold;
        }
    };
    const std::u32string characters = DecodeUtf8(utf8);
    const float em = size * pixelsPerUnit;
    float width = 0.0f;
    for (const char32_t character : characters) {
        width += faceOf(character).Advance(character) * em;
    }
    // Starts half the line's width to the left and half a capital's height below the centre, as y
    // grows downwards. The loop below must use the same advances as the sum above, or the line is
    // off centre.
    CVector2D pen = centre * pixelsPerUnit + CVector2D(-width, kCapitalHeight * em) / 2.0f;
    for (const char32_t character : characters) {
        const Typeface& face = faceOf(character);
        face.DrawGlyph(image, character, pen, {em, em}, colour);
        pen.x += face.Advance(character) * em;
    }
}

} // namespace sample
