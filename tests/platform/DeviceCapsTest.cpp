/*
 * Sets a machine name and checks the graphics defaults, detail tiers and culling that follow from
 * it. The name is global, so each test leaves the default in force, the first through its last row
 * and the second by an explicit reset.
 */
#include "platform/DeviceCaps.h"

#include "platform/DetailSettings.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceCaps, ModelsAreMatchedExactlyAndUnlistedOnesAreTopTier) {
    using Row = std::tuple<bool, bool, float, int, int, int, int>;
    // "iPhone6,10" begins with the listed "iPhone6,1" but must get the same row as the default
    // machine, which rules out matching by prefix.
    const std::pair<const char*, Row> cases[] = {
        {"iPad2,7", {false, false, 0.75f, 0, 0, 2, 30}},
        {"x86_64", {false, false, 0.75f, 0, 0, 1, 30}},
        {"iPhone6,1", {true, false, 1.0f, 1, 1, 1, 30}},
        {"AndroidHigh", {false, true, 1.0f, 1, 2, 0, 60}},
        {"iPhone6,10", {true, true, 1.0f, 2, 2, 0, 60}},
        {Platform::kDefaultMachineName, {true, true, 1.0f, 2, 2, 0, 60}},
    };
    for (const auto& [model, row] : cases) {
        Platform::SetMachineName(model);
        EXPECT_EQ(Row(DeviceCaps_DefaultEffectsOn(), DeviceCaps_DefaultShadowsOn(), DeviceCaps_GetRenderScale(),
                      DeviceCaps_DefaultDetailLevel(), DeviceCaps_DetailTier(), DeviceCaps_TextureMipSkip(),
                      DeviceCaps_GetTargetFrameRate()),
                  row)
            << model;
    }
}

TEST(DetailSettings, DeviceTierDecidesWhatIsLargeEnoughToDraw) {
    Platform::SetMachineName("AndroidLow");
    CDetailSettings::Init();
    const CCullRecord& record = CDetailSettings::GetModelCullRecord();
    EXPECT_TRUE(record.Passes(0.01f, 49.0f));
    // Half way through the fade range the ratio is (0.09 + 0.5) / 2, which at 1,050 units is 309.75.
    EXPECT_TRUE(record.Passes(310.0f, 1050.0f));
    // 309 falls just short of the 309.75 worked out above, as 310 just clears it.
    EXPECT_FALSE(record.Passes(309.0f, 1050.0f));
    EXPECT_EQ(CDetailSettings::GetPopulationTier().maxRandomCars, 10);

    CDetailSettings::SetTiers(7);
    EXPECT_EQ(CDetailSettings::GetPopulationTier().maxRandomCars, 30);
    Platform::SetMachineName(Platform::kDefaultMachineName);
}

} // namespace
