// What the sources in shaders/ put on the screen.

#include "base/Matrix.h"
#include "display/Display.h"
#include "display/RenderTarget.h"
#include "display/Texture.h"
#include "support/ListScene.h"

#include <algorithm>

namespace {

using namespace Display;
using test::ColourIs;

constexpr EGameBlendMode kOpaque = EGameBlendMode::Opaque;
constexpr ShaderVariantDesc kLit{.kind = EShader::LitModel, .textured = true};
constexpr ShaderVariantDesc kWorld{.kind = EShader::World, .textured = true};

/// Halves that are wide enough to be sampled unmixed.
Texture* MakeHalves(test::DisplayFixture& display, RgbaColour left, RgbaColour right) {
    return display.MakeTexture(sample::Image::Generate(16, 1, [=](int x, int) { return x < 8 ? left : right; }));
}

// A bone is twelve floats, three rows of four with the translation last in each, so bone 63 starts
// at float 756.
void SetBone(DrawListEntry& entry, int bone, const std::array<float, kFloatsPerBone>& columns) {
    std::copy(columns.begin(), columns.end(), entry.bones.begin() + bone * kFloatsPerBone);
}

TEST(ShaderSources, FourLightsIgnoreThePackingScale) {
    test::ListScene scene;
    // A normal squeezed to a hundredth by this matrix has to be normalised again, or the lights
    // would hardly reach it.
    const CMatrix flat = CMatrix::Scaling(3.0f, 1.0f, 0.01f);
    DrawListEntry& entry = scene.AddModel(kOpaque, kLit, scene.white);
    entry.transform = flat.Data();
    // The quad faces the viewer. Red is 0.1 ambient + 0.4 = 0.5, or 128. Green is 0.1 + 0.5 x 0.6
    // = 0.4, or 102, since the second light is slanted. Blue is 0.1 + 0.1 = 0.2, or 51. The white
    // third light comes from behind and must add nothing instead of subtracting.
    entry.lighting = {
        .ambient = {0.1f, 0.1f, 0.1f, 1},
        .colours = {{{0.4f, 0, 0, 1}, {0, 0.5f, 0, 1}, {1, 1, 1, 1}, {0, 0, 0.1f, 1}}},
        .directions = {{{0, 0, -1, 1}, {0.8f, 0, -0.6f, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}}},
    };
    gModelDrawList.Draw();
    EXPECT_TRUE(ColourIs(scene.Centre(), 128, 102, 51));
}

TEST(ShaderSources, SkinBlendsBonesAndIgnoresTheTransform) {
    test::ListScene scene;
    // Ten units along x is far off the screen, so a visible quad shows that this matrix was left
    // out.
    const CMatrix away = CMatrix::Translation({10, 0, 0});
    DrawListEntry& entry = scene.AddModel(kOpaque, {.kind = EShader::SkinnedModel, .textured = true}, scene.white);
    entry.transform = away.Data();
    entry.boneCount = kMaxBones;
    // A quarter-size quad, moved by 0.25 x 2 along x and by 0.75 x 2/3 along y.
    SetBone(entry, 63, {0.25f, 0, 0, 2.0f, 0, 0.25f, 0, 0, 0, 0, 0.25f, 0});
    SetBone(entry, 1, {0.25f, 0, 0, 0, 0, 0.25f, 0, 2.0f / 3.0f, 0, 0, 0.25f, 0});
    entry.lighting = {.colours = {{{0, 1, 0, 1}}}, .directions = {{{0, 0, -1, 1}}}};
    gModelDrawList.Draw();

    const Desktop::Picture picture = scene.Capture();
    // The quad ends up at 0.25 to 0.75 on both axes. With y pointing up, that is columns 40 to 55
    // and rows 8 to 23 of 64, and these two checks are opposite corners of it.
    EXPECT_TRUE(ColourIs(picture.At(40, 8), 0, 255, 0));
    EXPECT_TRUE(ColourIs(picture.At(55, 23), 0, 255, 0));
    EXPECT_EQ(std::count_if(picture.pixels.begin(), picture.pixels.end(), [](auto p) { return p[1] != 0; }), 16 * 16);
}

TEST(ShaderSources, AlphaTestCutsByTheTextureNotTheFade) {
    test::ListScene scene;
    Texture* cutOut = MakeHalves(scene, {255, 0, 0, 100}, {0, 0, 255, 255});
    DrawListEntry& model =
        scene.AddModel(kOpaque, {.kind = EShader::PrelitModel, .textured = true, .alphaTest = true}, cutOut);
    // Multiplied in before the test, a fade of 0.1 would push even the blue half below the red
    // half's alpha of 100 and cut it as well.
    model.colour[3] = 0.1f;
    model.lighting.colours[0] = {1, 1, 1, 1};
    gModelDrawList.Draw();
    EXPECT_TRUE(ColourIs(scene.PixelAt(16, 32), 0, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(48, 32), 0, 0, 255));

    // The world's quad shows the texture twice.
    scene.Clear();
    // Two repeats over 64 pixels give bands of 16: red, blue, red, blue. Column 24 is blue and
    // blends over black to 0.2 x 255 = 51; column 40 is red and is cut.
    scene.AddWorld(EGameBlendMode::Fading, {.kind = EShader::World, .textured = true, .alphaTest = true}, cutOut)
        .alpha = 0.2f;
    gWorldDrawList.Draw(kAllPasses);
    EXPECT_TRUE(ColourIs(scene.PixelAt(24, 32), 0, 0, 51));
    EXPECT_TRUE(ColourIs(scene.PixelAt(40, 32), 0, 0, 0));
}

TEST(ShaderSources, EnvironmentShowsByItsStrength) {
    test::ListScene scene;
    const CMatrix ahead = CMatrix::Translation({0, 0, -0.5f});
    const auto reflect = [&](Texture* environment, float strength) {
        scene.Clear();
        gModelDrawList.secondaryTexture = environment;
        DrawListEntry& entry =
            scene.AddModel(kOpaque, {.kind = EShader::LitModel, .environmentMap = true}, scene.white);
        entry.transform = ahead.Data();
        entry.colour = {1, 0, 0, 1};
        entry.reflection = {1, 2, 4, strength};
        entry.environment = {0.5f, 3, 1, 1};
        gModelDrawList.Draw();
        return scene.Centre();
    };

    Texture* green = scene.MakeTexture({0, 255, 0});
    // Strength 0 leaves the base colour alone. A green map may raise only green, although the
    // reflection tint has blue in it too.
    EXPECT_TRUE(ColourIs(reflect(green, 0), 255, 0, 0));
    EXPECT_GT(reflect(green, 1)[1], 50);
    EXPECT_EQ(reflect(green, 1)[2], 0);
    EXPECT_GT(reflect(nullptr, 1)[2], 20) << "the grey placeholder stands in";
}

TEST(ShaderSources, FogTakesTheListsColourInEveryPass) {
    test::ListScene scene;
    const CMatrix ahead = CMatrix::Translation({0, 0, -0.5f});
    Texture* red = scene.MakeTexture({255, 0, 0});
    SetDrawListFogColour({0, 0, 1, 1});
    SetDrawListFogParameters({0.25f, 1.0f, 0.1f, 1.25f});

    scene.AddModel(kOpaque, kLit, red).transform = ahead.Data();
    gModelDrawList.Draw();
    // A quarter of fog: 0.75 x 255 = 191 of the texture's red and 64 of the fog's blue.
    EXPECT_TRUE(ColourIs(scene.Centre(), 191, 0, 64));

    for (const auto pass : {kOpaque, EGameBlendMode::Additive}) {
        // Additive drawing adds to the pixel below, so it matches the opaque result only on a
        // screen cleared to black.
        scene.Clear();
        scene.AddWorld(pass, kWorld, red).transform = ahead.Data();
        gWorldDrawList.Draw(kAllPasses);
        EXPECT_TRUE(ColourIs(scene.Centre(), 191, 0, 64)) << static_cast<int>(pass);
    }
}

TEST(ShaderSources, ModelsCastShadowsOnTheWorld) {
    test::ListScene scene;
    // A texture takes the sampler defaults in force when it is created, so they are set for the
    // map alone and reset at once. The first two turn repeating off, which keeps lookups beyond
    // the map from wrapping round.
    SetTextureSamplerDefaults(false, false, true);
    const auto map = CreateRenderTarget({.widthScale = 1024, .heightScale = 1024, .format = EFormat::Depth16});
    ResetTextureSamplerDefaults();
    ASSERT_TRUE(SetRenderTargetWithDepth(0, map->target, nullptr));
    ClearDepth(1.0f);

    // The sun looks along +z. One caster is above the ground on the left, the other below it on the right.
    const CMatrix above = CMatrix::Translation({-1.1f, 0, 0.2f});
    const CMatrix below = CMatrix::Translation({1.1f, 0, 0.6f});
    for (const CMatrix* place : {&above, &below}) {
        scene.AddModel(kOpaque, {.kind = EShader::LitModel, .textured = true, .shadowPass = true}, scene.white)
            .transform = place->Data();
    }
    gModelDrawList.Draw();

    scene.Clear();
    const CMatrix ground = CMatrix::Translation({0, 0, 0.4f});
    gWorldDrawList.secondaryTexture = map->texture;
    SetWorldListAmbient({0.3f, 0.3f, 0.3f, 1});
    SetWorldListEmissive({0.5f, 0.5f, 0.5f, 1});
    scene.AddWorld(kOpaque, {.kind = EShader::World, .textured = true, .shadowMap = true}, scene.white).transform =
        ground.Data();
    gWorldDrawList.Draw(kAllPasses);

    // Ambient and emissive add up to 0.8, or 204, and the quad's colour halves green to 102.
    // Shadow leaves 0.6 of that: 122, 61, 122. Column 16 is under the near caster, 32 in the gap
    // between the two and 48 over the far one.
    EXPECT_TRUE(ColourIs(scene.PixelAt(16, 32), 122, 61, 122));
    EXPECT_TRUE(ColourIs(scene.PixelAt(32, 32), 204, 102, 204));
    EXPECT_TRUE(ColourIs(scene.PixelAt(48, 32), 204, 102, 204));
    EXPECT_TRUE(ColourIs(scene.PixelAt(0, 32), 204, 102, 204, 6)) << "fades out at the map's edge";
}

// The vertices are handed over as they stand for the Sprite format, so the order, widths and
// padding must match it. The halved green reveals a shader that drops the vertex colour.
struct SpriteVertex {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t depth = 0;
    uint16_t padding = 0;
    uint16_t u = 0;
    uint16_t v = 0;
    RgbaColour colour{255, 128, 255};
};

/// Covers the top left quarter of the virtual screen.
void DrawSprite(test::DisplayFixture& display, uint16_t depth) {
    const std::vector<SpriteVertex> corners = {{0, 0, depth, 0, 0, 0},
                                               {320, 0, depth, 0, 65535, 0},
                                               {320, 224, depth, 0, 65535, 65535},
                                               {0, 224, depth, 0, 0, 65535}};
    DrawQuads(display.MakeVertices(EVertexFormat::Sprite, corners), 4, 0);
}

TEST(ShaderSources, ScreenSpritesUseTheVirtualScreen) {
    test::FlatScene scene;
    Shader shader;
    shader.AddDefines("#define _TEXTURED\n");
    shader.Build("Sprite2D_Textured", "Sprite2DVs", "Sprite2DPs");
    shader.Apply();
    // The real size comes first, then the virtual one: x = 320 of 640 lands on column 32 of 64,
    // and y = 224 of 448 on row 32. The checks below sit on both sides of that edge.
    SetSceneConstant(EVertexConstant::ScreenDimensions, {64, 64, 640, 448});
    SetTexture(0, MakeHalves(scene, {255, 255, 0}, {0, 0, 255}));
    DrawSprite(scene, 65530);

    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 31), 255, 128, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(24, 0), 0, 0, 255));
    EXPECT_TRUE(ColourIs(scene.PixelAt(32, 0), 0, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 32), 0, 0, 0));
}

TEST(ShaderSources, WorldSpritesAreHiddenByTheSceneAtTheirDistance) {
    test::FlatScene scene;
    Shader shader;
    shader.AddDefines("#define _ALPHA\n");
    shader.Build("SpriteAlpha", "SpriteVs", "SpritePs");
    shader.Apply();
    SetTexture(0, scene.MakeTexture({255, 255, 255}));
    // The sprite's depth is a reciprocal distance between 1 and 200 units: 1/d = 1/200 + depth /
    // 65535 x (1 - 1/200). For 316 that is 0.005 + 0.0048 = 0.0098, or 102 units.
    SetSceneConstant(EVertexConstant::Custom1, {1, 200, 0, 0});

    // A wall 100 units away, through a projection from 1 to 2,000.
    SetDepthMode(EDepthMode::TestOnly);
    ClearDepth(2000.0f * 99.0f / (1999.0f * 100.0f));
    DrawSprite(scene, 316); // 102 units
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 8), 0, 0, 0));
    DrawSprite(scene, 342); // 98 units
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 8), 255, 128, 255));

    // Two units away, the depth still has its top bit clear; at one and a half it is set.
    ClearDepth(0.4f);
    Clear(kClearColour, {});
    SetDepthMode(EDepthMode::TestOnly);
    DrawSprite(scene, 32600);
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 8), 0, 0, 0));
    DrawSprite(scene, 43577);
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 8), 255, 128, 255));
}

TEST(ShaderSources, BlobShadowShiftsItsTextureWithoutRepeating) {
    test::FlatScene scene;
    GetShaderVariant({.kind = EShader::BlobShadow})->Apply();
    SetTexture(0, scene.MakeTexture(sample::Image::Generate(16, 1, [](int x, int) {
        return x >= 4 && x < 12 ? RgbaColour(255, 255, 255) : RgbaColour(0, 0, 0);
    })));
    // The texture is read at 2u - 1. Column 48 has u = 0.75 and reads 0.5, among the white texels
    // 4 to 11. Column 16 has u = 0.25 and reads -0.5, which would be white too if the texture
    // repeated.
    SetSceneConstant(EVertexConstant::TextureParams, {2, -1, 1, 0});
    scene.Draw({.colour = {127, 64, 0, 127}});
    EXPECT_TRUE(ColourIs(scene.PixelAt(48, 32), 255, 128, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(16, 32), 0, 0, 0));
}

TEST(ShaderSources, WavesFadeIntoTheFlatWater) {
    using FlatVertex = std::array<float, 5>;
    using WaveVertex = std::array<float, 8>;
    test::FlatScene scene;
    std::vector<FlatVertex> flat;
    std::vector<WaveVertex> waves;
    for (const test::EffectVertex& v : test::FlatQuad{.depth = -0.9f}.Vertices()) {
        flat.push_back({v.x, v.y, v.z, v.u, v.v});
        waves.push_back({v.x, v.y, v.z, v.u, v.v, 0.3f, 0.1f, 0.95f});
    }
    SetTexture(0, scene.MakeTexture({200, 200, 200}));
    SetTexture(1, scene.MakeTexture({255, 255, 255}));
    SetSceneConstant(EVertexConstant::Custom0, {0, 0.5f, 1, 1});
    SetSceneConstant(EVertexConstant::Custom1, {1, 1, 1, 1});
    SetSceneConstant(EVertexConstant::AmbientColour, {1, 1, 1, 1});
    SetSceneConstant(EVertexConstant::Custom2, {-165, 435, 0, 1});
    SetSceneConstant(EVertexConstant::Custom4, {8, 1.5f, 600, 200});

    // Seen from straight above, a twentieth of the white sky is mirrored.
    GetShaderVariant({.kind = EShader::WaveyWaterSimple, .textured = true})->Apply();
    DrawQuads(scene.MakeVertices(EVertexFormat::Water, flat), 4, 0);
    // The water's tint has no red, so red shows the mirrored sky alone: 0.05 x 255 = 13. Green is
    // 0.95 x 200 x 0.5 + 13 = 108, and blue is 0.95 x 200 + 13 = 203.
    EXPECT_TRUE(ColourIs(scene.Centre(), 13, 108, 203));

    const auto drawWaves = [&](float fadeStart, float fadeEnd) {
        Clear(kClearColour, {});
        GetShaderVariant({.kind = EShader::WaveyWater, .textured = true, .environmentMap = true})->Apply();
        SetSceneConstant(EVertexConstant::Custom3, {fadeStart, fadeEnd, 0, 0});
        DrawQuads(scene.MakeVertices(EVertexFormat::WaterLit, waves), 4, 0);
        return scene.Centre();
    };
    // A fade that ends at 1 is over before the water's distance, so the leaning normal must no
    // longer count and the flat colour returns. From 75 to 125 part of the lean remains and
    // mirrors more sky, which lifts red above 13.
    EXPECT_TRUE(ColourIs(drawWaves(0, 1), 13, 108, 203));
    EXPECT_GT(drawWaves(75, 125)[0], 35);
}

} // namespace
