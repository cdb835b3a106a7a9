/*
 * Turns shapes into triangle strips in the current state of the brush. Boxes and prisms become
 * solids, solids become quads and faces, and cylinders and ellipsoids become tubes. All of them
 * end in AddStrip, the one place where the placement is applied, so everything before it works in
 * unplaced coordinates. Corner order matters throughout, since it decides which side of a face is
 * the front.
 */
#include "sample/writers/Mesh.h"

#include "base/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sample {
namespace {

constexpr CVector kUp{0.0f, 0.0f, 1.0f};

/// Points out of the side from which the corners run anticlockwise; zero when they enclose nothing.
CVector GetAreaNormal(const std::vector<CVector>& corners) {
    // Sums the cross products of a fan around corner 0, so the length is twice the area: a unit
    // square in the xy plane gives (0, 0, 2).
    CVector sum;
    for (size_t i = 2; i < corners.size(); ++i) {
        sum += CrossProduct(corners[i - 1] - corners[0], corners[i] - corners[0]);
    }
    return sum;
}

/// Turns every triangle of a strip over.
void TurnOver(std::vector<MeshVertex>& strip) {
    // Winding alternates along a strip. Reversing an odd number of vertices turns each triangle
    // over, but with an even number the shift in parity cancels that out.
    if (strip.size() % 2 == 1) {
        std::reverse(strip.begin(), strip.end());
    } else if (strip.size() == 4) {
        // Swapping the middle two keeps the same diagonal and needs no extra vertex.
        std::swap(strip[1], strip[2]);
    } else if (!strip.empty()) {
        // Repeating the first vertex shifts the parity of all the triangles behind it, at the cost
        // of one without area.
        strip.insert(strip.begin(), MeshVertex(strip.front()));
    }
}

/// A unit vector square to `axis`, as near to `wanted` as there is one.
CVector GetSquareTo(const CVector& axis, const CVector& wanted) {
    const CVector rest = wanted - axis * DotProduct(wanted, axis);
    // When `wanted` runs along the axis nothing is left of it, so another direction has to serve:
    // with both along +x the result is +y.
    return rest.LengthSquared() > 1.0e-6f ? rest.Normalised() : CrossProduct(kUp, axis).Normalised();
}

} // namespace

CVector2D UvRect::At(float across, float down) const {
    return {Lerp(topLeft.x, bottomRight.x, across), Lerp(topLeft.y, bottomRight.y, down)};
}

Mesh& Mesh::Use(const Material& material) {
    // If the material is new, the search ends at materials.size(), which is the index that
    // push_back then fills. Equal materials share one entry.
    brush.material = static_cast<size_t>(std::find(materials.begin(), materials.end(), material) - materials.begin());
    if (brush.material == materials.size()) {
        materials.push_back(material);
    }
    return *this;
}

Mesh& Mesh::Tint(RgbaColour colour) {
    brush.colour = colour;
    return *this;
}

Mesh& Mesh::Bind(const BoneWeights& bones) {
    brush.bones = bones;
    return *this;
}

Mesh& Mesh::Place(const CMatrix& placement) {
    brush.placement = placement;
    return *this;
}

Mesh& Mesh::MapTo(const UvRect& area) {
    brush.area = area;
    // A tile size other than zero would take precedence over the area.
    brush.tileSize = {};
    return *this;
}

Mesh& Mesh::Tile(float width, float height) {
    brush.tileSize = {width, height};
    return *this;
}

MeshVertex Mesh::MakeVertex(const CVector& position, const CVector& normal, const CVector2D& uv) const {
    return {position, normal, uv, brush.colour, brush.bones};
}

Mesh& Mesh::AddStrip(std::vector<MeshVertex> vertices) {
    // Gives the strip a default material, so that its index names an entry even if Use was never
    // called.
    if (materials.empty()) {
        Use({});
    }
    const CMatrix& placement = brush.placement;
    const CMatrix inverse = placement.Inverse();
    for (MeshVertex& vertex : vertices) {
        vertex.position = placement.TransformPoint(vertex.position);
        // Normals go through the inverse transpose to stay square to a surface that is scaled
        // unevenly. Doubling x turns (1, 1, 0) into (0.5, 1, 0) before it is normalised.
        vertex.normal = RotateVectorByTranspose(vertex.normal, inverse).NormalisedOr(kUp);
    }
    // A mirroring placement has a negative determinant and reverses the winding, so the strip is
    // turned over to keep its front outside.
    if (DotProduct(CrossProduct(placement.right, placement.forward), placement.up) < 0.0f) {
        TurnOver(vertices);
    }
    strips.push_back({brush.material, std::move(vertices)});
    return *this;
}

std::vector<MeshVertex> Mesh::MakeFace(const std::vector<CVector>& corners) const {
    if (corners.size() < 3) {
        throw std::invalid_argument("a face needs three corners");
    }
    const CVector normal = GetAreaNormal(corners).NormalisedOr(kUp);
    // The first edge sets the direction of u, which is why the choice of first corner turns the
    // texture.
    const CVector right = GetSquareTo(normal, corners[1] - corners[0]);
    const CVector up = CrossProduct(normal, right);

    // First in units across and up the face.
    std::vector<MeshVertex> face;
    // Starting the bounds at zero does not widen them, because corner 0 itself lies at (0, 0).
    CVector2D low;
    CVector2D high;
    for (const CVector& corner : corners) {
        const CVector2D flat(DotProduct(corner - corners[0], right), DotProduct(corner - corners[0], up));
        low = {std::min(low.x, flat.x), std::min(low.y, flat.y)};
        high = {std::max(high.x, flat.x), std::max(high.y, flat.y)};
        face.push_back(MakeVertex(corner, normal, flat));
    }
    // The second pass replaces the flat coordinates kept in uv, as it needs the bounds of the
    // whole face.
    const bool tiled = brush.tileSize != CVector2D();
    const CVector2D size = tiled ? brush.tileSize : high - low;
    for (MeshVertex& vertex : face) {
        const float across = size.x > 0.0f ? (vertex.uv.x - low.x) / size.x : 0.0f;
        // Flipped because v = 0 is the top of the image. With tiles 2 high, a face 6 high runs
        // from 1 at the bottom to -2 at the top. A face without height gets 1.
        const float down = 1.0f - (size.y > 0.0f ? (vertex.uv.y - low.y) / size.y : 0.0f);
        vertex.uv = tiled ? CVector2D(across, down) : brush.area.At(across, down);
    }
    return face;
}

/// Zigzags between the two ends of the outline.
void Mesh::AddOutline(const std::vector<MeshVertex>& corners) {
    std::vector<MeshVertex> strip;
    for (size_t i = 0; i < corners.size(); ++i) {
        // Takes corners from the front and the back in turn: five of them give 0, 4, 1, 3, 2. This
        // covers the outline without overlap only if it is convex.
        strip.push_back(corners[i % 2 == 0 ? i / 2 : corners.size() - 1 - i / 2]);
    }
    AddStrip(std::move(strip));
}

Mesh& Mesh::AddFace(const std::vector<CVector>& corners) {
    AddOutline(MakeFace(corners));
    return *this;
}

Mesh& Mesh::AddQuad(const CVector& bottomLeft, const CVector& bottomRight, const CVector& topRight,
                    const CVector& topLeft) {
    std::vector<MeshVertex> face = MakeFace({bottomLeft, bottomRight, topRight, topLeft});
    // MakeFace maps by the bounding rectangle, which would leave the slanted sides of a trapezium
    // inside the texture. Here each corner is pinned to a corner of the area instead; tiled faces
    // keep their measured coordinates.
    if (brush.tileSize == CVector2D()) {
        face[0].uv = brush.area.At(0.0f, 1.0f);
        face[1].uv = brush.area.At(1.0f, 1.0f);
        face[2].uv = brush.area.At(1.0f, 0.0f);
        face[3].uv = brush.area.At(0.0f, 0.0f);
    }
    AddOutline(face);
    return *this;
}

Mesh& Mesh::AddBox(const CVector& min, const CVector& max) {
    return AddPrism({min, {max.x, min.y, min.z}, {max.x, max.y, min.z}, {min.x, max.y, min.z}},
                    {0.0f, 0.0f, max.z - min.z});
}

Mesh& Mesh::AddSolid(const std::vector<CVector>& bottom, const std::vector<CVector>& top) {
    if (bottom.size() != top.size()) {
        throw std::invalid_argument("the outlines of a solid differ in their number of corners");
    }
    for (size_t i = 0; i < bottom.size(); ++i) {
        const size_t next = (i + 1) % bottom.size();
        AddQuad(bottom[i], bottom[next], top[next], top[i]);
    }
    // An end may have shrunk to a ridge or a point.
    for (const std::vector<CVector>& end : {top, std::vector<CVector>(bottom.rbegin(), bottom.rend())}) {
        // The bottom is reversed so that it faces away from the top. An end without area has no
        // normal to build a face from, so it is left open.
        if (!GetAreaNormal(end).IsZero()) {
            AddFace(end);
        }
    }
    return *this;
}

Mesh& Mesh::AddPrism(std::vector<CVector> outline, const CVector& sweep) {
    // AddSolid needs the corners anticlockwise as seen from beyond the top, so an outline that
    // faces against the sweep is reversed.
    if (DotProduct(GetAreaNormal(outline), sweep) < 0.0f) {
        std::reverse(outline.begin(), outline.end());
    }
    std::vector<CVector> top = outline;
    for (CVector& corner : top) {
        corner += sweep;
    }
    return AddSolid(outline, top);
}

Mesh& Mesh::AddTube(const std::vector<TubeRing>& rings, int sides, const CVector& across) {
    if (rings.size() < 2 || sides < 3) {
        throw std::invalid_argument("a tube needs two rings and three sides");
    }
    float length = 0.0f;
    std::vector<float> distances = {0.0f};
    for (size_t i = 1; i < rings.size(); ++i) {
        // Distances along the centres space the texture by length: rings at 0, 1 and 4 get shares
        // of 0, 0.25 and 1.
        distances.push_back(length += Distance(rings[i - 1].centre, rings[i].centre));
    }

    // Each loop ends on its first point again, where the texture meets itself.
    std::vector<std::vector<MeshVertex>> loops(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        const TubeRing& ring = rings[i];
        // The end rings stand in for their missing neighbour, so their axis comes from a single
        // segment.
        const TubeRing& before = rings[i > 0 ? i - 1 : i];
        const TubeRing& after = rings[std::min(i + 1, rings.size() - 1)];
        const CVector axis = (after.centre - before.centre).NormalisedOr(kUp);
        const CVector first = GetSquareTo(axis, across);
        const CVector second = CrossProduct(first, axis);
        const float depth = ring.depth >= 0.0f ? ring.depth : ring.radius;
        const CVector taper = axis * (before.radius - after.radius);
        for (int side = 0; side <= sides; ++side) {
            const float share = static_cast<float>(side) / static_cast<float>(sides);
            // The last point reuses angle 0 to coincide exactly with the first, while `share`
            // still reaches 1 for the texture.
            const float angle = side < sides ? share * kTwoPi : 0.0f;
            const CVector position =
                ring.centre + first * (ring.radius * std::sin(angle)) - second * (depth * std::cos(angle));
            // The radii are exchanged compared with the position, because the normal of an ellipse
            // leans towards its shorter radius.
            const CVector outward =
                (first * (depth * std::sin(angle)) - second * (ring.radius * std::cos(angle))).NormalisedOr({});
            // The taper tilts the normal along the axis. If the radius falls from 2 to 1 over a
            // length of 1, both parts are equal and the tilt is 45 degrees. At a pole `outward` is
            // zero and the taper alone points the normal outwards.
            const CVector normal = (outward * Distance(before.centre, after.centre) + taper).NormalisedOr(axis);
            const CVector2D uv = brush.area.At(share, length > 0.0f ? distances[i] / length : 0.0f);
            loops[i].push_back(MakeVertex(position, normal, uv));
            if (ring.bones[0].bone != TubeRing::kBrushBone) {
                loops[i].back().bones = ring.bones;
            }
        }
    }

    for (size_t i = 1; i < loops.size(); ++i) {
        std::vector<MeshVertex> band;
        for (size_t side = 0; side < loops[i].size(); ++side) {
            // The later ring comes first in each pair, which makes the band face outwards. Eight
            // sides give 18 vertices and 16 triangles.
            band.insert(band.end(), {loops[i][side], loops[i - 1][side]});
        }
        AddStrip(std::move(band));
    }
    AddTubeCap(loops.front(), false);
    AddTubeCap(loops.back(), true);
    return *this;
}

void Mesh::AddTubeCap(std::vector<MeshVertex> ring, bool atEnd) {
    // Drops the repeated seam point, which is no corner of the cap.
    ring.pop_back();
    if (atEnd) {
        // The points run anticlockwise as seen from before the start, so the cap at the far end
        // needs them the other way round.
        std::reverse(ring.begin(), ring.end());
    }
    std::vector<CVector> corners;
    for (const MeshVertex& vertex : ring) {
        corners.push_back(vertex.position);
    }
    if (GetAreaNormal(corners).IsZero()) {
        return;
    }
    std::vector<MeshVertex> cap = MakeFace(corners);
    for (MeshVertex& vertex : cap) {
        // MakeFace took the bones of the brush, but the cap must move with its ring.
        vertex.bones = ring.front().bones;
    }
    AddOutline(cap);
}

Mesh& Mesh::AddCylinder(const CVector& from, const CVector& to, float radius, int sides) {
    return AddTube({{from, radius}, {to, radius}}, sides);
}

Mesh& Mesh::AddEllipsoid(const CVector& centre, const CVector& radii, int sides, int bands) {
    std::vector<TubeRing> rings;
    for (int band = 0; band <= bands; ++band) {
        const float angle = kPi * static_cast<float>(band) / static_cast<float>(bands);
        // In floating point sin(pi) is not quite 0. An exact 0 makes the pole a single point, for
        // which AddTubeCap adds no cap.
        const float width = band == 0 || band == bands ? 0.0f : std::sin(angle);
        rings.push_back({centre + kUp * (radii.z * std::cos(angle)), radii.x * width, radii.y * width});
    }
    return AddTube(rings, sides);
}

Mesh& Mesh::Add(const Mesh& other) {
    const size_t ownMaterial = brush.material;
    for (const MeshStrip& strip : other.strips) {
        // Only the material passes through the brush; the vertices keep their own colours and
        // bones.
        Use(other.materials[strip.material]).AddStrip(strip.vertices);
    }
    brush.material = ownMaterial;
    return *this;
}

Mesh& Mesh::Shade(const std::function<RgbaColour(const MeshVertex&)>& shade) {
    for (MeshStrip& strip : strips) {
        for (MeshVertex& vertex : strip.vertices) {
            // The callback sees positions and normals with the placement already applied.
            vertex.colour = shade(vertex);
        }
    }
    return *this;
}

size_t Mesh::CountTriangles() const {
    size_t count = 0;
    for (const MeshStrip& strip : strips) {
        // Raising the size to 2 first keeps the unsigned subtraction from wrapping on shorter
        // strips. Triangles without area, such as TurnOver may add, are counted too.
        count += std::max<size_t>(strip.vertices.size(), 2) - 2;
    }
    return count;
}

} // namespace sample
