/*
 * Tests one sphere against triangles, spheres, boxes and rays. The contact tests share a `contact`
 * and a `best`, the squared distance from the sphere's centre to the nearest point accepted so
 * far, so a caller can run them over many primitives and end up with one contact. Each test works
 * out its result first and writes to `contact` only once it has decided to accept, so a false
 * return leaves an earlier contact intact. Normals point away from the other primitive, towards
 * the first sphere.
 */
#include "base/MathUtil.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

void SetSurfaces(CCollisionContact& contact, const CCollisionSphere& sphere, SurfaceKind surfaceB, uint8_t pieceB) {
    contact.surfaceA = sphere.surface;
    contact.pieceA = sphere.piece;
    contact.surfaceB = surfaceB;
    contact.pieceB = pieceB;
}

/// Whether `point` and `corner` lie on the same side of the edge between `from` and `to`.
bool OnSameSide(const CVector& point, const CVector& corner, const CVector& from, const CVector& to) {
    // Both cross products are perpendicular to the edge, so a positive dot product means the same
    // side. A point on the edge's line gives 0 and passes.
    const CVector edge = to - from;
    return DotProduct(CrossProduct(edge, point - from), CrossProduct(edge, corner - from)) >= 0.0f;
}

// `along` is the projection scaled by the edge length, so it is compared with the squared length
// and no root is needed. On an edge from 0 to 4, a point at 3 gives 12 of 16, a fraction of 0.75.
// An edge without length returns `from` before the division.
CVector NearestPointOnEdge(const CVector& from, const CVector& to, const CVector& point) {
    const CVector edge = to - from;
    const float along = DotProduct(point - from, edge);
    if (along <= 0.0f) {
        return from;
    }
    const float lengthSquared = edge.LengthSquared();
    return along >= lengthSquared ? to : from + edge * (along / lengthSquared);
}

/// `onPlane` is the centre's projection onto the triangle's plane. A triangle without area has no nearest point.
std::optional<CVector> NearestPointOfTriangle(const CVector& centre, const CVector& onPlane, const CVector& a,
                                              const CVector& b, const CVector& c) {
    // This order of factors agrees with the one in `isInside`: putting the third corner in as the
    // centre gives a positive result for each edge. Reversing the winding flips both products, so
    // either winding works.
    const CVector normal = CrossProduct(c - a, b - a);
    if (normal.IsZero()) {
        return std::nullopt;
    }
    const auto isInside = [&](const CVector& from, const CVector& to) {
        // The centre's height above the plane drops out of this product, so it needs no projection
        // first.
        return DotProduct(CrossProduct(centre - from, to - from), normal) >= 0.0f;
    };
    const bool insideAB = isInside(a, b);
    const bool insideBC = isInside(b, c);
    const bool insideCA = isInside(c, a);
    // Beyond one edge, the nearest point is sought on that edge. Beyond two, the corner they share
    // is taken: if only `insideAB` holds, BC and CA are both crossed, and they meet at `c`.
    switch (insideAB + insideBC + insideCA) {
    case 3:
        return onPlane;
    case 2:
        if (!insideAB) {
            return NearestPointOnEdge(a, b, centre);
        }
        return insideBC ? NearestPointOnEdge(a, c, centre) : NearestPointOnEdge(b, c, centre);
    case 1:
        return insideAB ? c : (insideBC ? a : b);
    default:
        return std::nullopt;
    }
}

/// A centre inside the box leaves through the nearest face. Such a contact only ever replaces a nearer one that
/// another primitive gave, so a sphere that is in nothing but a box has none.
bool ContactInsideBox(const CCollisionSphere& sphere, const CCollisionBox& box, CCollisionContact& contact,
                      float best) {
    CVector depths;
    CVector outwards;
    for (int axis = 0; axis < 3; ++axis) {
        const float centre = sphere.centre[axis];
        // For a box from 0 to 4 and a centre at 3, the upper face is nearer: depth 1, pointing
        // outwards along +1. A centre exactly halfway counts towards the lower face.
        const bool upperHalf = centre > (box.min[axis] + box.max[axis]) * 0.5f;
        depths[axis] = upperHalf ? box.max[axis] - centre : centre - box.min[axis];
        outwards[axis] = upperHalf ? 1.0f : -1.0f;
    }
    int axis = 2;
    if (depths.x < depths.y && depths.x < depths.z) {
        axis = 0;
    } else if (depths.y < depths.x && depths.y < depths.z) {
        axis = 1;
    }
    if (!(Square(depths[axis]) > best)) {
        return false;
    }
    contact.normal = {};
    contact.normal[axis] = outwards[axis];
    contact.point = sphere.centre - contact.normal * sphere.radius;
    contact.depth = depths[axis];
    SetSurfaces(contact, sphere, box.surface, box.piece);
    return true;
}

} // namespace

bool CCollisionTests::SphereTouchesTriangle(const CSphere3D& sphere, Vertices vertices,
                                            const CCollisionTriangle& triangle, const CCollisionTrianglePlane& plane) {
    // Comparing this with the radius needs a plane normal of unit length. It also spares unpacking
    // the vertices for spheres that do not reach the plane.
    if (std::abs(DotProduct(plane.Normal(), sphere.centre) - plane.Distance()) > sphere.radius) {
        return false;
    }
    const CVector a = vertices[triangle.a].Get();
    const CVector b = vertices[triangle.b].Get();
    const CVector c = vertices[triangle.c].Get();
    const bool withA = OnSameSide(sphere.centre, a, b, c);
    const bool withB = OnSameSide(sphere.centre, b, a, c);
    const bool withC = OnSameSide(sphere.centre, c, a, b);
    const int passed = withA + withB + withC;
    if (passed != 1) {
        return passed > 1;
    }
    // With a single test passed, the centre lies beyond the two edges that meet at that test's
    // corner. Touching counts here, unlike in the contact tests for spheres and triangles.
    return DistanceSquared(sphere.centre, withA ? a : (withB ? b : c)) <= Square(sphere.radius);
}

bool CCollisionTests::SphereSphereContact(const CCollisionSphere& a, const CCollisionSphere& b,
                                          CCollisionContact& contact, float& best) {
    const CVector apart = a.centre - b.centre;
    const float distance = apart.Length();
    // The distance from the centre of `a` to the surface of `b`, or 0 when that centre is inside
    // `b`. With radii 1 and 2 and centres 2.5 apart, the gap is 0.5 and the depth below is also
    // 0.5.
    const float gap = std::max(distance - b.radius, 0.0f);
    // Concentric spheres give no direction for a normal, and dividing by the distance would fail,
    // so they yield no contact.
    if (!(distance > 0.0f) || a.radius <= gap || best <= Square(gap)) {
        return false;
    }
    contact.normal = apart / distance;
    contact.point = a.centre - contact.normal * gap;
    contact.depth = a.radius + b.radius - distance;
    SetSurfaces(contact, a, b.surface, b.piece);
    best = Square(gap);
    return true;
}

bool CCollisionTests::SphereBoxContact(const CCollisionSphere& sphere, const CCollisionBox& box,
                                       CCollisionContact& contact, float& best) {
    CVector nearest;
    for (int axis = 0; axis < 3; ++axis) {
        const float centre = sphere.centre[axis];
        if (centre + sphere.radius < box.min[axis] || centre - sphere.radius > box.max[axis]) {
            return false;
        }
        // Clamping each coordinate to the box gives its closest point. A centre within the box is
        // left unchanged, which is why a squared distance of exactly 0 marks the inside case
        // below.
        nearest[axis] = std::min(std::max(centre, box.min[axis]), box.max[axis]);
    }
    const float distanceSquared = DistanceSquared(sphere.centre, nearest);
    if (distanceSquared == 0.0f) {
        return ContactInsideBox(sphere, box, contact, best);
    }
    if (!(distanceSquared < best)) {
        return false;
    }
    // Beside an edge or a corner the depth can be negative: the sphere's own box is what was tested.
    const float distance = std::sqrt(distanceSquared);
    contact.point = nearest;
    contact.normal = (sphere.centre - nearest) / distance;
    contact.depth = sphere.radius - distance;
    SetSurfaces(contact, sphere, box.surface, box.piece);
    best = distanceSquared;
    return true;
}

bool CCollisionTests::SphereTriangleContact(const CCollisionSphere& sphere, Vertices vertices,
                                            const CCollisionTriangle& triangle, const CCollisionTrianglePlane& plane,
                                            CCollisionContact& contact, float& best) {
    const CVector normal = plane.Normal();
    const float height = DotProduct(normal, sphere.centre) - plane.Distance();
    // No point of the triangle is nearer than its plane, so a height that already exceeds `best`
    // rules it out before any vertex is read.
    if (std::abs(height) > sphere.radius || Square(height) > best) {
        return false;
    }
    const std::optional<CVector> nearest =
        NearestPointOfTriangle(sphere.centre, sphere.centre - normal * height, vertices[triangle.a].Get(),
                               vertices[triangle.b].Get(), vertices[triangle.c].Get());
    if (!nearest) {
        return false;
    }
    const CVector apart = sphere.centre - *nearest;
    const float distance = apart.Length();
    // The height passed, but the nearest point may be off to the side. With radius 1, height 0.6
    // and a sideways distance of 0.9, the distance is about 1.08, so there is no contact.
    if (!(distance < sphere.radius) || best <= Square(distance)) {
        return false;
    }
    contact.point = *nearest;
    contact.normal = apart.Normalised();
    contact.depth = sphere.radius - distance;
    SetSurfaces(contact, sphere, triangle.surface, 0);
    best = Square(distance);
    return true;
}

bool CCollisionTests::SphereRayHit(const CSphere3D& sphere, const CVector& origin, const CVector& direction,
                                   CVector& entry, CVector& exit) {
    const CVector offset = origin - sphere.centre;
    float nearRoot = 0.0f;
    float farRoot = 0.0f;
    // The leading coefficient of 1 requires `direction` to have unit length; the roots are then
    // distances along it. Starting 5 units from the centre of a sphere of radius 2 and heading
    // straight at it gives t² - 10t + 21, so 3 and 7.
    if (!QuadraticRoots(nearRoot, farRoot, 1.0f, 2.0f * DotProduct(direction, offset),
                        offset.LengthSquared() - Square(sphere.radius))) {
        return false;
    }
    entry = origin + direction * nearRoot;
    exit = origin + direction * farRoot;
    return true;
}
