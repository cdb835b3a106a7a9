/*
 * Tests which colour the screen filter chooses and whether its drawing reaches the whole picture.
 * The first test fills a fresh filter and the camera's fade from a table, then asks GetColour
 * twice, the second time with the loading screen up. The second test draws real frames with
 * Process, each after another shader was selected, and compares every captured pixel with a blend
 * worked out by hand.
 */
#include "render/renderer/ScreenFilter.h"

#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "effects/marks/EffectShader.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "host/LoadingScreen.h"
#include "render/scene/SceneTexture.h"
#include "support/TextFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The defaults stand for a filter without tint, override, preset or fade, so a row names just what
// differs from that.
struct ColourCase {
    const char* what = "";
    // Signed, because -1 stands for a colour that was not set; with all three at -1 the result is
    // white.
    int32_t tint[4] = {-1, -1, -1, 0}; ///< Red, green, blue and alpha as the time cycle and the camera left them.
    // Takes the place of the tint when set: (7, 8, 9) wins over (10, 20, 30), and the alpha comes
    // out as 28 instead of 5.
    int32_t override[3] = {-1, -1, -1};
    int32_t preset = 0;
    // A fade counts as light by its components, not their sum: (0, 10, 0) makes the filter white
    // with alpha 0, while (9, 9, 9) leaves the tint alone.
    RgbaColour fade{0, 0, 0};
    float fadeAlpha = 0.0f;
    RgbaColour expected;
};

TEST(ScreenFilter, TheColourFollowsTintOverridePresetAndALightFade) {
    const ColourCase cases[] = {
        {.what = "no tint", .expected = {255, 255, 255, 28}},
        {.what = "tint", .tint = {10, 20, 30, 100}, .expected = {10, 20, 30, 100}},
        {.what = "override", .tint = {10, 20, 30, 5}, .override = {7, 8, 9}, .expected = {7, 8, 9, 28}},
        {.what = "preset used", .tint = {10, 20, 30, 100}, .preset = 3, .expected = {255, 180, 255, 0}},
        {.what = "preset unused", .tint = {10, 20, 30, 100}, .preset = 2, .expected = {10, 20, 30, 100}},
        {.what = "last preset", .preset = 12, .expected = {255, 255, 255, 240}},
        {.what = "dark fade",
         .tint = {10, 20, 30, 100},
         .fade = {9, 9, 9},
         .fadeAlpha = 255.0f,
         .expected = {10, 20, 30, 100}},
        {.what = "light fade",
         .tint = {10, 20, 30, 100},
         .fade = {0, 10, 0},
         .fadeAlpha = 255.0f,
         .expected = {255, 255, 255, 0}},
    };
    for (const ColourCase& test : cases) {
        const ScopedValue fade(gCamera.m_fadeColour, test.fade);
        const ScopedValue fadeAlpha(gCamera.m_fadeAlpha, test.fadeAlpha);
        CScreenFilter filter;
        // Comes before the fields are filled, so that nothing it sets can replace the values of
        // the row.
        filter.Init();
        filter.red = test.tint[0];
        filter.green = test.tint[1];
        filter.blue = test.tint[2];
        filter.alpha = test.tint[3];
        filter.overrideRed = test.override[0];
        filter.overrideGreen = test.override[1];
        filter.overrideBlue = test.override[2];
        filter.presetIndex = static_cast<eFilterPreset>(test.preset);
        EXPECT_EQ(filter.GetColour(), test.expected) << test.what;

        // Set after the first check, so the same filter answers again. The loading screen beats
        // whatever the row has set and yields white with alpha 0.
        const ScopedValue loading(gLoadingScreenUp, true);
        EXPECT_EQ(filter.GetColour(), RgbaColour(255, 255, 255, 0)) << test.what << " under the loading screen";
    }
}

// The filter's quads are screen vertices. Drawn through the shader that the 3D pass left in use, they would be read as
// world vertices and land anywhere but over the whole picture.
TEST(ScreenFilter, ItsQuadsCoverThePictureEvenlyWhateverShaderCameBefore) {
    test::TextFixture screen;
    // A single white texel gives the same sample everywhere, so the texture cannot cause
    // differences between pixels.
    screen.AddDictionary("filter", {{"filterwhite", sample::Image(1, 1, {255, 255, 255})}});
    const ScopedValue filterOn(gOptions.screenFilter, true);
    const ScopedValue fade(gCamera.m_fadeAlpha, 0.0f);
    CScreenFilter filter;
    filter.Init();
    filter.texture = SceneTexture::Find("filterwhite", TextureLoadMode::Immediate);
    test::DisplayFixture::FinishLoading();
    ASSERT_NE(filter.texture, nullptr);
    // The expected tint (100, 40, 20) is twice these values.
    filter.red = 50;
    filter.green = 20;
    filter.blue = 10;
    filter.alpha = 100;
    filter.effectAmount = 1.0f;
    // Tint (100, 40, 20) at alpha 30 over the background (0, 0, 64), then white at alpha 175 (1 x 175) over that.
    const auto blend = [](float source, float alpha, float below) { return source * alpha + below * (1.0f - alpha); };
    const float tintAlpha = 30.0f / 255.0f;
    const float whiteAlpha = 175.0f / 255.0f;
    // Red: 100 at 30/255 over 0 gives 11.8, and white at 175/255 over that gives about 178.7.
    // Green ends near 176.5 and blue near 193.5.
    const float expected[3] = {blend(255.0f, whiteAlpha, blend(100.0f, tintAlpha, 0.0f)),
                               blend(255.0f, whiteAlpha, blend(40.0f, tintAlpha, 0.0f)),
                               blend(255.0f, whiteAlpha, blend(20.0f, tintAlpha, 64.0f))};
    const struct {
        const char* before;
        void (*useShader)();
    } kCases[] = {
        {"world effects", [] { UseWorldEffectShader(true); }},
        {"plain world effects", [] { UseWorldEffectShader(false); }},
        {"screen sprites", [] { CScreenSprite::UseShader(); }},
    };
    for (const auto& [before, useShader] : kCases) {
        SCOPED_TRACE(before);
        screen.Begin2D();
        // Selected after Begin2D, so this is the shader in use when the filter starts to draw.
        useShader();
        filter.Process(nullptr);
        const Desktop::Picture picture = screen.Capture();
        screen.EndFrame();
        int wrong = 0;
        for (const Desktop::Pixel& pixel : picture.pixels) {
            for (int channel = 0; channel < 3; ++channel) {
                // Two blends rounded to whole channel values may drift a little from the exact
                // result, hence the margin of 2.
                if (std::abs(pixel[channel] - expected[channel]) > 2.0f) {
                    ++wrong;
                    // A pixel counts once, however many of its channels are off.
                    break;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // Done while the display of the fixture still exists.
    filter.ReleaseTexture();
}

} // namespace
