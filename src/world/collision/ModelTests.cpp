/*
 * Tests whole posed models against each other and against lines. The work is done in the space of
 * the model being hit, and contacts are moved into the world at the end. `ModelVsModel` first
 * gathers the primitives that are near enough into the shared `pair`, then looks for the nearest
 * contact of each gathered sphere and line. The line tests check the bounding box, then spheres
 * and boxes, then the mesh through the plane cache. Because `pair` is shared, `ModelVsModel` must
 * not be nested or run on two threads at once.
 */
#include "base/Convert.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Items beyond these limits are ignored without notice: of 20 lines the last four are not tested,
// and their fractions stay as they were.
constexpr size_t kMaxSpheres = 128;
constexpr size_t kMaxLines = 16;
constexpr size_t kMaxBoxes = 32;
constexpr size_t kMaxTriangles = 600;

/// The squared distance that a sphere's first contact has to beat.
constexpr float kNoContactYet = 1e24f;

/// A working list that takes nothing beyond its capacity.
template <class T, size_t Capacity>
class CCandidates {
public:
    void Clear() { m_count = 0; }
    void Add(const T& item) {
        if (m_count < Capacity) {
            m_items[m_count++] = item;
        }
    }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_count; }
    const T& operator[](size_t index) const { return m_items[index]; }

private:
    std::array<T, Capacity> m_items = {};
    size_t m_count = 0;
};

/// The primitives of two models that are near enough to meet, all in the space of model B.
struct CPairCandidates {
    CCandidates<CCollisionSphere, kMaxSpheres> spheresA;
    CCandidates<CCollisionLine, kMaxLines> linesA;
    // B's shapes already are in the right space, so pointers and indices are enough, while A's are
    // moved copies. They lead into B's arrays and must not be used after the call.
    CCandidates<const CCollisionSphere*, kMaxSpheres> spheresB;
    CCandidates<const CCollisionBox*, kMaxBoxes> boxesB;
    CCandidates<uint32_t, kMaxTriangles> trianglesB;
    std::span<const CCollisionTrianglePlane> planesB;
};

// An early return in `ModelVsModel` leaves lists of an earlier pair here, so a list may be read
// only after its gathering step in the same call.
CPairCandidates pair;

/// A box in vertex steps, which rejects triangles by their cached bounds before any vertex is read.
class CMeshRegion {
public:
    // The box grows in world units and is turned into steps once, by `Close`: the steps of the lowest and highest
    // values are the lowest and highest steps, since the conversion keeps the order.
    void Include(const CVector& point, float radius = 0.0f) {
        // Around a point at 10 with radius 1 the axis runs from 8.5 to 11.5, which `Close` turns
        // into steps 1088 and 1472.
        const float reach = radius + kPlaneError;
        for (int axis = 0; axis < 3; ++axis) {
            m_low[axis] = std::min(m_low[axis], AsConverted(point[axis] - reach));
            m_high[axis] = std::max(m_high[axis], AsConverted(point[axis] + reach));
        }
    }
    void Include(const CCollisionLine& line) {
        Include(line.start);
        Include(line.end);
    }
    /// After the last `Include` and before the first `Overlaps`.
    void Close() {
        for (int axis = 0; axis < 3; ++axis) {
            m_lowSteps[axis] = ToSteps(m_low[axis]);
            m_highSteps[axis] = ToSteps(m_high[axis]);
        }
    }
    // Touching counts. True only means that the triangle may be near; a closer test has to follow.
    bool Overlaps(const CCollisionTrianglePlane& plane) const {
        return plane.low.x <= m_highSteps[0] && plane.high.x >= m_lowSteps[0] && plane.low.y <= m_highSteps[1] &&
               plane.high.y >= m_lowSteps[1] && plane.low.z <= m_highSteps[2] && plane.high.z >= m_lowSteps[2];
    }

private:
    /// More than the rounding of its plane can lift a contact off a triangle, in world units.
    static constexpr float kPlaneError = 0.5f;
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    // Vertices fit 16 bits but the region need not: 1000 units are 128000 steps, hence the wider
    // type.
    static int32_t ToSteps(float value) { return SaturatingCast<int32_t>(value * CCompressedVertex::kStepsPerUnit); }
    /// NaN converts to step 0, as 0 does, and would otherwise drop out of the comparisons.
    static float AsConverted(float value) { return value != value ? 0.0f : value; }

    // The box starts inside out, so the first point sets both ends, and a region without points
    // overlaps nothing.
    std::array<float, 3> m_low = {kUnbounded, kUnbounded, kUnbounded};
    std::array<float, 3> m_high = {-kUnbounded, -kUnbounded, -kUnbounded};
    std::array<int32_t, 3> m_lowSteps = {INT32_MAX, INT32_MAX, INT32_MAX};
    std::array<int32_t, 3> m_highSteps = {INT32_MIN, INT32_MIN, INT32_MIN};
};

/// Calls `visit(index)` for the triangles of the groups that `touches(box)` accepts, until it returns true.
template <class Touches, class Visit>
bool FindTriangle(const CCollisionModel& model, Touches touches, Visit visit) {
    const auto visitRun = [&](int first, int last) {
        for (int index = first; index <= last; ++index) {
            if (visit(index)) {
                return true;
            }
        }
        return false;
    };
    const int lastOfMesh = static_cast<int>(model.triangles.size()) - 1;
    // With fewer than two groups the whole mesh is walked and `touches` is not asked. An empty
    // mesh has a last index of -1, so nothing is visited.
    if (model.groups.size() < 2) {
        return visitRun(0, lastOfMesh);
    }
    return std::ranges::any_of(model.groups, [&](const CCollisionTriangleGroup& group) {
        // Runs are cut to the mesh: -1 to 9 in a mesh of 8 triangles visits 0 to 7.
        return touches(group) &&
               visitRun(std::max<int>(group.firstTriangle, 0), std::min<int>(group.lastTriangle, lastOfMesh));
    });
}

/// Calls `visit(triangle, plane)` for the unfiltered triangles that the segment might cross, until it returns true.
template <class Visit>
bool FindTriangleNearLine(const CCollisionLine& line, const CCollisionModel& model, CSurfaceFilter filter,
                          Visit visit) {
    if (model.triangles.empty()) {
        return false;
    }
    // The span lasts only while the model keeps its cache entry, so `visit` must not ask other
    // models for their planes.
    const std::span<const CCollisionTrianglePlane> planes = model.UsePlanes();
    CMeshRegion region;
    region.Include(line);
    region.Close();
    return FindTriangle(
        model, [&](const CBox3D& bounds) { return CCollisionTests::LineBox(line, bounds); },
        [&](int index) {
            // The cheap checks come first and the exact test last. Planes and triangles share
            // their index.
            return region.Overlaps(planes[index]) && !filter.Drops(model.triangles[index].surface) &&
                   visit(model.triangles[index], planes[index]);
        });
}

// The normal is a direction, so it is turned but not shifted.
void MoveIntoWorld(CCollisionContact& contact, const CMatrix& matrix) {
    contact.point = matrix.TransformPoint(contact.point);
    contact.normal = matrix.RotateVector(contact.normal);
}

// The inverse is right only for a pose without scale. Fractions along the line are the same in
// both spaces, so one `best` can serve models with different poses.
CCollisionLine MoveIntoModel(const CCollisionLine& line, const CMatrix& matrix) {
    const CMatrix worldToModel = matrix.InverseOrthonormal();
    return {worldToModel.TransformPoint(line.start), worldToModel.TransformPoint(line.end)};
}

void GatherShapesOfA(const CCollisionModel& a, const CMatrix& aToB, const CBox3D& boundsB, size_t numLines) {
    pair.spheresA.Clear();
    for (CCollisionSphere sphere : a.spheres) {
        sphere.centre = aToB.TransformPoint(sphere.centre);
        if (boundsB.Overlaps(sphere.centre, sphere.radius)) {
            pair.spheresA.Add(sphere);
        }
    }
    pair.linesA.Clear();
    // Lines are not culled, unlike the spheres: entry i must stay line i, because `ModelVsModel`
    // uses i for the caller's arrays too.
    for (size_t i = 0; i < numLines; ++i) {
        pair.linesA.Add({aToB.TransformPoint(a.lines[i].start), aToB.TransformPoint(a.lines[i].end)});
    }
}

// B's spheres are compared with A's box in A's space. B's boxes would no longer be aligned with
// the axes there, so they are compared with A's bounding sphere in B's space.
void GatherSpheresAndBoxesOfB(const CCollisionModel& b, const CMatrix& bToA, const CBox3D& boundsA,
                              const CSphere3D& reachOfA) {
    pair.spheresB.Clear();
    for (const CCollisionSphere& sphere : b.spheres) {
        if (boundsA.Overlaps(bToA.TransformPoint(sphere.centre), sphere.radius)) {
            pair.spheresB.Add(&sphere);
        }
    }
    pair.boxesB.Clear();
    for (const CCollisionBox& box : b.boxes) {
        if (box.Overlaps(reachOfA.centre, reachOfA.radius)) {
            pair.boxesB.Add(&box);
        }
    }
}

// Must run after `GatherShapesOfA`, whose spheres and lines make up the region. A triangle has to
// pass the box of its group, if groups are in use, then the region and then the coarse sphere
// test.
void GatherTrianglesOfB(const CCollisionModel& b, const CSphere3D& reachOfA) {
    pair.trianglesB.Clear();
    pair.planesB = b.UsePlanes();
    if (pair.planesB.empty()) {
        return;
    }
    CMeshRegion region;
    for (const CCollisionSphere& sphere : pair.spheresA) {
        region.Include(sphere.centre, sphere.radius);
    }
    for (const CCollisionLine& line : pair.linesA) {
        region.Include(line);
    }
    region.Close();
    FindTriangle(
        b, [&](const CBox3D& bounds) { return bounds.Overlaps(reachOfA.centre, reachOfA.radius); },
        [&](int index) {
            const CCollisionTrianglePlane& plane = pair.planesB[index];
            if (region.Overlaps(plane) &&
                CCollisionTests::SphereTouchesTriangle(reachOfA, b.vertices, b.triangles[index], plane)) {
                pair.trianglesB.Add(index);
            }
            // False keeps the search going, since more than one triangle can be near.
            return false;
        });
}

/// The contact of one of A's spheres with the nearest candidate of B.
bool FindSphereContact(const CCollisionSphere& sphere, const CCollisionModel& b, CCollisionContact& contact) {
    // Starts afresh for each sphere and runs through the three lists, so a later candidate must be
    // nearer to replace the contact.
    float best = kNoContactYet;
    bool found = false;
    for (const CCollisionSphere* other : pair.spheresB) {
        // `|=` runs the test even after a hit; a short-circuiting `||` would skip candidates that
        // may be nearer.
        found |= CCollisionTests::SphereSphereContact(sphere, *other, contact, best);
    }
    for (const CCollisionBox* box : pair.boxesB) {
        found |= CCollisionTests::SphereBoxContact(sphere, *box, contact, best);
    }
    for (const uint32_t index : pair.trianglesB) {
        found |= CCollisionTests::SphereTriangleContact(sphere, b.vertices, b.triangles[index], pair.planesB[index],
                                                        contact, best);
    }
    return found;
}

// `best` belongs to the caller and is not reset, so a line tested against several models in turn
// keeps its nearest hit.
bool FindLineContact(const CCollisionLine& line, const CCollisionModel& b, CCollisionContact& contact, float& best) {
    bool found = false;
    for (const CCollisionSphere* sphere : pair.spheresB) {
        found |= CCollisionTests::LineSphere(line, *sphere, contact, best);
    }
    for (const CCollisionBox* box : pair.boxesB) {
        found |= CCollisionTests::LineBoxContact(line, *box, contact, best);
    }
    for (const uint32_t index : pair.trianglesB) {
        found |= CCollisionTests::LineTriangleContact(line, b.vertices, b.triangles[index], pair.planesB[index],
                                                      contact, best);
    }
    return found;
}

template <class Drops>
void HitSpheresAndBoxes(const CCollisionLine& line, const CCollisionModel& model, Drops drops,
                        CCollisionContact& contact, float& best) {
    for (const CCollisionSphere& sphere : model.spheres) {
        if (!drops(sphere.surface)) {
            CCollisionTests::LineSphere(line, sphere, contact, best);
        }
    }
    for (const CCollisionBox& box : model.boxes) {
        if (!drops(box.surface)) {
            CCollisionTests::LineBoxContact(line, box, contact, best);
        }
    }
}

// Reads x and y from the start alone, so the line must be vertical in the box's space. The sides
// are exclusive but top and bottom inclusive, so a line that ends exactly on the top still counts.
bool VerticalLineTouches(const CCollisionLine& line, const CBox3D& box) {
    const CVector& start = line.start;
    return start.x > box.min.x && start.x < box.max.x && start.y > box.min.y && start.y < box.max.y &&
           std::min(start.z, line.end.z) <= box.max.z && std::max(start.z, line.end.z) >= box.min.z;
}

} // namespace

int CCollisionTests::ModelVsModel(const CMatrix& matrixA, const CCollisionModel& a, const CMatrix& matrixB,
                                  const CCollisionModel& b, CContactBuffer& contacts,
                                  std::span<CCollisionContact> lineContacts, std::span<float> lineFractions) {
    // Read from right to left: out of A into the world, then from the world into B.
    const CMatrix aToB = matrixB.InverseOrthonormal() * matrixA;
    const CMatrix bToA = matrixA.InverseOrthonormal() * matrixB;
    const CSphere3D reachOfA = {aToB.TransformPoint(a.boundingSphere.centre), a.boundingSphere.radius};
    if (!b.boundingBox.Overlaps(reachOfA.centre, reachOfA.radius)) {
        return 0;
    }
    // With the default empty spans the minimum is 0, and no line is tested.
    GatherShapesOfA(a, aToB, b.boundingBox, std::min({a.lines.size(), lineContacts.size(), lineFractions.size()}));
    if (pair.spheresA.empty() && pair.linesA.empty()) {
        return 0;
    }
    GatherSpheresAndBoxesOfB(b, bToA, a.boundingBox, reachOfA);
    GatherTrianglesOfB(b, reachOfA);
    if (pair.spheresB.empty() && pair.boxesB.empty() && pair.trianglesB.empty()) {
        return 0;
    }

    int count = 0;
    for (size_t i = 0; i < pair.spheresA.size() && count < kMaxContacts; ++i) {
        // `count` moves on only after a hit, so a miss leaves the slot to the next sphere.
        if (FindSphereContact(pair.spheresA[i], b, contacts[count])) {
            MoveIntoWorld(contacts[count++], matrixB);
        }
    }
    for (size_t i = 0; i < pair.linesA.size(); ++i) {
        // Line hits are not part of the returned count; the lowered fraction shows them. A contact
        // kept from an earlier model is in world space already, so it may be moved only after a
        // hit in this call.
        if (FindLineContact(pair.linesA[i], b, lineContacts[i], lineFractions[i])) {
            MoveIntoWorld(lineContacts[i], matrixB);
        }
    }
    return count;
}

bool CCollisionTests::LineHitsModel(const CCollisionLine& line, const CMatrix& matrix, const CCollisionModel& model,
                                    CSurfaceFilter filter) {
    const CCollisionLine local = MoveIntoModel(line, matrix);
    if (!LineBox(local, model.boundingBox)) {
        return false;
    }
    for (const CCollisionSphere& sphere : model.spheres) {
        CCollisionContact unused;
        // This lies above 1, so a hit exactly at the end of the segment passes as well.
        float anywhere = kNoContactYet;
        if (!filter.Drops(sphere.surface) && LineSphere(local, sphere, unused, anywhere)) {
            return true;
        }
    }
    for (const CCollisionBox& box : model.boxes) {
        // `LineBox` also accepts a segment wholly inside the box, for which `LineBoxContact` finds
        // nothing.
        if (!filter.Drops(box.surface) && LineBox(local, box)) {
            return true;
        }
    }
    return FindTriangleNearLine(local, model, filter, [&](const auto& triangle, const auto& plane) {
        return LineTriangle(local, model.vertices, triangle, plane);
    });
}

bool CCollisionTests::LineModelNearestHit(const CCollisionLine& line, const CMatrix& matrix,
                                          const CCollisionModel& model, CCollisionContact& contact, float& best,
                                          CSurfaceFilter filter) {
    const CCollisionLine local = MoveIntoModel(line, matrix);
    if (!LineBox(local, model.boundingBox)) {
        return false;
    }
    // `best` may come from another model, so only a drop below this value is a hit on this one.
    const float previous = best;
    const auto drops = [&](SurfaceKind kind) { return filter.Drops(kind); };
    HitSpheresAndBoxes(local, model, drops, contact, best);
    FindTriangleNearLine(local, model, filter, [&](const auto& triangle, const auto& plane) {
        LineTriangleContact(local, model.vertices, triangle, plane, contact, best);
        // A later triangle may be nearer, so the search goes on.
        return false;
    });
    if (!(best < previous)) {
        return false;
    }
    MoveIntoWorld(contact, matrix);
    return true;
}

bool CCollisionTests::VerticalLineModelNearestHit(const CCollisionLine& line, const CMatrix& matrix,
                                                  const CCollisionModel& model, CCollisionContact& contact, float& best,
                                                  bool ignoreGlassAndMesh, CStoredTriangle* stored) {
    // The pose must keep the z axis vertical, since the tests below take x and y from the start of
    // the line.
    const CCollisionLine local = MoveIntoModel(line, matrix);
    if (!VerticalLineTouches(local, model.boundingBox)) {
        return false;
    }
    const float previous = best;
    const auto drops = [&](SurfaceKind kind) {
        return ignoreGlassAndMesh && (kind == SurfaceKind::Glass || kind == SurfaceKind::Mesh);
    };
    // Runs before the mesh so that a triangle has to beat these hits too. A stored triangle is
    // then the nearest hit of the whole model.
    HitSpheresAndBoxes(local, model, drops, contact, best);

    const std::span<const CCollisionTrianglePlane> planes = model.UsePlanes();
    CStoredTriangle hit;
    FindTriangle(
        model, [&](const CBox3D& bounds) { return VerticalLineTouches(local, bounds); },
        [&](int index) {
            if (!drops(model.triangles[index].surface)) {
                VerticalLineTriangleContact(local, model.vertices, model.triangles[index], planes[index], contact, best,
                                            &hit);
            }
            return false;
        });
    if (!(best < previous)) {
        return false;
    }
    MoveIntoWorld(contact, matrix);
    // When a sphere or a box is nearest, no triangle was kept and the caller's stays as it was.
    if (stored != nullptr && hit.valid) {
        for (CVector& corner : hit.corners) {
            // `VerticalSegmentHitsTriangle` takes no matrix, so the corners are stored in world
            // space.
            corner = matrix.TransformPoint(corner);
        }
        *stored = hit;
    }
    return true;
}
