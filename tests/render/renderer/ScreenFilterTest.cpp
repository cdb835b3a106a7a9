#include "render/renderer/ScreenFilter.h"

#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "host/LoadingScreen.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    const char* what = "";
    int32_t tint[4] = {-1, -1, -1, 0}; ///< Red, green, blue and alpha as the time cycle and the camera left them.
    int32_t override[3] = {-1, -1, -1};
    int32_t preset = 0;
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
        {.what = "dark fade", .tint = {10, 20, 30, 100}, .fade = {9, 9, 9}, .fadeAlpha = 255.0f,
         .expected = {10, 20, 30, 100}},
        {.what = "light fade", .tint = {10, 20, 30, 100}, .fade = {0, 10, 0}, .fadeAlpha = 255.0f,
         .expected = {255, 255, 255, 0}},
    };
    for (const ColourCase& test : cases) {
        const ScopedValue fade(gCamera.m_fadeColour, test.fade);
        const ScopedValue fadeAlpha(gCamera.m_fadeAlpha, test.fadeAlpha);
        CScreenFilter filter;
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

        const ScopedValue loading(gLoadingScreenUp, true);
        EXPECT_EQ(filter.GetColour(), RgbaColour(255, 255, 255, 0)) << test.what << " under the loading screen";
    }
}

} // namespace
