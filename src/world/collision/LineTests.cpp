/*
 * Tests a segment against a box, a sphere and a triangle, and measures how far a point is from a
 * segment. The crossing helpers return a fraction, 0 at the start and 1 at the end, or nothing on
 * a miss. The contact tests turn it into a point and a normal, and write the contact and `best`
 * only when the fraction is below `best`, so a caller can run one pair of them through many shapes
 * and keep the nearest hit. Line and shape must be in the same space.
 */
#include "base/MathUtil.h"
#include "world/collision/CollisionTests.h"

#include <cmath>
#include <optional>

namespace {

CVector PointAt(const CCollisionLine& line, float fraction) {
    return Lerp(line.start, line.end, fraction);
}

void WriteContact(CCollisionContact& contact, const CVector& point, const CVector& normal, SurfaceKind surface,
                  uint8_t piece) {
    contact.point = point;
    contact.normal = normal;
    contact.surfaceA = SurfaceKind::Default;
    contact.pieceA = 0;
    contact.surfaceB = surface;
    contact.pieceB = piece;
}

/// Whether a point of a triangle's plane lies in the triangle, edges included.
bool IsPointInTriangle(const CVector& point, const CVector& a, const CVector& b, const CVector& c, DominantAxis axis) {
    // Dropping the coordinate along which the normal is longest keeps the projected triangle
    // large; dropping another could flatten it to a line.
    const bool alongX = axis == DominantAxis::PlusX || axis == DominantAxis::MinusX;
    const bool alongY = axis == DominantAxis::PlusY || axis == DominantAxis::MinusY;
    const auto project = [&](const CVector& v) {
        // The Y case takes z before x, the cyclic order, so the winding after projection depends
        // only on the sign of the axis.
        return alongX ? CVector2D(v.y, v.z) : (alongY ? CVector2D(v.z, v.x) : CVector2D(v.x, v.y));
    };
    const bool mirrored = axis == DominantAxis::MinusX || axis == DominantAxis::MinusY || axis == DominantAxis::MinusZ;
    const CVector2D p0 = project(a);
    const CVector2D p1 = project(mirrored ? c : b);
    const CVector2D p2 = project(mirrored ? b : c);
    const CVector2D x = project(point);
    // For PlusZ with a (0,0), b (0,1), c (1,0) and the point (0.25,0.25) the products are 0.25,
    // -0.25 and 0.5, so it is inside. A NaN fails the comparisons and counts as outside.
    return CrossProduct2D(p2 - p0, x - p0) >= 0.0f && CrossProduct2D(p1 - p0, x - p0) <= 0.0f &&
           CrossProduct2D(p1 - p2, x - p2) >= 0.0f;
}

bool IsPointInTriangle(const CVector& point, CCollisionTests::Vertices vertices, const CCollisionTriangle& triangle,
                       DominantAxis axis) {
    return IsPointInTriangle(point, vertices[triangle.a].Get(), vertices[triangle.b].Get(), vertices[triangle.c].Get(),
                             axis);
}

/// The fraction at which the segment passes through the triangle; an end point on its plane does not count.
std::optional<float> CrossTriangle(const CCollisionLine& line, CCollisionTests::Vertices vertices,
                                   const CCollisionTriangle& triangle, const CCollisionTrianglePlane& plane) {
    const CVector normal = plane.Normal();
    const float startHeight = DotProduct(normal, line.start) - plane.Distance();
    const float endHeight = DotProduct(normal, line.end) - plane.Distance();
    // Opposite signs mean a crossing, from the front or from the back. The negated form also
    // rejects NaN.
    if (!(startHeight * endHeight < 0.0f)) {
        return std::nullopt;
    }
    // Heights of 3 and -1 give -3 / -4 = 0.75.
    const float fraction =
        (plane.Distance() - DotProduct(normal, line.start)) / DotProduct(normal, line.end - line.start);
    if (!IsPointInTriangle(PointAt(line, fraction), vertices, triangle, plane.axis)) {
        return std::nullopt;
    }
    return fraction;
}

/// The fraction at which a vertical segment meets a plane, its ends included; none when it runs along the plane.
std::optional<float> CrossPlaneVertically(const CVector& start, float endZ, const CVector& normal, float distance) {
    const float startHeight = DotProduct(normal, start) - distance;
    const float endHeight = DotProduct(normal, {start.x, start.y, endZ}) - distance;
    // Equal heights that pass the first check are both zero, and the division below would be 0 /
    // 0.
    if (!(startHeight * endHeight <= 0.0f) || startHeight == endHeight) {
        return std::nullopt;
    }
    return startHeight / (startHeight - endHeight);
}

bool IsStrictlyInside(const CVector& point, const CBox3D& box, int axis) {
    return point[axis] > box.min[axis] && point[axis] < box.max[axis];
}

bool IsStrictlyInside(const CVector& point, const CBox3D& box) {
    return IsStrictlyInside(point, box, 0) && IsStrictlyInside(point, box, 1) && IsStrictlyInside(point, box, 2);
}

/// The fraction at which the segment passes through the inside of the box's face at `level` on that axis.
std::optional<float> CrossFace(const CCollisionLine& line, const CBox3D& box, int axis, float level) {
    const float startHeight = line.start[axis] - level;
    const float endHeight = line.end[axis] - level;
    if (!(startHeight * endHeight < 0.0f)) {
        return std::nullopt;
    }
    const float fraction = startHeight / (startHeight - endHeight);
    const CVector point = PointAt(line, fraction);
    // For axis 2 the others are 0 and 1. The strict bounds make a segment through an edge of the
    // box miss the face.
    if (!IsStrictlyInside(point, box, (axis + 1) % 3) || !IsStrictlyInside(point, box, (axis + 2) % 3)) {
        return std::nullopt;
    }
    return fraction;
}

/// Most segments miss a box by lying wholly beyond one of its faces.
bool IsBeyondAFace(const CCollisionLine& line, const CBox3D& box) {
    const CVector& s = line.start;
    const CVector& e = line.end;
    // Touching counts as beyond, so a segment in the plane of a face is ruled out. Both ends must
    // be beyond the same face; a segment that cuts past a corner gets through and is settled by
    // the face tests.
    return (s.x <= box.min.x && e.x <= box.min.x) || (s.x >= box.max.x && e.x >= box.max.x) ||
           (s.y <= box.min.y && e.y <= box.min.y) || (s.y >= box.max.y && e.y >= box.max.y) ||
           (s.z <= box.min.z && e.z <= box.min.z) || (s.z >= box.max.z && e.z >= box.max.z);
}

} // namespace

bool CCollisionTests::LineBox(const CCollisionLine& line, const CBox3D& box) {
    if (IsBeyondAFace(line, box)) {
        return false;
    }
    // A segment wholly inside crosses no face, so the loop below would miss it.
    if (IsStrictlyInside(line.start, box) || IsStrictlyInside(line.end, box)) {
        return true;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (CrossFace(line, box, axis, box.min[axis]) || CrossFace(line, box, axis, box.max[axis])) {
            return true;
        }
    }
    return false;
}

// Takes the face crossing with the smallest fraction. Along x from -3 to 5, a box from -1 to 1
// gives 0.25 and 0.5, so the face at -1 wins with normal (-1, 0, 0). A segment that starts inside
// reports the face through which it leaves; one wholly inside reports nothing, although `LineBox`
// calls that a hit.
bool CCollisionTests::LineBoxContact(const CCollisionLine& line, const CCollisionBox& box, CCollisionContact& contact,
                                     float& best) {
    if (IsBeyondAFace(line, box)) {
        return false;
    }
    float nearest = 1.0f;
    CVector normal;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            const std::optional<float> fraction = CrossFace(line, box, axis, (side < 0.0f ? box.min : box.max)[axis]);
            if (fraction && *fraction < nearest) {
                nearest = *fraction;
                normal = {};
                normal[axis] = side;
            }
        }
    }
    // The normal is still zero when no face was crossed.
    if (normal.IsZero() || !(nearest < best)) {
        return false;
    }
    WriteContact(contact, PointAt(line, nearest), normal, box.surface, box.piece);
    best = nearest;
    return true;
}

// Solves a quadratic and takes the smaller root, the point of entry. From (0,0,0) to (10,0,0) with
// radius 1 at (5,0,0), `along` is 50, the discriminant 2500 - 100 * 24 = 100 and the fraction (50
// - 10) / 100 = 0.4.
bool CCollisionTests::LineSphere(const CCollisionLine& line, const CCollisionSphere& sphere, CCollisionContact& contact,
                                 float& best) {
    const CVector direction = line.end - line.start;
    const CVector toCentre = sphere.centre - line.start;
    const float lengthSquared = direction.LengthSquared();
    const float along = DotProduct(direction, toCentre);
    const float discriminant = Square(along) - lengthSquared * (toCentre.LengthSquared() - Square(sphere.radius));
    // A discriminant of zero is a graze and still counts. A segment of no length must leave before
    // the division.
    if (!(discriminant >= 0.0f) || lengthSquared == 0.0f) {
        return false;
    }
    const float fraction = (along - std::sqrt(discriminant)) / lengthSquared;
    // A start inside the sphere makes the entry fraction negative, hence the miss.
    if (!(fraction >= 0.0f && fraction <= 1.0f && fraction < best)) {
        return false;
    }
    const CVector point = PointAt(line, fraction);
    WriteContact(contact, point, (point - sphere.centre).Normalised(), sphere.surface, sphere.piece);
    best = fraction;
    return true;
}

bool CCollisionTests::LineTriangle(const CCollisionLine& line, Vertices vertices, const CCollisionTriangle& triangle,
                                   const CCollisionTrianglePlane& plane) {
    return CrossTriangle(line, vertices, triangle, plane).has_value();
}

bool CCollisionTests::LineTriangleContact(const CCollisionLine& line, Vertices vertices,
                                          const CCollisionTriangle& triangle, const CCollisionTrianglePlane& plane,
                                          CCollisionContact& contact, float& best) {
    const std::optional<float> fraction = CrossTriangle(line, vertices, triangle, plane);
    if (!fraction || !(*fraction < best)) {
        return false;
    }
    // This is the front's normal even when the segment comes from behind.
    WriteContact(contact, PointAt(line, *fraction), plane.Normal(), triangle.surface, 0);
    best = *fraction;
    return true;
}

bool CCollisionTests::VerticalLineTriangleContact(const CCollisionLine& line, Vertices vertices,
                                                  const CCollisionTriangle& triangle,
                                                  const CCollisionTrianglePlane& plane, CCollisionContact& contact,
                                                  float& best, CStoredTriangle* stored) {
    // The cached bounds are in vertex steps, so the line is converted: 2.5 becomes 320. Only the
    // start is read, so the line must be vertical in the model's space.
    const float x = line.start.x * CCompressedVertex::kStepsPerUnit;
    const float y = line.start.y * CCompressedVertex::kStepsPerUnit;
    if (x < plane.low.x || x > plane.high.x || y < plane.low.y || y > plane.high.y) {
        return false;
    }
    const CVector normal = plane.Normal();
    // An upright triangle has a normal.z of 0 and thus equal heights, so it leaves here before the
    // division by normal.z.
    if (!CrossPlaneVertically(line.start, line.end.z, normal, plane.Distance())) {
        return false;
    }
    // Both ends share x and y, so only the z of the normal meets the segment.
    const float fraction =
        (plane.Distance() - DotProduct(normal, line.start)) / (normal.z * (line.end.z - line.start.z));
    if (!(fraction < best)) {
        return false;
    }
    const CVector point(line.start.x, line.start.y, Lerp(line.start.z, line.end.z, fraction));
    if (!IsPointInTriangle(point, vertices, triangle, plane.axis)) {
        return false;
    }
    WriteContact(contact, point, normal, triangle.surface, 0);
    best = fraction;
    // Only a hit nearer than `best` gets here, so over a series of triangles the last one stored
    // is the nearest.
    if (stored != nullptr) {
        *stored = {{vertices[triangle.a].Get(), vertices[triangle.b].Get(), vertices[triangle.c].Get()}, true};
    }
    return true;
}

bool CCollisionTests::VerticalSegmentHitsTriangle(const CVector& point, float endZ, CStoredTriangle& stored,
                                                  CVector& hit) {
    if (!stored.valid) {
        return false;
    }
    const auto& [a, b, c] = stored.corners;
    // For clockwise corners this order of factors points the normal to the front. A triangle
    // without area gets a zero normal, both heights become zero and it counts as a miss.
    const CVector normal = CrossProduct(c - a, b - a).NormalisedOr({});
    if (const std::optional<float> fraction = CrossPlaneVertically(point, endZ, normal, DotProduct(normal, a))) {
        const CVector crossing(point.x, point.y, Lerp(point.z, endZ, *fraction), 1.0f);
        if (IsPointInTriangle(crossing, a, b, c, DominantAxisOf(normal))) {
            hit = crossing;
            return true;
        }
    }
    stored.valid = false;
    return false;
}

float DistancePointToSegment(const CVector& start, const CVector& end, const CVector& point) {
    const CVector direction = end - start;
    const float along = DotProduct(point - start, direction);
    // `along` runs from 0 at the start to the squared length at the end. A segment of no length
    // gives 0 and leaves here, before the division.
    if (along <= 0.0f) {
        return Distance(point, start);
    }
    if (along >= direction.LengthSquared()) {
        return Distance(point, end);
    }
    // Pythagoras: for (0,0,0) to (10,0,0) and the point (3,4,0) this is 25 - 900 / 100 = 16, so
    // the distance is 4.
    const float squared = DistanceSquared(point, start) - Square(along) / direction.LengthSquared();
    // Rounding can push the difference just below zero for a point on the segment.
    return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}
