/*
 * Asks for one render state at a time, draws flat quads and judges the state by the pixels.
 * Requests are kept on the CPU side and have to be in effect when the next draw is made, so most
 * checks come after a draw. Blending also depends on the global gSceneBlendEnabled, and textures
 * and blending can each be locked against changes. Post-process quads choose their sampling
 * separately from ordinary draws.
 */
#include "display/RenderState.h"
#include "display/Display.h"
#include "display/PassThrough.h"
#include "display/Texture.h"
#include "display/gl/Gles.h"
#include "display/gl/StateTables.h"
#include "support/FlatScene.h"

namespace {

using namespace Display;
using test::ColourIs;
using test::kFullGreen;
using test::kFullRed;

TEST(RenderState, BlendModesMixAsNamed) {
    // The source is (0.6, 0.2, 1) with alpha 0.252, the destination (0.4, 0.8, 0) and the constant 0.5.
    const struct {
        EBlendMode mode;
        int red, green, blue;
    } cases[] = {
        {EBlendMode::None, 153, 50, 255},           {EBlendMode::AdditiveAlpha, 140, 217, 64},
        {EBlendMode::Additive, 255, 254, 255},      {EBlendMode::Alpha, 115, 165, 64},
        {EBlendMode::Modulate, 61, 40, 0},          {EBlendMode::Subtract, 0, 154, 0},
        {EBlendMode::Minimum, 102, 50, 0},          {EBlendMode::AdditiveConstant, 178, 229, 128},
        {EBlendMode::Multiply, 61, 40, 0},          {EBlendMode::Constant, 127, 127, 128},
        {EBlendMode::Premultiplied, 229, 203, 255}, {EBlendMode::Screen, 194, 214, 255},
    };

    test::FlatScene scene;
    // Without this flag a blend request is turned into None, and every row would show the plain
    // source colour.
    gSceneBlendEnabled = true;
    const Float4 constant = {0.5f, 0.5f, 0.5f, 0.5f};
    for (const auto& c : cases) {
        Clear(kClearColour, {0.4f, 0.8f, 0.0f, 1.0f});
        SetBlendMode(0, c.mode, &constant);
        // Vertex colours count 127 as full, so 76 is 0.6 and 32 is 0.252. For Alpha, red becomes
        // 0.6 * 0.252 + 0.4 * 0.748 = 0.45, which is 115. For Subtract, the source is taken from
        // the destination, so red ends below zero and is clamped to 0.
        scene.Draw({.colour = {76, 25, 127, 32}});
        EXPECT_TRUE(ColourIs(scene.Centre(), c.red, c.green, c.blue)) << static_cast<int>(c.mode);
    }
}

TEST(RenderState, BlendingNeedsTheScenesConsent) {
    test::FlatScene scene;
    SetBlendMode(0, EBlendMode::Alpha);
    // Alpha 0 would make this quad invisible if blending were on, so full red shows that the
    // request was not honoured.
    scene.Draw({.colour = {127, 0, 0, 0}});
    EXPECT_TRUE(ColourIs(scene.Centre(), 255, 0, 0));
    EXPECT_EQ(GetBlendMode(0), EBlendMode::None);
}

TEST(RenderState, DepthSwitchesCombine) {
    const struct {
        bool test, write;
        EDepthMode mode;
    } cases[] = {{true, true, EDepthMode::TestAndWrite},
                 {false, false, EDepthMode::Off},
                 {true, false, EDepthMode::TestOnly},
                 {false, true, EDepthMode::WriteOnly}};

    test::FlatScene scene;
    for (const auto& c : cases) {
        // A far quad against a middle one shows the test; a yet farther one shows what was written.
        Clear(kClearColour, {});
        // Starts from the middle depth. On the left, red at 0.5 becomes 0.75 and is hidden only by
        // the test. On the right, red at -0.5 passes either way and stores 0.25 if writes are on.
        ClearDepth(0.5f);
        SetDepthTest(c.test);
        SetDepthWrite(c.write);
        scene.Draw({.colour = kFullRed, .depth = 0.5f, .right = 0});
        scene.Draw({.colour = kFullRed, .depth = -0.5f, .left = 0});
        EXPECT_EQ(GetCurrentDepthMode(), c.mode);
        SetDepthMode(EDepthMode::TestOnly);
        // This quad lands at 0.375, behind a stored 0.25 but in front of the cleared 0.5, so green
        // appears exactly when red left no depth.
        scene.Draw({.colour = kFullGreen, .depth = -0.25f, .left = 0});

        EXPECT_EQ(scene.PixelAt(8, 8)[0], c.test ? 0 : 255);
        EXPECT_EQ(scene.PixelAt(56, 8)[1], c.write ? 0 : 255);
    }
}

TEST(RenderState, CullingAndColourMaskHideADraw) {
    test::FlatScene scene;
    SetCullMode(ECullMode::Front);
    scene.Draw({});
    // The quad faces the viewer, so culling back faces lets it through and the colour mask alone
    // has to hide the next draw.
    SetCullMode(ECullMode::Back);
    SetColourWriteMode(EColourWriteMode::None);
    scene.Draw({});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 0));

    SetColourWriteMode(EColourWriteMode::All);
    scene.Draw({});
    EXPECT_TRUE(ColourIs(scene.Centre(), 255, 255, 255));
}

TEST(RenderState, StencilPresetsMaskAndRelease) {
    test::FlatScene scene;
    SetStencilPreset(EStencilPreset::Mark);
    scene.Draw({.colour = kFullRed, .right = 0});
    SetStencilPreset(EStencilPreset::OutsideMark);
    // Covers both halves, but the mark left by the red quad keeps it off the left one.
    scene.Draw({.colour = kFullGreen});
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 8), 255, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(56, 8), 0, 255, 0));

    SetStencilPreset(EStencilPreset::Off);
    scene.Draw({});
    EXPECT_TRUE(ColourIs(scene.PixelAt(8, 8), 255, 255, 255));
}

TEST(RenderState, PolygonOffsetWinsATie) {
    test::FlatScene scene;
    SetDepthMode(EDepthMode::TestAndWrite);
    scene.Draw({.colour = kFullRed});
    // Both quads have the same depth. The negative offset pulls the second one nearer, so it
    // passes the test.
    SetPolygonOffset(-4.0f);
    scene.Draw({.colour = kFullGreen});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 255, 0));
    SetPolygonOffset(0.0f);
    // Zero has to switch the offset off in GL at once, without waiting for a draw.
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST(RenderState, LockedCategoriesIgnoreRequests) {
    test::FlatScene scene;
    gSceneBlendEnabled = true;
    scene.textured.Apply();
    SetTexture(0, scene.MakeTexture({0, 0, 255}));
    SetBlendMode(0, EBlendMode::None);

    SetTextureChangesEnabled(false);
    SetBlendChangesEnabled(false);
    // Both requests come while locked and have to be dropped. A red texture would show red, and
    // Multiply over the black background would show black.
    SetTexture(0, scene.MakeTexture({255, 0, 0}));
    SetBlendMode(0, EBlendMode::Multiply);
    scene.Draw({});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 255));
}

TEST(RenderState, CreatingATextureDoesNotStealTheStage) {
    test::FlatScene scene;
    scene.textured.Apply();
    SetTexture(0, scene.MakeTexture({0, 0, 255}));
    scene.Draw({});

    // Creating a texture has to bind it in GL. The next draw asks for nothing new, so it shows
    // blue only if the stage's own texture is bound again.
    Texture* other = CreateTexture({.widthScale = 1, .heightScale = 1, .format = EFormat::Rgba8888});
    scene.Draw({});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 255));
    ReleaseTexture(other);
}

TEST(RenderState, SamplerModesReachGlOnlyInThePostProcessQuad) {
    test::FlatScene scene;
    Texture* blackAndWhite = scene.MakeTexture(sample::Image::Generate(
        2, 1, [](int x, int) { return x == 0 ? RgbaColour(0, 0, 0) : RgbaColour(255, 255, 255); }));
    scene.textured.Apply();
    SetTexture(0, blackAndWhite);
    SetSamplerMode(0, ESamplerMode::ClampNearest);
    scene.Draw({});
    // Pixel 0 of 64 samples at u = 0.5 / 64, just left of the black texel's centre. Linear
    // filtering with repeat mixes in 48 percent of the white texel from the other side, which
    // gives 124. Clamping would give 0.
    EXPECT_TRUE(ColourIs(scene.PixelAt(0, 8), 124, 124, 124)) << "still linear and repeating";

    DrawPassThrough(blackAndWhite, true);
    // Pixel 31 lies just left of the boundary between the texels: nearest picks black, while
    // linear mixes in 48 percent white, again 124. Pixel 0 is black in the linear case, which
    // shows that the quad clamps.
    EXPECT_TRUE(ColourIs(scene.PixelAt(31, 8), 0, 0, 0));
    DrawPassThrough(blackAndWhite, false);
    EXPECT_TRUE(ColourIs(scene.PixelAt(31, 8), 124, 124, 124));
    EXPECT_TRUE(ColourIs(scene.PixelAt(0, 8), 0, 0, 0));
}

TEST(RenderState, SamplerModesFitTheTexturesLevels) {
    // More than one level turns a plain linear mode into its mip variant, and a single level turns
    // it back. GL treats a texture as incomplete if its filter needs levels that it lacks. The
    // mixed clamp and repeat mode is left unchanged.
    EXPECT_EQ(FitSamplerModeToLevels(ESamplerMode::RepeatLinear, 5), ESamplerMode::RepeatLinearMip);
    EXPECT_EQ(FitSamplerModeToLevels(ESamplerMode::RepeatLinear, 1), ESamplerMode::RepeatLinear);
    EXPECT_EQ(FitSamplerModeToLevels(ESamplerMode::ClampLinearMip, 1), ESamplerMode::ClampLinear);
    EXPECT_EQ(FitSamplerModeToLevels(ESamplerMode::ClampSRepeatTLinear, 5), ESamplerMode::ClampSRepeatTLinear);
}

} // namespace
