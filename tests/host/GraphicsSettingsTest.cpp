/*
 * Sets render qualities and checks the scale, limits and budgets that follow from them.
 * Settings_SetRenderQuality writes the shared gGraphicsSettings and gPglBudgets, so a test sets
 * its quality before it reads either.
 */
#include "host/GraphicsSettings.h"

#include "display/pgl/Jobs.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicsSettings, RenderScaleKeepsTheViewBetween720LinesAnd1920Columns) {
    // High halves 3840 columns to 1920. Low takes 1080 lines down to 720, a scale of 2/3, and
    // leaves 640 lines as they are.
    const struct {
        RenderQuality quality;
        int32_t longSide, shortSide;
        float scale;
    } cases[] = {
        {RenderQuality::High, 1920, 1080, 1.0f},
        {RenderQuality::High, 3840, 2160, 0.5f},
        {RenderQuality::Medium, 1920, 1080, 0.75f},
        {RenderQuality::Low, 1920, 1080, 2.0f / 3.0f},
        {RenderQuality::Low, 1136, 640, 1.0f},
        {RenderQuality::Low, 2560, 1440, 0.375f},
        {static_cast<RenderQuality>(3), 1920, 1080, 1.0f},
    };
    for (const auto& c : cases) {
        Settings_SetRenderQuality(c.quality);
        EXPECT_FLOAT_EQ(DeviceCaps_ComputeRenderScale(c.longSide, c.shortSide), c.scale) << &c - cases;
    }
}

TEST(GraphicsSettings, QualityOutOfRangeLiftsTheLimitsButKeepsTheBudgets) {
    for (const int32_t index : {3, -1}) {
        // Medium is set again in each round, so that -1 does not start from what 3 left behind.
        Settings_SetRenderQuality(RenderQuality::Medium);
        EXPECT_EQ(gGraphicsSettings.quality.rainStreakCount, 16);
        Settings_SetRenderQuality(static_cast<RenderQuality>(index));
        EXPECT_EQ(gGraphicsSettings.quality.maxVisiblePeds, RenderQualityValues::kNoLimit);
        EXPECT_EQ(gPglBudgets.uploadBudget, 12);
    }
    Settings_ApplyDeviceDefaults();
    EXPECT_TRUE(gGraphicsSettings.quality.lightGlows);
    EXPECT_EQ(gPglBudgets.textureJobSlots, 4);
    EXPECT_EQ(gPglBudgets.textureReleaseBudget, 2);
}

} // namespace
