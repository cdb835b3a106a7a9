#pragma once

#include "base/Matrix.h"
#include "world/collision/CollisionContact.h"
#include "world/collision/CollisionModel.h"

#include <span>

/// The surfaces that a line test passes through.
struct CSurfaceFilter {
    bool Drops(SurfaceKind kind) const {
        return (ignoreSeeThrough && IsSeeThrough(kind)) || (ignoreShootThrough && IsShootThrough(kind));
    }

    bool ignoreSeeThrough = false;   ///< Glass and everything with gaps.
    bool ignoreShootThrough = false; ///< Only what has gaps.
};

/// The geometric tests of the whole game; game thread only. A `best` argument is a value that a hit must beat
/// and then replaces: a squared distance for spheres, a fraction of the segment for lines.
class CCollisionTests {
public:
    using Vertices = std::span<const CCompressedVertex>;

    /// Gives the built-in collision models their shapes, at game start and at every level start.
    static void InitBuiltinModels();

    // Spheres against primitives, all in one space.
    /// A coarse test: it can also hold for a sphere that lies beside an edge.
    static bool SphereTouchesTriangle(const CSphere3D& sphere, Vertices vertices, const CCollisionTriangle& triangle,
                                      const CCollisionTrianglePlane& plane);
    static bool SphereSphereContact(const CCollisionSphere& a, const CCollisionSphere& b, CCollisionContact& contact,
                                    float& best);
    static bool SphereBoxContact(const CCollisionSphere& sphere, const CCollisionBox& box, CCollisionContact& contact,
                                 float& best);
    static bool SphereTriangleContact(const CCollisionSphere& sphere, Vertices vertices,
                                      const CCollisionTriangle& triangle, const CCollisionTrianglePlane& plane,
                                      CCollisionContact& contact, float& best);
    /// Where the endless line through `origin` along a unit direction enters and leaves the sphere.
    static bool SphereRayHit(const CSphere3D& sphere, const CVector& origin, const CVector& direction, CVector& entry,
                             CVector& exit);

    // Segments against primitives, all in one space.
    static bool LineBox(const CCollisionLine& line, const CBox3D& box);
    /// A segment that starts inside the sphere misses it.
    static bool LineSphere(const CCollisionLine& line, const CCollisionSphere& sphere, CCollisionContact& contact,
                           float& best);
    static bool LineBoxContact(const CCollisionLine& line, const CCollisionBox& box, CCollisionContact& contact,
                               float& best);
    static bool LineTriangle(const CCollisionLine& line, Vertices vertices, const CCollisionTriangle& triangle,
                             const CCollisionTrianglePlane& plane);
    static bool LineTriangleContact(const CCollisionLine& line, Vertices vertices, const CCollisionTriangle& triangle,
                                    const CCollisionTrianglePlane& plane, CCollisionContact& contact, float& best);
    static bool VerticalLineTriangleContact(const CCollisionLine& line, Vertices vertices,
                                            const CCollisionTriangle& triangle, const CCollisionTrianglePlane& plane,
                                            CCollisionContact& contact, float& best, CStoredTriangle* stored);
    /// Probes from `point` to height `endZ`. A miss makes the stored triangle invalid.
    static bool VerticalSegmentHitsTriangle(const CVector& point, float endZ, CStoredTriangle& stored, CVector& hit);

    // Posed models; lines and results are in world space.
    /// Returns the number of contacts, at most one for each sphere of A. A's lines are tested only as far as both
    /// line arrays have entries; the caller starts each fraction at 1.
    static int ModelVsModel(const CMatrix& matrixA, const CCollisionModel& a, const CMatrix& matrixB,
                            const CCollisionModel& b, CContactBuffer& contacts,
                            std::span<CCollisionContact> lineContacts = {}, std::span<float> lineFractions = {});
    static bool LineHitsModel(const CCollisionLine& line, const CMatrix& matrix, const CCollisionModel& model,
                              CSurfaceFilter filter = {});
    static bool LineModelNearestHit(const CCollisionLine& line, const CMatrix& matrix, const CCollisionModel& model,
                                    CCollisionContact& contact, float& best, CSurfaceFilter filter = {});
    static bool VerticalLineModelNearestHit(const CCollisionLine& line, const CMatrix& matrix,
                                            const CCollisionModel& model, CCollisionContact& contact, float& best,
                                            bool ignoreGlassAndMesh = false, CStoredTriangle* stored = nullptr);
};

float DistancePointToSegment(const CVector& start, const CVector& end, const CVector& point);
