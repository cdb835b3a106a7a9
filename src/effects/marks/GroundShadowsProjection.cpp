// Laying a shadow's rectangle onto the collision triangles of the buildings below it.
#include "effects/marks/GroundShadows.h"

#include "base/Rect2D.h"
#include "world/Entity.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The up vector's z is the cosine of the tilt, so 0.97 allows about 14 degrees.
constexpr float kMinUpZ = 0.97f;       ///< A building tilted further takes no shadows.
constexpr float kMinNormalZ = 0.1f;    ///< Steeper triangles are walls, which take none.
constexpr float kSurfaceRaise = 0.03f; ///< Keeps the shadow off the surface that it lies on.
constexpr size_t kMaxClipped = 16;     ///< A rectangle clipped by a triangle keeps at most seven corners.

struct ClipPoint {
    CVector2D position;
    float u = 0.0f;
    float v = 0.0f;
};

struct ClipPolygon {
    std::array<ClipPoint, kMaxClipped> points{};
    size_t count = 0;
};

/// The rectangle in the frame of one building, with the range of heights that it reaches.
struct LocalRectangle {
    ClipPolygon corners;
    CRect2D box;
    float lowZ = 0.0f;
    float highZ = 0.0f;
};

/// Where the output stands; once a polygon does not fit, nothing more is written.
struct Output {
    std::span<ShadowVertex> vertices;
    size_t count = 0;
    bool full = false;
};

// Rectangles that merely touch count as overlapping. Top is the lower y here.
bool Overlap(const CRect2D& a, const CRect2D& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Positive when b points counter-clockwise from a, which ClipByEdge relies on for its signs.
float Cross(const CVector2D& a, const CVector2D& b) {
    return a.x * b.y - a.y * b.x;
}

// Summing the absolute parts covers the rectangle at any rotation, at the price of a loose box
// when it is turned.
CRect2D ShapeBox(const ShadowShape& shape) {
    const float reachX = std::fabs(shape.front.x) + std::fabs(shape.side.x);
    const float reachY = std::fabs(shape.front.y) + std::fabs(shape.side.y);
    return {shape.position.x - reachX, shape.position.y - reachY, shape.position.x + reachX, shape.position.y + reachY};
}

bool TakesShadow(const CEntity& building, const ShadowShape& shape, const CRect2D& box) {
    // The wide filter overrides only the NoShadowsOnto flag; collision, tilt and overlap are
    // required in either case.
    if (!building.IsCollidable() || (!shape.wideFilter && building.flags.Test(EntityFlag::NoShadowsOnto)) ||
        building.GetUp().z <= kMinUpZ || !Overlap(building.Bounds2D(), box)) {
        return false;
    }
    // The box's heights are used without rotation, which is close enough because strongly tilted
    // buildings were refused above. The shadow reaches from its position down by its depth, never
    // upward.
    const CBox3D& bounds = building.GetColModel().boundingBox;
    const float baseZ = building.GetPosition().z;
    return bounds.min.z + baseZ <= shape.position.z && bounds.max.z + baseZ >= shape.position.z - shape.depth;
}

// Moving four corners into the building's frame once is cheaper than moving its vertices into the
// world.
LocalRectangle ToLocal(const CEntity& building, const ShadowShape& shape) {
    const CMatrix& matrix = building.matrix;
    const CVector centre = matrix.InverseTransformPoint(shape.position);
    // Front and side are directions, so they are rotated without the building's position.
    const CVector front = RotateVectorByTranspose({shape.front.x, shape.front.y, 0.0f, 0.0f}, matrix);
    const CVector side = RotateVectorByTranspose({shape.side.x, shape.side.y, 0.0f, 0.0f}, matrix);
    LocalRectangle local;
    // The corners go round the rectangle: front left, front right, back right, back left.
    // Neighbours in this array must be neighbours on the outline, since clipping treats successive
    // points as edges.
    local.corners.points = {
        ClipPoint{(centre + front - side).XY(), 0.0f, 0.0f}, ClipPoint{(centre + front + side).XY(), 1.0f, 0.0f},
        ClipPoint{(centre - front + side).XY(), 1.0f, 1.0f}, ClipPoint{(centre - front - side).XY(), 0.0f, 1.0f}};
    local.corners.count = 4;
    local.box.SetEmpty();
    for (size_t i = 0; i < 4; ++i) {
        local.box.Include(local.corners.points[i].position.x, local.corners.points[i].position.y);
    }
    // With the centre at height 5 and a depth of 4.5, triangles between 0.5 and 5 can be hit.
    local.lowZ = centre.z - shape.depth;
    local.highZ = centre.z;
    return local;
}

/// Keeps the part of the polygon on the inner side of the edge: its right, seen from above. A collision triangle's
/// normal is (c - a) x (b - a), so ground that faces up runs clockwise seen from above and has its inside there;
/// triangles that face down keep nothing.
ClipPolygon ClipByEdge(const ClipPolygon& polygon, const CVector2D& start, const CVector2D& end) {
    ClipPolygon result;
    const CVector2D edge = end - start;
    // One step can add two points, a kept corner and a crossing, so the loop needs room for both
    // before it goes on.
    for (size_t i = 0; i < polygon.count && result.count + 2 <= kMaxClipped; ++i) {
        const ClipPoint& a = polygon.points[i];
        const ClipPoint& b = polygon.points[(i + 1) % polygon.count];
        // The sign is turned so that the inner side is positive. For an edge from (0, 0) to (0,
        // 1), the point (1, 0) gives 1 and is kept.
        const float sideA = -Cross(edge, a.position - start);
        const float sideB = -Cross(edge, b.position - start);
        if (sideA >= 0.0f) {
            result.points[result.count++] = a;
        }
        if ((sideA >= 0.0f) != (sideB >= 0.0f)) {
            // Here one side is negative and the other is not, so the divisor cannot be 0. With 3
            // and -1 the crossing lies at 0.75 of the way from a to b. The texture coordinates are
            // interpolated by the same share, so the image does not shift where it is cut.
            const float t = sideA / (sideA - sideB);
            result.points[result.count++] = {a.position + (b.position - a.position) * t, a.u + (b.u - a.u) * t,
                                             a.v + (b.v - a.v) * t};
        }
    }
    return result;
}

/// Appends the polygon as a fan of triangles (0, i, i + 1), on the plane of the triangle, in world space.
void AppendFan(const ClipPolygon& polygon, const CVector& normal, float distance, const CMatrix& matrix, Output& out) {
    // Clipping can leave nothing, or fewer points than a triangle needs.
    if (polygon.count < 3) {
        return;
    }
    // Seven corners give five triangles, or 15 vertices. The polygon is written whole or not at
    // all, so the count stays a multiple of three.
    const size_t needed = 3 * (polygon.count - 2);
    if (out.count + needed > out.vertices.size()) {
        out.full = true;
        return;
    }
    const auto world = [&](const ClipPoint& point) {
        // Solves the plane equation for z at the point's x and y. The caller has already refused
        // triangles whose normal.z is close to 0, which keeps this division valid.
        const float z = -(normal.x * point.position.x + normal.y * point.position.y + distance) / normal.z;
        const CVector placed = matrix.TransformPoint({point.position.x, point.position.y, z});
        // The raise is applied after the transform, so it points up in the world even on a
        // slightly tilted building.
        return ShadowVertex{point.u, point.v, placed.x, placed.y, placed.z + kSurfaceRaise};
    };
    for (size_t i = 1; i + 1 < polygon.count; ++i) {
        out.vertices[out.count++] = world(polygon.points[0]);
        out.vertices[out.count++] = world(polygon.points[i]);
        out.vertices[out.count++] = world(polygon.points[i + 1]);
    }
}

void ProjectOntoTriangle(const CCollisionModel& model, const CCollisionTriangle& triangle, const LocalRectangle& local,
                         const CMatrix& matrix, Output& out) {
    const size_t vertexCount = model.vertices.size();
    // A triangle with an index outside the vertex list is skipped before anything is read through
    // it.
    if (triangle.a >= vertexCount || triangle.b >= vertexCount || triangle.c >= vertexCount) {
        return;
    }
    const CVector a = model.vertices[triangle.a].Get();
    const CVector b = model.vertices[triangle.b].Get();
    const CVector c = model.vertices[triangle.c].Get();
    // This normal is the reverse of the one described at ClipByEdge. That does no harm: the
    // steepness test uses its absolute value, and in the height formula the sign cancels against
    // the distance.
    const CVector normal = CrossProduct(b - a, c - a).Normalised();
    if (std::fabs(normal.z) <= kMinNormalZ) {
        return;
    }
    CRect2D box;
    box.SetEmpty();
    for (const CVector* corner : {&a, &b, &c}) {
        box.Include(corner->x, corner->y);
    }
    const float lowest = std::min({a.z, b.z, c.z});
    const float highest = std::max({a.z, b.z, c.z});
    // These box and height tests are cheap and spare most distant triangles the three clips.
    if (!Overlap(box, local.box) || highest < local.lowZ || lowest > local.highZ) {
        return;
    }
    ClipPolygon clipped = local.corners;
    // Each clip works on the result of the one before, leaving what lies inside all three edges.
    // The edges must follow a, b, c in that order, or inside and outside would trade places.
    clipped = ClipByEdge(clipped, a.XY(), b.XY());
    clipped = ClipByEdge(clipped, b.XY(), c.XY());
    clipped = ClipByEdge(clipped, c.XY(), a.XY());
    AppendFan(clipped, normal, -DotProduct(normal, a), matrix, out);
}

void ProjectOntoBuilding(const CEntity& building, const ShadowShape& shape, Output& out) {
    const CCollisionModel& model = building.GetColModel();
    const LocalRectangle local = ToLocal(building, shape);
    // The last index is inclusive. Running stops early at the end of the triangle list or once the
    // output is full.
    const auto runTriangles = [&](size_t first, size_t last) {
        for (size_t index = first; index <= last && index < model.triangles.size() && !out.full; ++index) {
            ProjectOntoTriangle(model, model.triangles[index], local, building.matrix, out);
        }
    };
    // With fewer than two groups there is nothing to gain from testing them, so the whole list is
    // run. The empty test comes first because size() - 1 would wrap round on an empty list.
    if (model.groups.size() < 2) {
        if (!model.triangles.empty()) {
            runTriangles(0, model.triangles.size() - 1);
        }
        return;
    }
    for (const CCollisionTriangleGroup& group : model.groups) {
        const CRect2D groupBox(group.min.x, group.min.y, group.max.x, group.max.y);
        // Negative or reversed ranges are refused before the casts, which would turn a negative
        // index into a huge one.
        if (group.firstTriangle >= 0 && group.lastTriangle >= group.firstTriangle && Overlap(groupBox, local.box)) {
            runTriangles(static_cast<size_t>(group.firstTriangle), static_cast<size_t>(group.lastTriangle));
        }
    }
}

} // namespace

// Returns the number of vertices written, three for each triangle. When the span runs out, the
// polygons already written are kept and the remaining buildings are passed over.
size_t CGroundShadows::Project(const ShadowShape& shape, std::span<ShadowVertex> vertices) {
    Output out{.vertices = vertices};
    const CRect2D box = ShapeBox(shape);
    // A new scan code lets Stamp tell buildings met in this projection from those of earlier ones.
    // Without it, a building listed in several sectors could be projected onto more than once, or
    // one seen before be missed.
    CWorldGrid::AdvanceScanCode();
    // Clipping the range keeps a shadow at the edge of the world from addressing sectors beyond
    // the grid.
    const CSectorRange range = CSectorRange::Covering(box).Clipped(CWorldGrid::kSectorsPerSide - 1);
    CWorldGrid::ForEachSector(range, [&](CSector& sector) {
        for (const SectorList list : {SectorList::Buildings, SectorList::BuildingsOverlap}) {
            for (CEntity* entity : sector[list]) {
                if (!out.full && CWorldGrid::Stamp(*entity) && TakesShadow(*entity, shape, box)) {
                    ProjectOntoBuilding(*entity, shape, out);
                }
            }
        }
    });
    return out.count;
}
