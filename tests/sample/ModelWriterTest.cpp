/*
 * Sends meshes through the model writer and back through the game's own reader, then checks the
 * geometry that comes out. RoundTrip does the journey and turns packed vertices back into plain
 * ones, so the tests on solids and texture repeats see what the game would see, rounding included.
 * The last test hands WriteModel models that it must refuse.
 */
#include "sample/writers/ModelWriter.h"

#include "base/ByteReader.h"
#include "base/ScopedValue.h"
#include "render/scene/MeshUnpack.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMeshSet.h"
#include "support/SceneFixture.h"

namespace {

using sample::Mesh;
using sample::Model;

/// The strips of a mesh, as the game decodes them from its file.
std::vector<std::vector<sample::MeshVertex>> RoundTrip(const Mesh& mesh) {
    // Has to be set before the model is read, since the loop below goes back to the packed bytes
    // of each record.
    const ScopedValue keep(SceneMeshSet::keepPackedData, true);
    const test::GroupPtr group = test::ReadModel(Model::Simple("shape", mesh));
    // Only a reference: the geometry belongs to the group, which must stay alive until the strips
    // are copied out.
    const SceneGeometry& geometry = *group->GetFirstElement()->geometry;
    std::vector<std::vector<sample::MeshVertex>> strips;
    for (const PackedMeshRecord& record : geometry.records) {
        const size_t units = ByteReader(geometry.GetRecordData(record)).ReadU16();
        EXPECT_LE(units, 2047u);
        const std::vector<PackedStrip> packedStrips = GetRecordStrips(geometry, record).value();
        for (const PackedStrip& strip : packedStrips) {
            strips.emplace_back(strip.GetVertexCount());
            for (uint32_t i = 0; i < strip.GetVertexCount(); ++i) {
                const PackedMeshVertex packed = strip.GetVertex(i);
                sample::MeshVertex& vertex = strips.back()[i];
                for (int axis = 0; axis < 3; ++axis) {
                    // Positions are fractions of the mesh's scale around its offset: a packed
                    // 16384 gives half the scale plus the offset.
                    vertex.position[axis] =
                        packed.position[axis] / 32768.0f * geometry.header.scale[axis] + geometry.header.offset[axis];
                    vertex.normal[axis] = packed.normal[axis] / 127.0f;
                }
                // A byte spans two uvScale units, so 255 with a scale of 1 gives 2.
                vertex.uv = {packed.texCoord[0] / 255.0f * 2 * record.uvScale[0],
                             packed.texCoord[1] / 255.0f * 2 * record.uvScale[1]};
            }
        }
    }
    return strips;
}

TEST(ModelWriter, SolidsAreClosedAndFaceOutwards) {
    // Scaling x by -2 doubles the volume and also turns the winding over, so the mirrored shapes
    // come out negative unless the writer's side turns it back.
    const CMatrix mirror = CMatrix::Translation({9, 0, 0}) * CMatrix::Scaling(-2, 1, 1);
    const std::vector<CVector> triangle = {{0, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    Mesh many;
    for (int i = 0; i < 100; ++i) {
        many.Place(CMatrix::Translation({0, 0, static_cast<float>(i)})).Add(Mesh().AddBox({}, {1, 1, 0.5f}));
    }
    // Each number is the exact volume: the first box is 2 * 3 * 4 = 24, and the four-sided
    // cylinder of radius 2 has a square base of 8 over a length of 5, so 40.
    const std::pair<Mesh, float> cases[] = {
        {Mesh().AddBox({1, 2, 3}, {3, 5, 7}), 24},
        {Mesh().Place(mirror).AddBox({1, 2, 3}, {3, 5, 7}), 48},
        {Mesh().AddPrism(triangle, {-4, 0, 0}), 12},
        {Mesh().Place(mirror).AddPrism(triangle, {4, 0, 0}), 24},
        {Mesh().AddCylinder({1, 1, 1}, {6, 1, 1}, 2, 4), 40},
        {Mesh().Place(mirror).AddCylinder({1, 1, 1}, {1, 1, -4}, 2, 4), 80},
        {Mesh().AddTube({{{0, 0, 1}, 3}, {{0, 0, 3}, 0}}, 4), 12},
        {Mesh().AddEllipsoid({5, 5, 5}, {1, 2, 3}, 4, 2), 8},
        {many, 50},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(&shape - cases);
        float volume = 0.0f;
        for (const std::vector<sample::MeshVertex>& strip : RoundTrip(shape.first)) {
            for (uint32_t i = 0; i + 2 < strip.size(); ++i) {
                // Winding alternates along a strip, so the corners come from the helper instead of
                // being taken as i, i + 1, i + 2.
                const auto [a, b, c] = GetStripTriangle(0, i);
                const CVector area =
                    CrossProduct(strip[b].position - strip[a].position, strip[c].position - strip[a].position);
                // Adds the signed volume of the tetrahedron between the origin and this triangle.
                // Over a closed surface facing outwards the sum is the volume of the solid; a hole
                // or a flipped face changes it.
                volume += DotProduct(strip[a].position, area) / 6.0f;
                // Zero is allowed for triangles without area, and the small margin takes up
                // rounding in the packed values.
                EXPECT_GE(DotProduct(strip[a].normal, area), -0.001f);
            }
        }
        EXPECT_NEAR(volume, shape.second, 0.1f);
    }
}

TEST(ModelWriter, WholeRepeatsOfATextureStayExact) {
    // One repeat covers 2 by 3 units, so the quad of 14 by 9 holds 7 by 3 whole repeats; v runs
    // from 3 at z = 0 down to 0 at z = 9.
    const auto strips = RoundTrip(Mesh().Tile(2, 3).AddQuad({0, 0, 0}, {14, 0, 0}, {14, 0, 9}, {0, 0, 9}));
    for (const sample::MeshVertex& vertex : strips.at(0)) {
        EXPECT_NEAR(vertex.uv.x, vertex.position.x / 2, 0.001f);
        EXPECT_NEAR(vertex.uv.y, 3 - vertex.position.z / 3, 0.001f);
    }
}

TEST(ModelWriter, RefusesWhatTheGameCouldNotUse) {
    const Mesh box = Mesh().AddBox({}, {1, 1, 1});
    // Building these models must succeed, as only WriteModel is expected to throw. In "breadth
    // first", d hangs on b but comes after c, so b's children do not follow it directly; "stray
    // bone" binds to bone 1 of a skeleton that has only bone 0.
    const Model cases[] = {
        Model::Simple("empty", Mesh()),
        Model::Simple("long name", Mesh().Use({std::string(32, 'x')}).AddBox({}, {1, 1, 1})),
        Model::Skinned("no skeleton", {}, box),
        Model::Skinned("breadth first", {{"a"}, {"b", 1, 0}, {"c", 2, 0}, {"d", 3, 1}}, box),
        Model::Skinned("stray bone", {{"a"}}, Mesh().Bind(sample::OnBone(1)).AddBox({}, {1, 1, 1})),
    };
    for (const Model& model : cases) {
        EXPECT_THROW(sample::WriteModel(model), std::invalid_argument) << model.frames[0].name;
    }
}

} // namespace
