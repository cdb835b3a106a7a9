#pragma once

#include "sample/Bytes.h"
#include "world/collision/CollisionModel.h"

#include <string_view>
#include <vector>

namespace sample {

/// The collision shape of one model, in model space. Its bounds follow from what is added. Anything that the file
/// format cannot hold throws.
class CollisionShape {
public:
    /// A body that moves collides through its spheres only.
    CollisionShape& AddSphere(const CVector& centre, float radius, SurfaceKind surface = SurfaceKind::Default,
                              uint8_t piece = 0);
    CollisionShape& AddBox(const CVector& min, const CVector& max, SurfaceKind surface = SurfaceKind::Default,
                           uint8_t piece = 0);
    /// The corners run clockwise seen from the front: from above, for ground.
    CollisionShape& AddTriangle(const CVector& a, const CVector& b, const CVector& c,
                                SurfaceKind surface = SurfaceKind::Default);
    CollisionShape& AddQuad(const CVector& a, const CVector& b, const CVector& c, const CVector& d,
                            SurfaceKind surface = SurfaceKind::Default);
    /// A level rectangle that faces up.
    CollisionShape& AddFloor(const CVector2D& min, const CVector2D& max, float height,
                             SurfaceKind surface = SurfaceKind::Default);
    /// Widens the bounds beyond the primitives, say to a car's wheels or a tree's crown.
    CollisionShape& IncludeInBounds(const CVector& point);

    CBox3D GetBoundingBox() const;
    CSphere3D GetBoundingSphere() const;
    /// A record without its tag, size and name.
    Bytes WriteBody() const;

private:
    uint16_t IndexOfVertex(const CVector& point);

    std::vector<CCollisionSphere> spheres;
    std::vector<CCollisionBox> boxes;
    std::vector<CVector> vertices;
    std::vector<CCollisionTriangle> triangles;
    std::vector<CSphere3D> extents; ///< Everything that the bounds must hold; a point has radius 0.
};

/// Builds a collision file, for a COLFILE line or for the image archive.
class CollisionWriter {
public:
    /// The name is the model's, of at most 23 characters.
    CollisionWriter& Add(std::string_view modelName, const CollisionShape& shape);
    const Bytes& GetBytes() const { return bytes; }

private:
    Bytes bytes;
};

} // namespace sample
