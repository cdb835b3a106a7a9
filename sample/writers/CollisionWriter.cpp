/*
 * Gathers spheres, boxes and triangles for a model and writes them as a COLL record with its
 * bounds in front. Whatever is added also leaves an entry in `extents`, and both bounds are worked
 * out from that list alone when they are asked for. Triangles refer to a shared vertex list that
 * IndexOfVertex fills. CollisionWriter turns each shape into a body, puts the tag, size and name
 * before it and appends the record to the file.
 */
#include "sample/writers/CollisionWriter.h"

#include "base/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sample {

namespace {

constexpr size_t kNameSize = 24;
constexpr size_t kMaxBodySize = 102400;
constexpr float kMaxCoordinate = 256.0f;

/// The game tests against the inside of a bounding box, so the box of a flat mesh needs some thickness.
constexpr float kMinThickness = 0.1f;

template <class Primitive>
void WriteSurfaceAndPiece(ByteWriter& out, const Primitive& primitive) {
    out.Write(primitive.surface);
    out.WriteU8(primitive.piece);
    out.WriteZeros(2);
}

void WriteCount(ByteWriter& out, size_t count) {
    out.WriteU32(static_cast<uint32_t>(count));
}

} // namespace

CollisionShape& CollisionShape::AddSphere(const CVector& centre, float radius, SurfaceKind surface, uint8_t piece) {
    spheres.push_back({{centre, radius}, surface, piece});
    extents.push_back({centre, radius});
    return *this;
}

CollisionShape& CollisionShape::AddBox(const CVector& min, const CVector& max, SurfaceKind surface, uint8_t piece) {
    boxes.push_back({{min, max}, surface, piece});
    // All eight corners go in because GetBoundingSphere measures the distance to each extent. Once
    // other shapes shift the centre, the farthest corner need be neither min nor max.
    for (const float x : {min.x, max.x}) {
        for (const float y : {min.y, max.y}) {
            IncludeInBounds({x, y, min.z}).IncludeInBounds({x, y, max.z});
        }
    }
    return *this;
}

CollisionShape& CollisionShape::AddTriangle(const CVector& a, const CVector& b, const CVector& c, SurfaceKind surface) {
    triangles.push_back({IndexOfVertex(a), IndexOfVertex(b), IndexOfVertex(c), surface});
    return *this;
}

CollisionShape& CollisionShape::AddQuad(const CVector& a, const CVector& b, const CVector& c, const CVector& d,
                                        SurfaceKind surface) {
    // The cut runs from a to c, so the corners must follow the outline in order; both halves then
    // keep the same winding.
    return AddTriangle(a, b, c, surface).AddTriangle(a, c, d, surface);
}

CollisionShape& CollisionShape::AddFloor(const CVector2D& min, const CVector2D& max, float height,
                                         SurfaceKind surface) {
    // From (0, 0) to (1, 1) the corners run (0, 0), (0, 1), (1, 1), (1, 0), which is clockwise
    // seen from above.
    return AddQuad({min, height}, {min.x, max.y, height}, {max, height}, {max.x, min.y, height}, surface);
}

CollisionShape& CollisionShape::IncludeInBounds(const CVector& point) {
    extents.push_back({point, 0.0f});
    return *this;
}

uint16_t CollisionShape::IndexOfVertex(const CVector& point) {
    const auto known = std::ranges::find(vertices, point);
    // A point that is already known passed the coordinate limit when it was first added, and its
    // extent is in the list too.
    if (known != vertices.end()) {
        return static_cast<uint16_t>(known - vertices.begin());
    }
    if (!(std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}) <= kMaxCoordinate)) {
        throw std::invalid_argument("A collision vertex lies more than 256 units from its model's origin");
    }
    vertices.push_back(point);
    IncludeInBounds(point);
    // The index would wrap only after 65536 vertices. WriteBody refuses a shape long before that,
    // as its limit of 102400 bytes holds fewer than 8534 vertices of 12 bytes.
    return static_cast<uint16_t>(vertices.size() - 1);
}

CBox3D CollisionShape::GetBoundingBox() const {
    if (extents.empty()) {
        return {};
    }
    // Starts from a real extent and not from a default box, which could pull an unrelated point
    // into the bounds.
    CBox3D box = {extents[0].centre, extents[0].centre};
    for (const CSphere3D& extent : extents) {
        const CVector reach(extent.radius, extent.radius, extent.radius);
        box.Include(extent.centre - reach);
        box.Include(extent.centre + reach);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Splits the missing thickness between both sides: a level floor has height 0 and gets
        // 0.05 below and 0.05 above, while an axis that already measures 0.1 or more gets nothing.
        const float padding = std::max(kMinThickness - box.Size()[axis], 0.0f) * 0.5f;
        box.min[axis] -= padding;
        box.max[axis] += padding;
    }
    return box;
}

CSphere3D CollisionShape::GetBoundingSphere() const {
    const CBox3D box = GetBoundingBox();
    CSphere3D sphere = {(box.min + box.max) * 0.5f, 0.0f};
    for (const CSphere3D& extent : extents) {
        // Reaches to the farthest extent and not to the corner of the box, which gives a tighter
        // fit: a lone sphere of radius 2 keeps radius 2, where half the box's diagonal would be
        // about 3.46.
        sphere.radius = std::max(sphere.radius, Distance(extent.centre, sphere.centre) + extent.radius);
    }
    return sphere;
}

Bytes CollisionShape::WriteBody() const {
    ByteWriter out(kMaxBodySize);
    const CSphere3D boundingSphere = GetBoundingSphere();
    const CBox3D boundingBox = GetBoundingBox();
    out.WriteF32(boundingSphere.radius);
    out.WriteVector(boundingSphere.centre);
    out.WriteVector(boundingBox.min);
    out.WriteVector(boundingBox.max);

    WriteCount(out, spheres.size());
    for (const CCollisionSphere& sphere : spheres) {
        out.WriteF32(sphere.radius);
        out.WriteVector(sphere.centre);
        WriteSurfaceAndPiece(out, sphere);
    }
    WriteCount(out, 0); // Lines, which the game would skip.
    WriteCount(out, boxes.size());
    for (const CCollisionBox& box : boxes) {
        out.WriteVector(box.min);
        out.WriteVector(box.max);
        WriteSurfaceAndPiece(out, box);
    }
    WriteCount(out, vertices.size());
    for (const CVector& vertex : vertices) {
        out.WriteVector(vertex);
    }
    WriteCount(out, triangles.size());
    for (const CCollisionTriangle& triangle : triangles) {
        out.WriteU32(triangle.a);
        out.WriteU32(triangle.b);
        out.WriteU32(triangle.c);
        WriteSurfaceAndPiece(out, triangle);
    }
    // This one check covers all the writes above against the limit given to the constructor.
    if (!out.Ok()) {
        throw std::length_error("A collision shape is too large for one record");
    }
    return out.Take();
}

CollisionWriter& CollisionWriter::Add(std::string_view modelName, const CollisionShape& shape) {
    // Leaves at least one byte of the field after the name, so 23 characters pass and 24 do not.
    if (modelName.size() >= kNameSize) {
        throw std::invalid_argument("The model name '" + std::string(modelName) + "' is too long");
    }
    const Bytes body = shape.WriteBody();
    ByteWriter out;
    out.WriteText("COLL");
    // Counts the name field and the body but not the tag or the size itself: a body of 100 bytes
    // gives 124.
    WriteCount(out, kNameSize + body.size());
    out.WriteFixedString(modelName, kNameSize);
    out.WriteBytes(body);
    // The record is built apart and appended last, so a name or shape that throws leaves the
    // earlier records as they were.
    bytes.insert(bytes.end(), out.Bytes().begin(), out.Bytes().end());
    return *this;
}

} // namespace sample
