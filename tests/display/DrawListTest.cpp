/*
 * Fills the model and world draw lists and checks the picture they leave. Entries are added to a
 * pass in any order, Draw goes through the passes in a fixed order and empties those it drew, and
 * buckets group the entries within a pass. The lists change GL state and shader uniforms behind
 * the back of ordinary draws, so several tests draw before and after a list to check that neither
 * side inherits from the other. The lists are globals, and so are their bucketing settings, which
 * some tests replace.
 */
#include "display/DrawList.h"
#include "base/Matrix.h"
#include "display/Display.h"
#include "display/Texture.h"
#include "display/pgl/TextureManager.h"
#include "support/ListScene.h"

#include <string>

namespace {

using namespace Display;
using enum EGameBlendMode;
using test::ColourIs;

constexpr ShaderVariantDesc kModel{.kind = EShader::LitModel, .textured = true};
constexpr ShaderVariantDesc kWorld{.kind = EShader::World, .textured = true};

void DrawPassesInOrder(const test::DisplayOptions& options, EBucketing expectedBucketing) {
    test::ListScene scene(options);
    Texture* yellow = scene.MakeTexture({255, 255, 0});
    gSceneBlendEnabled = true;
    scene.textured.Apply();
    // Sets up an ordinary draw with a texture and additive blending, the state that has to be back
    // in force after the list has run.
    SetTexture(0, yellow);
    SetBlendMode(0, EBlendMode::Additive);
    scene.Draw({});

    const CMatrix nearer = CMatrix::Translation({0, 0, -0.2f});
    const CMatrix nearest = CMatrix::Translation({0, 0, -0.4f});
    // Entries are added in the order third, first, second, so the result below depends on the
    // order of the passes and not on the order of adding.
    DrawListEntry& last = scene.AddModel(AlphaNoWrite, kModel, scene.white);
    last.colour = {0, 0, 1, 0.5f};
    last.transform = nearest.Data();
    scene.AddModel(Opaque, kModel, scene.white).colour = {1, 0, 0, 0.5f};
    DrawListEntry& middle = scene.AddModel(Alpha, kModel, scene.white);
    middle.colour = {0, 1, 0, 0.5f};
    middle.transform = nearer.Data();
    gModelDrawList.Draw();

    // Red is drawn in full since Opaque ignores its alpha of 0.5. Green at one half gives (128,
    // 128, 0), and blue at one half over that gives (64, 64, 128). Each layer is nearer than the
    // last, so the depth test drops none.
    EXPECT_TRUE(ColourIs(scene.Centre(), 64, 64, 128));
    EXPECT_EQ(gGameBlendMode, AlphaNoWrite);
    EXPECT_EQ(gModelDrawList.GetAddCount(Opaque), 0);
    EXPECT_EQ(gModelDrawList.bucketing, expectedBucketing);

    // Behind the models, so it shows only with its own shader, texture, blending and lack of a depth test.
    SetTexture(0, yellow);
    // Colour components count 127 as full, so 32 gives about 64. Times yellow that is (64, 64, 0),
    // and added to (64, 64, 128) it makes an even grey.
    scene.Draw({.colour = {32, 32, 32, 127}, .depth = 0.9f});
    EXPECT_TRUE(ColourIs(scene.Centre(), 128, 128, 128));
}

TEST(DrawList, PassesAreDrawnInOrderAndTheStateComesBack) {
    DrawPassesInOrder({}, EBucketing::ByVertexArray);
}

TEST(DrawList, PassesAreDrawnInOrderWithoutVertexArrays) {
    DrawPassesInOrder({.hiddenExtensions = {GLExtension::VertexArrayObject}}, EBucketing::ByVertexBuffer);
}

TEST(DrawList, EachEntryHasItsOwnTextureHoweverItIsBucketed) {
    test::ListScene scene;
    Texture* red = scene.MakeTexture({100, 0, 0});
    Texture* blue = scene.MakeTexture({0, 0, 50});
    for (const auto bucketing : {EBucketing::ByTexture, EBucketing::ByVertexBuffer, EBucketing::ByVertexArray}) {
        scene.Clear();
        gModelDrawList.bucketing = bucketing;
        // Addition gives the same sum in any order, so the check holds for every bucketing: 100 +
        // 100 red and 50 blue. An entry drawn with its neighbour's texture would change the sum.
        for (Texture* texture : {red, blue, red}) {
            scene.AddModel(Additive, kModel, texture);
        }
        gModelDrawList.Draw();
        EXPECT_TRUE(ColourIs(scene.Centre(), 200, 0, 50));
    }
}

TEST(DrawList, TextureBucketsAreDrawnInTheSignedOrderOfTheirLoaderIds) {
    test::ListScene scene;
    const auto request = [&scene](const std::string& name, RgbaColour colour) {
        scene.WritePng("Fixture/" + name + ".png", sample::Image(1, 1, colour));
        return pglTextureManager::Get()->Request("Fixture", name, ".png", false, false);
    };
    // The path of the blue one hashes to 2^31 or above, that of the red one below.
    Texture* red = request("red", {255, 0, 0});
    Texture* blue = request("blue", {0, 0, 255});
    // Guards the premise: with both ids on the same side of zero, signed and unsigned order would
    // agree and the test would prove nothing. Compared as unsigned, red would be drawn first.
    ASSERT_GT(static_cast<int32_t>(red->GetLoaderId()), 0);
    ASSERT_LT(static_cast<int32_t>(blue->GetLoaderId()), 0);

    // At one depth the first quad drawn keeps the pixel: blue's bucket comes first though it was added last.
    gModelDrawList.bucketing = EBucketing::ByTexture;
    scene.AddModel(Opaque, kModel, red);
    scene.AddModel(Opaque, kModel, blue);
    gModelDrawList.Draw();
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 255));

    // These textures were requested from the manager by the test itself, so the test releases
    // them.
    ReleaseTexture(red);
    ReleaseTexture(blue);
}

TEST(DrawList, MaskDrawsAndEmptiesOnlyItsPasses) {
    test::ListScene scene;
    scene.AddWorld(Opaque, kWorld, scene.MakeTexture({255, 0, 0}));
    scene.AddWorld(Additive, kWorld, scene.MakeTexture({0, 0, 255}));

    // Bit 4 selects the Additive pass alone. The Opaque entry has to stay queued for the next
    // Draw.
    gWorldDrawList.Draw(0x10);
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 255));
    EXPECT_EQ(gWorldDrawList.GetAddCount(Additive), 0);
    EXPECT_EQ(gWorldDrawList.GetAddCount(Opaque), 1);
    gWorldDrawList.Draw(kAllPasses);
    EXPECT_TRUE(ColourIs(scene.Centre(), 255, 0, 0));
}

TEST(DrawList, WorldEntryDrawsItsOwnRangeOfIndices) {
    test::ListScene scene;
    // Starts at the second triangle, so the corner at (60, 60), which belongs to the first, stays
    // black.
    scene.AddWorld(Opaque, kWorld, scene.white).firstIndex = 3;
    gWorldDrawList.Draw(kAllPasses);
    EXPECT_TRUE(ColourIs(scene.PixelAt(4, 4), 255, 128, 255));
    EXPECT_TRUE(ColourIs(scene.PixelAt(60, 60), 0, 0, 0));
}

TEST(DrawList, UnusableEntriesAreRefusedOrSkipped) {
    test::ListScene scene;
    VertexBuffer notUploaded;
    Shader notBuilt;
    Shader* shader = GetShaderVariant(kModel);
    Texture* fromMemory = CreateTexture({.format = EFormat::Rgba8888});
    // Add returns null for a missing shader, a shader without a program or a missing texture. The
    // world list also turns away a texture created with nothing but a format.
    EXPECT_EQ(gModelDrawList.Add(Opaque, nullptr, &notUploaded, scene.white), nullptr);
    EXPECT_EQ(gModelDrawList.Add(Opaque, &notBuilt, &notUploaded, scene.white), nullptr);
    EXPECT_EQ(gModelDrawList.Add(Opaque, shader, &notUploaded, nullptr), nullptr);
    EXPECT_EQ(gWorldDrawList.Add(Opaque, shader, &notUploaded, fromMemory), nullptr);
    ReleaseTexture(fromMemory);

    // Buffers are not checked by Add but when drawing, so these entries are accepted and then
    // skipped without counting as draws.
    scene.AddModel(Opaque, kModel, scene.white).vertexBuffer = &notUploaded;
    scene.AddModel(Opaque, kModel, scene.white).indexBuffer = nullptr;
    gModelDrawList.Draw();
    EXPECT_EQ(gDrawCounter, 0);
}

TEST(DrawList, NoStateIsInheritedFromTheLastOrdinaryDraw) {
    test::ListScene scene;
    SetDepthMode(EDepthMode::WriteOnly);
    SetStencilPreset(EStencilPreset::Mark);
    // Leaves near depth in the top half, far depth in the bottom half and the stencil mark
    // everywhere.
    scene.Draw({.colour = test::kFullRed, .depth = -0.5f, .bottom = 0});
    scene.Draw({.colour = test::kFullRed, .depth = 0.5f, .top = 0});
    SetStencilPreset(EStencilPreset::OutsideMark);
    scene.Draw({});
    // No ordinary draw follows this request, and the last one ran with OutsideMark on a fully
    // marked screen. The list has to set its own depth and stencil state, or its quad would be
    // rejected everywhere.
    SetStencilPreset(EStencilPreset::Off);

    scene.AddModel(Opaque, kModel, scene.white);
    gModelDrawList.Draw();
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 8), 255, 0, 0)) << "the depth test is back";
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 56), 255, 255, 255)) << "the stencil test is gone";
}

TEST(DrawList, TheNextOrdinaryDrawSendsItsWholeStateAgainThoughNothingChanged) {
    test::ListScene scene;
    scene.Draw({.colour = test::kFullRed});
    scene.AddModel(Additive, kModel, scene.white).colour = {0, 0, 1, 1};
    gModelDrawList.Draw();

    // The shader and the states asked for are those of the first draw, so that only a full re-send puts back the
    // blending and the program that the list changed in GL. Added to the list's magenta, green would come out white.
    scene.Draw({.colour = test::kFullGreen, .depth = -0.5f});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 255, 0));
}

TEST(DrawList, SharesAShadersUniformsWithOrdinaryDraws) {
    test::ListScene scene;
    SetSceneConstant(EFragmentConstant::Custom1, {0, 0, 1, 1});
    SetSceneConstant(EVertexConstant::AmbientColour, {1, 1, 1, 1});
    // The second round matters: by then the ordinary draw has put the scene's blue into the shared
    // program, and the list has to send its red again.
    for (int round = 0; round < 2; ++round) {
        scene.Clear();
        DrawListEntry& entry = scene.AddModel(Opaque, kModel, scene.white);
        entry.colour = {1, 0, 0, 1};
        // Copied out before Draw, which empties the pass that the entry belongs to.
        VertexBuffer* quad = entry.vertexBuffer;
        gModelDrawList.Draw();
        EXPECT_TRUE(ColourIs(scene.Centre(), 255, 0, 0));

        GetShaderVariant(kModel)->Apply();
        SetCullMode(ECullMode::None);
        DrawQuads(quad, 4, 0);
        EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 255));
    }
}

TEST(DrawList, StorageIsPurgedEveryTenMinutes) {
    test::ListScene scene;
    scene.AddModel(Opaque, kModel, scene.white);
    scene.AddWorld(Opaque, kWorld, scene.white);
    gModelDrawList.Draw();

    // The function adds up the time passed in and returns the total. The first call stays just
    // under 600 seconds, so storage is kept although the list was drawn. The second reaches 600.1,
    // which purges both lists, including the world entry that was never drawn, and restarts the
    // total at zero. The first expectation needs a total of zero at the start.
    EXPECT_FLOAT_EQ(PurgeDrawListsPeriodically(599.9f), 599.9f);
    EXPECT_FALSE(gModelDrawList.GetPasses().empty());
    EXPECT_EQ(PurgeDrawListsPeriodically(0.2f), 0.0f);
    EXPECT_TRUE(gModelDrawList.GetPasses().empty());
    EXPECT_TRUE(gWorldDrawList.GetPasses().empty());
}

} // namespace
