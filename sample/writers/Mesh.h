#pragma once

#include "base/Matrix.h"
#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "render/scene/PackedMesh.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace sample {

constexpr RgbaColour kWhite{255, 255, 255};

struct Material {
    bool operator==(const Material&) const = default;

    std::string texture; ///< Without one the game draws glass, and world geometry leaves the surface out.
    RgbaColour colour = kWhite;
    /// Above 0 the surface is shiny; not for alpha-tested textures. It then names the texture "xv_vehicleenv128",
    /// which the "generic" dictionary must list.
    float reflection = 0.0f;
};

struct BoneWeight {
    int bone = 0; ///< Index in the skeleton.
    float weight = 0.0f;
};
using BoneWeights = std::array<BoneWeight, PackedMeshVertex::kBonesPerVertex>;

constexpr BoneWeights OnBone(int bone) {
    return {{{bone, 1.0f}}};
}
constexpr BoneWeights BetweenBones(int first, int second, float secondShare = 0.5f) {
    return {{{first, 1.0f - secondShare}, {second, secondShare}}};
}

struct MeshVertex {
    CVector position;
    CVector normal{0.0f, 0.0f, 1.0f}; ///< Coloured meshes do not store it, but may be shaded by it.
    CVector2D uv = {};                ///< v = 0 is the top of the image.
    RgbaColour colour = kWhite;       ///< Coloured meshes only: 5 bits a channel, and opaque or not.
    BoneWeights bones = OnBone(0);    ///< Skinned meshes only.
};

/// Seen from the front, vertices 0, 2, 1 run anticlockwise.
struct MeshStrip {
    size_t material = 0;
    std::vector<MeshVertex> vertices;
};

/// A part of a texture, by its top left and bottom right corners. Values beyond 1 repeat it.
struct UvRect {
    CVector2D At(float across, float down) const;

    CVector2D topLeft{0.0f, 0.0f};
    CVector2D bottomRight{1.0f, 1.0f};
};

/// One cross-section of a tube.
struct TubeRing {
    CVector centre;
    float radius = 0.0f;
    float depth = -1.0f; ///< The second radius of an oval; negative for a circle.
    BoneWeights bones = {{{kBrushBone, 1.0f}}};

    static constexpr int kBrushBone = -1; ///< Stands for the bones of the brush.
};

/// Triangle strips with their materials, built up shape by shape:
///
///     Mesh crate;
///     crate.Use({"planks"}).AddBox({-1, -1, 0}, {1, 1, 2});
///
/// Use, Tint, Bind, Place, MapTo and Tile set the brush, which applies to every shape added afterwards.
class Mesh {
public:
    explicit Mesh(PackedMeshKind meshKind = PackedMeshKind::Rigid) : kind(meshKind) {}

    Mesh& Use(const Material& material);
    Mesh& Tint(RgbaColour colour);
    Mesh& Bind(const BoneWeights& bones);
    /// Moves the shapes into place. It may scale or mirror them.
    Mesh& Place(const CMatrix& placement);
    /// Stretches this part of the texture over each face.
    Mesh& MapTo(const UvRect& area);
    /// Repeats the texture every so many units across and down each face, until the next MapTo.
    Mesh& Tile(float width, float height);

    /// Takes the vertices as they are, but for the placement.
    Mesh& AddStrip(std::vector<MeshVertex> vertices);
    /// A flat, convex face whose corners run anticlockwise as seen from the front. The edge from the first corner to
    /// the second is level with the bottom of the texture.
    Mesh& AddFace(const std::vector<CVector>& corners);
    /// A face that takes the texture's corners, from its bottom left anticlockwise, whatever its shape.
    Mesh& AddQuad(const CVector& bottomLeft, const CVector& bottomRight, const CVector& topRight,
                  const CVector& topLeft);
    Mesh& AddBox(const CVector& min, const CVector& max);
    /// A closed solid between two convex outlines with equally many corners, which run anticlockwise as seen from
    /// beyond `top`: a wedge, a roof, a car's cabin.
    Mesh& AddSolid(const std::vector<CVector>& bottom, const std::vector<CVector>& top);
    /// A convex outline, swept along `sweep`. Its corners may run either way.
    Mesh& AddPrism(std::vector<CVector> outline, const CVector& sweep);

    /// A smooth, closed tube through the rings: a limb, when they name their bones. The texture wraps round it once,
    /// with its top at the first ring. `across` is the direction of each ring's first radius.
    Mesh& AddTube(const std::vector<TubeRing>& rings, int sides = 8, const CVector& across = {1.0f, 0.0f, 0.0f});
    Mesh& AddCylinder(const CVector& from, const CVector& to, float radius, int sides = 8);
    /// The texture's top is at the upper pole, and its middle faces +y.
    Mesh& AddEllipsoid(const CVector& centre, const CVector& radii, int sides = 8, int bands = 6);

    /// Adds the strips of another mesh with their materials, moved by the placement.
    Mesh& Add(const Mesh& other);
    /// Gives every vertex so far a new colour: the way to bake light into a coloured mesh.
    Mesh& Shade(const std::function<RgbaColour(const MeshVertex&)>& shade);

    size_t CountTriangles() const;

    PackedMeshKind kind = PackedMeshKind::Rigid;
    std::vector<Material> materials;
    std::vector<MeshStrip> strips;

private:
    struct Brush {
        size_t material = 0;
        RgbaColour colour = kWhite;
        BoneWeights bones = OnBone(0);
        CMatrix placement;
        UvRect area;
        CVector2D tileSize; ///< Zero while `area` is in use.
    };

    MeshVertex MakeVertex(const CVector& position, const CVector& normal, const CVector2D& uv) const;
    std::vector<MeshVertex> MakeFace(const std::vector<CVector>& corners) const;
    void AddOutline(const std::vector<MeshVertex>& corners);
    void AddTubeCap(std::vector<MeshVertex> ring, bool atEnd);

    Brush brush;
};

} // namespace sample
