/*
 * Follows a mesh from its packed strips through the batches built at loading to the entries in the
 * draw list and the pixels on the screen. Sample models are written and read back through the
 * loader. Some tests inspect the batches, some take a queued entry out of the draw list, and
 * others draw a frame and probe it. The choice of pass, the size test and the reflection depend on
 * globals, which have to be set before the group is rendered.
 */
#include "render/scene/SceneMeshSet.h"

#include "base/ScopedValue.h"
#include "control/Cheats.h"
#include "display/DrawList.h"
#include "display/pgl/StreamerQueues.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/MeshUnpack.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneQuat.h"
#include "render/scene/SceneTexture.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/TextureDatabase.h"
#include "support/SceneFixture.h"
#include "world/EntityFlags.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using sample::Image;
using sample::Mesh;
using sample::Model;
using test::ColourIs;
using test::SceneFixture;
using testing::ElementsAre;

constexpr RgbaColour kRed{255, 0, 0};
constexpr RgbaColour kGreen{0, 255, 0};

// A square of 2 by 2 units around the origin in the plane y = 0, so a probe at the origin tells
// whether it was drawn.
Mesh Panel(const sample::Material& material, PackedMeshKind kind = PackedMeshKind::Rigid) {
    return Mesh(kind).Use(material).AddQuad({-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1});
}

// Replaces the root frame's transform, so moves do not add up.
void MoveTo(SceneElementGroup& group, const CVector& position) {
    group.frame->Transform(SceneMatrix::From(CMatrix::Translation(position)), SceneCombine::Replace);
}

struct Queued {
    EGameBlendMode pass = EGameBlendMode::None;
    const Display::Shader* shader = nullptr;
    Display::DrawListEntry entry;
};

/// Renders the group and takes what it queued out of the draw list again.
std::optional<Queued> Queue(SceneElementGroup& group) {
    group.Render();
    std::optional<Queued> queued;
    for (const auto& [pass, contents] : Display::gModelDrawList.GetPasses()) {
        for (const auto& [id, shaderBucket] : contents.shaders) {
            for (const auto& [key, bucket] : shaderBucket.buckets) {
                // Keeps one entry, that of the last bucket visited, so it suits groups that queue
                // a single mesh. The entry is copied because the flush below empties the list. If
                // Render queues nothing, the result stays empty.
                queued = Queued{pass, shaderBucket.shader, bucket.entries.at(0)};
            }
        }
    }
    Display::gModelDrawList.Flush(true);
    return queued;
}

TEST(SceneMeshSet, MergesGroupsOfEqualMaterialsAndTriangulatesTheirStrips) {
    // The packed data has to outlive the building of the batches, as UnpackStrips reads it again
    // below.
    const ScopedValue keep(SceneMeshSet::keepPackedData, true);
    Mesh mesh(PackedMeshKind::Coloured);
    mesh.materials = {{"", kRed}, {"", kGreen}, {"", kRed}, {"", RgbaColour{0, 0, 255}}};
    const auto strip = [](size_t material, size_t length) {
        return sample::MeshStrip{material, std::vector(length, sample::MeshVertex{.colour = {255, 25, 0, 0}})};
    };
    // Materials 0 and 2 are equal, so their strips share a batch of 7 + 2 + 1 + 5 = 15 vertices. A
    // strip of n vertices makes n - 2 triangles: 5 from the first and 3 from the last, none from
    // those of 2 and 1, whose vertices are counted all the same.
    mesh.strips = {strip(0, 7), strip(0, 2), strip(0, 1), strip(1, 3), strip(2, 5), strip(3, 2)};

    const test::GroupPtr group = test::ReadModel(Model::Simple("strips", mesh));
    const SceneElement& element = *group->GetFirstElement();
    const std::vector<SceneMeshBatch>& batches = element.meshSet->GetBatches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_THAT(batches[0].records, ElementsAre(0, 2));
    EXPECT_EQ(batches[0].vertexCount, 15u);
    EXPECT_EQ(batches[0].indexCount, 3u * (5 + 3));
    // A group whose strips make no triangle is still a batch of its own.
    EXPECT_THAT(batches[2].records, ElementsAre(3));
    EXPECT_EQ(batches[2].vertexCount, 2u);
    EXPECT_EQ(batches[2].indexCount, 0u);

    const UnpackedMesh unpacked = UnpackStrips(*element.geometry, batches[0].records);
    ASSERT_EQ(unpacked.indices.size(), batches[0].indexCount * sizeof(uint16_t));
    // The last strip starts at vertex 7 + 2 + 1 = 10, so its three triangles use 10 to 14.
    // Neighbouring triangles of a strip wind in opposite directions, and swapping two indices in
    // the first and third gives all of them the same one.
    std::array<uint16_t, 9> last{};
    std::memcpy(last.data(), &unpacked.indices[unpacked.indices.size() - sizeof(last)], sizeof(last));
    EXPECT_THAT(last, ElementsAre(10, 12, 11, 11, 12, 13, 12, 14, 13));
    // Green is 3 of 31, which is 24.7 of 255.
    EXPECT_THAT(std::vector(&unpacked.vertices[12], &unpacked.vertices[16]), ElementsAre(255, 25, 0, 0));
}

TEST(SceneMeshSet, OpensANewBatchBeforeIndicesWouldWrap) {
    Mesh mesh(PackedMeshKind::Coloured);
    // 22 strips of 3000 make 66000 vertices, more than 16-bit indices can reach. The first 21 make
    // 63000 and stay together, and the last goes whole into a second batch.
    for (int i = 0; i < 22; ++i) {
        mesh.AddStrip(std::vector<sample::MeshVertex>(3000));
    }
    const test::GroupPtr group = test::ReadModel(Model::Simple("large", mesh));
    const SceneElement& element = *group->GetFirstElement();
    ASSERT_EQ(element.meshSet->GetBatches().size(), 2u);
    EXPECT_EQ(element.meshSet->GetBatches()[0].vertexCount, 63000u);
    // Without keepPackedData the packed bytes are gone once the batches are built.
    EXPECT_TRUE(element.geometry->data.empty());
}

TEST(SceneMeshSet, DrawsAModelTexturedAtItsSizeAndPlace) {
    SceneFixture scene;
    const auto redOverGreen = [](int, int y) { return y < 8 ? kRed : kGreen; };
    scene.AddDictionary("props", {{"flag", Image::Generate(16, 16, redOverGreen)}});
    Model model("sign");
    const int arm = model.AddFrame("arm", Model::kRootFrame, CMatrix::Translation({0, 0, 1}));
    Mesh board = Mesh().Use({"flag"}).AddQuad({1, 0, -1}, {4, 0, -1}, {4, 0, 3}, {1, 0, 3});
    board.materials.push_back(board.materials[0]);
    // The quad uses the second of two equal materials, yet the colour set on materials[0] further
    // down has to reach it.
    board.strips[0].material = 1;
    model.AddPart("board", board, arm);
    const test::GroupPtr group = scene.Load(model);

    // The quad's own x from 1 to 4 and z from -1 to 3 are moved by the arm's +1 in z and then by
    // the group's (-5, 0, -3). The texture changes colour at its middle, z = -1: red above, green
    // below.
    MoveTo(*group, {-5, 0, -3});
    scene.DrawFrame(*group); // Covers x from -4 to -1 and z from -3 to 1.
    EXPECT_TRUE(ColourIs(scene.PixelAt(9, 29), 255, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelOf({-1.3f, 0, -2.6f}), 0, 255, 0));
    // Each probe lies 0.2 units beyond one of the four edges.
    for (const CVector& outside : {CVector(-4.2f, 0, 0), {-0.8f, 0, 0}, {-2, 0, 1.2f}, {-2, 0, -3.2f}}) {
        EXPECT_FALSE(scene.IsCovered(outside));
    }

    // Vehicles are painted by changing the materials that all instances share.
    group->GetFirstElement()->geometry->materials[0]->SetColour({128, 255, 255});
    scene.DrawFrame(*group);
    // The material's colour multiplies the texture's: red is 255 * 128 / 255 = 128, and the 255s
    // in green and blue meet zeros in the texture.
    EXPECT_TRUE(ColourIs(scene.PixelAt(9, 29), 128, 0, 0));
}

TEST(SceneMeshSet, DrawsOnlyTheKnownKindsOfMesh) {
    SceneFixture scene;
    scene.AddDictionary("props", {{"plain", Image(1, 1, kRed)}});
    // 12 and 15 each differ from the accepted 13 in a single bit, so it is the whole value that
    // decides. The models with unknown kinds still load; they just draw nothing.
    for (const uint32_t flags : {7, 13, 39, 12, 15}) {
        const test::GroupPtr group = scene.Load(Model::Simple("panel", Panel({"plain"}, PackedMeshKind{flags})));
        scene.DrawFrame(*group);
        EXPECT_EQ(scene.IsCovered({}), flags != 12 && flags != 15) << flags;
    }
}

TEST(SceneMeshSet, ASkinBendsAndItsClonePosesAlone) {
    SceneFixture scene;
    scene.AddDictionary("people", {{"skin", Image(1, 1, kRed)}});
    // The lower bone starts 4 above the upper one, at the origin, which is where the limb bends.
    // The middle ring of the tube belongs to both bones.
    const sample::Skeleton skeleton = {{"upper", 0, sample::kNoParent, CMatrix::Translation({0, 0, -4})},
                                       {"lower", 1, 0, CMatrix::Translation({0, 0, 4})}};
    const Mesh limb = Mesh().Use({"skin"}).AddTube({{{0, 0, -4}, 0.5f, 0.5f, sample::OnBone(0)},
                                                    {{0, 0, 0}, 0.5f, 0.5f, sample::BetweenBones(0, 1)},
                                                    {{0, 0, 4}, 0.5f, 0.5f, sample::OnBone(1)}});
    test::GroupPtr source = scene.Load(Model::Skinned("limb", skeleton, limb));
    const test::GroupPtr copy(source->Clone());
    SceneSkinHierarchy* hierarchy = SceneFrame::FindHierarchy(copy.get());
    // The cloned element is pointed at the hierarchy in the clone's own frames, so that posing it
    // leaves the source alone.
    copy->GetFirstElement()->SetSkinHierarchy(hierarchy);
    hierarchy->pose = source->GetSkinHierarchy()->pose;
    // A quarter turn about y takes z to x, so what stood at (0, 0, 3) moves to (3, 0, 0). The
    // matrices follow at the next UpdateMatrices.
    SceneQuat::Rotate(hierarchy->pose[1].rotation, {0, 1, 0}, 90.0f, SceneCombine::Replace);
    hierarchy->UpdateMatrices();

    const auto expectBent = [&](SceneElementGroup& group, bool bent) {
        scene.DrawFrame(group);
        EXPECT_TRUE(ColourIs(scene.PixelOf({0, 0, -3}), 255, 0, 0));
        EXPECT_EQ(scene.IsCovered({0, 0, 3}), !bent);
        EXPECT_EQ(scene.IsCovered({3, 0, 0}), bent);
    };
    // The source is drawn after the clone was posed and must still be straight. It is then
    // released, so the clone has to draw without it.
    expectBent(*source, false);
    source.reset();
    SceneFixture::FinishLoading();
    expectBent(*copy, true);
}

TEST(SceneMeshSet, ChoosesThePassFromAlphaTextureAndBlendMode) {
    SceneFixture scene;
    scene.bundle.WriteText("texture_meta_data_alpha_blend.csv", "leaves,\n");
    scene.bundle.WriteText("texture_meta_data_no_depth_write.csv", "smoke,\n");
    // The lists are written first, then loaded, and only then are the textures made whose names
    // they contain.
    TextureDb_LoadMapping();
    const Image image(1, 1, kRed);
    scene.AddDictionary("props", {{"plain", image}, {"leaves", image}, {"smoke", image}});

    constexpr int kNotDrawn = -1;
    // An opaque mesh stays in the pass of the current mode. With alpha below 255, from the
    // material or the group's fade, mode 1 becomes pass 4, while 5, 6 and 7 are kept. "smoke"
    // turns mode 1 into pass 6, but only when translucent. "leaves" and a missing texture lead to
    // pass 4 even at full alpha, and a fade of 0 queues nothing.
    const struct {
        const char* texture;
        uint8_t alpha;
        int fade, mode, pass;
    } cases[] = {
        {"plain", 255, 255, 2, 2}, {"plain", 128, 255, 1, 4},       {"plain", 255, 128, 1, 4},
        {"plain", 128, 255, 6, 6}, {"plain", 128, 255, 5, 5},       {"plain", 128, 255, 7, 7},
        {"smoke", 128, 255, 1, 6}, {"smoke", 255, 255, 1, 1},       {"leaves", 255, 255, 5, 4},
        {"", 255, 255, 1, 4},      {"plain", 255, 0, 1, kNotDrawn},
    };
    for (const auto& c : cases) {
        const test::GroupPtr group = scene.Load(Model::Simple("panel", Panel({c.texture, kRed.WithAlpha(c.alpha)})));
        group->alpha = c.fade;
        // Read while the group renders, so it has to be set before Queue.
        gGameBlendMode = EGameBlendMode{c.mode};
        const std::optional<Queued> queued = Queue(*group);
        EXPECT_EQ(queued ? static_cast<int>(queued->pass) : kNotDrawn, c.pass) << "case " << &c - cases;
    }
}

TEST(SceneMeshSet, FillsTheEntryFromTheMaterialAndItsTexture) {
    SceneFixture scene;
    scene.bundle.WriteText("texture_meta_data_chrome.csv", "bumper,\n");
    scene.bundle.WriteText("texture_meta_data_zbias.csv", "bumper -2.5,\n");
    TextureDb_LoadMapping();
    scene.AddDictionary("car", {{"bumper", Image(1, 1, kRed)}});
    const test::GroupPtr bumper = scene.Load(Model::Simple("bumper", Panel({"bumper", kRed, 100.0f})));
    const test::GroupPtr glass = scene.Load(Model::Simple("glass", Panel({})));

    // If nothing was queued, value() throws and the test fails here instead of checking an empty
    // entry.
    Queued queued = Queue(*bumper).value();
    EXPECT_EQ(queued.entry.polygonOffset, -2.5f);
    EXPECT_THAT(queued.entry.environment, ElementsAre(0.25f, 3, 1, 1));
    EXPECT_THAT(queued.entry.reflection, ElementsAre(1, 1, 4, 1));
    {
        // Plain glass reflects at most about half as strongly, but the shine cheat polishes it to the full.
        const ScopedValue fullShine(CCheats::fullShine, true);
        EXPECT_THAT(Queue(*glass).value().entry.reflection, ElementsAre(1.25f, 0.01f, 4, 1));
    }

    const ScopedValue scorched(CSceneLights::flatLight, true);
    const ScopedValue shadowPass(gShadowPassActive, true);
    queued = Queue(*glass).value();
    EXPECT_EQ(queued.entry.texture, SceneMeshSet::GetMissingTexture());
    // The first three numbers are the same as under the cheat; the last one falls to 0 with these
    // two flags on.
    EXPECT_THAT(queued.entry.reflection, ElementsAre(1.25f, 0.01f, 4, 0));
    EXPECT_EQ(queued.shader, Display::GetShaderVariant(
                                 {.kind = Display::EShader::LitModel, .environmentMap = true, .shadowPass = true}));
}

TEST(SceneMeshSet, LeavesOutSmallFarThingsButNotVehicles) {
    SceneFixture scene;
    const test::GroupPtr group = scene.Load(Model::Simple("panel", Panel({})));
    // At the top tier, 2 units pass the size test out to 102 units.
    const std::tuple<float, EntityType, bool> cases[] = {
        {95, EntityType::Object, true}, {115, EntityType::Object, false}, {900, EntityType::Vehicle, true}};
    for (const auto& [distance, type, drawn] : cases) {
        const ScopedValue drawing(gEntityTypeBeingDrawn, type);
        // The offset shifts what is drawn but must not count as distance: with it, the first panel
        // would be about 509 units away and fail the size test.
        const ScopedValue offset(gRenderOffset, CVector(500, 0, 0));
        MoveTo(*group, {0, distance, 0});
        const std::optional<Queued> queued = Queue(*group);
        EXPECT_EQ(queued.has_value(), drawn) << distance;
        // Checked for the panel left out as well: the render matrix is set even if nothing is
        // queued.
        EXPECT_TRUE(test::IsNear(group->GetFirstElement()->renderMatrix.position, {500, distance, 0}));
    }
}

TEST(SceneMeshSetThread, ModelsMayGoWhileTheStreamerStillBuildsThem) {
    SceneFixture scene;
    const int slot = scene.AddDictionary("props", {{"plain", Image(1, 1, kRed)}});
    const sample::Bytes file =
        sample::WriteModel(Model::Simple("ball", Mesh().Use({"plain"}).AddEllipsoid({}, {1, 1, 1})));

    test::GroupPtr kept;
    for (int i = 0; i < 100; ++i) {
        // Assigning the new model releases the last one right after its frame was drawn, when its
        // geometry may still be waiting to be built.
        kept = test::ReadModel(file);
        kept->GetFirstElement()->geometry->materials[0]->SetColour(kGreen);
        scene.DrawFrame(*kept);
    }
    kept.reset();
    // Checked before the streamer has finished: none of the hundred models may still hold the
    // texture, not even by way of an unfinished build.
    EXPECT_EQ(CTexDictionaryPool::GetDictionary(slot)->firstTexture->refCount, 1);
    SceneFixture::FinishLoading();
    EXPECT_FALSE(pglGeometryBuildQueue::Get()->HasWork());
}

} // namespace
