/*
 * Turns a render quality into entity limits, GL job budgets and the scale of the 3D view.
 * Settings_SetRenderQuality copies one table row into gGraphicsSettings and gPglBudgets, and
 * DeviceCaps_ComputeRenderScale later reads the copied scale. A change of quality therefore
 * reaches the scale when it is next computed.
 */
#include "host/GraphicsSettings.h"

#include "display/Display.h"
#include "display/pgl/Jobs.h"
#include "platform/DetailSettings.h"
#include "platform/DeviceCaps.h"

#include <algorithm>
#include <cmath>
#include <iterator>

GraphicsSettings gGraphicsSettings;

namespace {

constexpr int32_t kLargestLongSide = 1920;   ///< Pixels; the 3D view is never drawn wider.
constexpr float kSmallestShortSide = 720.0f; ///< Pixels; a low quality does not go below this.
constexpr float kScaleTolerance = 0.01f;

struct QualityRow {
    RenderQualityValues values;
    int32_t textureUploads = 0;
    int32_t textureJobSlots = 0;
    int32_t textureReleases = 0;
    int32_t bufferJobs = 0; ///< Uploads and releases alike.
};

constexpr QualityRow kQualityRows[] = {
    // {Scale, peds, vehicles, others, rain, weather, glows, camera}, then the budgets.
    {{0.5f, 10, 10, 20, 12, 4, false, 2.0f}, 1, 1, 1, 8},
    {{0.75f, 18, 18, 25, 16, 7, false, 2.5f}, 2, 2, 2, 12},
    {{1.0f, 20, 20, 30, 25, 15, true, 3.0f}, 4, 4, 2, 16},
};

const QualityRow* FindRow(RenderQuality quality) {
    // A negative quality becomes a huge size_t here, so the one comparison below rejects values on
    // both sides of the table.
    const auto index = static_cast<size_t>(quality);
    return index < std::size(kQualityRows) ? &kQualityRows[index] : nullptr;
}

} // namespace

void Settings_SetRenderQuality(RenderQuality quality) {
    const QualityRow* row = FindRow(quality);
    gGraphicsSettings.renderQuality = quality;
    gGraphicsSettings.quality = row != nullptr ? row->values : RenderQualityValues();
    if (row != nullptr) {
        gPglBudgets.textureUploadBudget = row->textureUploads;
        gPglBudgets.textureJobSlots = row->textureJobSlots;
        gPglBudgets.textureReleaseBudget = row->textureReleases;
        gPglBudgets.uploadBudget = row->bufferJobs;
        gPglBudgets.bufferReleaseBudget = row->bufferJobs;
    }
}

void Settings_ApplyDeviceDefaults() {
    gGraphicsSettings.effectsOn = DeviceCaps_DefaultEffectsOn();
    gGraphicsSettings.shadowsOn = DeviceCaps_DefaultShadowsOn();
    gGraphicsSettings.detailLevel = DeviceCaps_DefaultDetailLevel();
    Settings_SetRenderQuality(RenderQuality::High);
    CDetailSettings::Init();
}

// High on 2560 by 1440 gives 1.0 * 1920 / 2560 = 0.75. Low on 1280 by 720 would give 360 rows,
// fewer than 720, so the scale rises to 720 / 720 = 1. The long side is tested first, and a screen
// beyond 1920 skips the lower bound: Low on 2560 gives 0.375.
float DeviceCaps_ComputeRenderScale(int32_t longSide, int32_t shortSide) {
    const float scale = gGraphicsSettings.quality.renderScale;
    if (longSide > kLargestLongSide) {
        return scale * (static_cast<float>(kLargestLongSide) / static_cast<float>(longSide));
    }
    // A height of zero or less counts as 1, which keeps the division finite.
    const auto height = static_cast<float>(std::max(shortSide, 1));
    return scale * height < kSmallestShortSide ? std::min(kSmallestShortSide / height, 1.0f) : scale;
}

bool DeviceCaps_NeedsScaledTarget() {
    // A long side of 1930 at High gives about 0.995, close enough to 1 to do without a scaled
    // target.
    return std::abs(DeviceCaps_ComputeRenderScale(GetScreenWidth(), GetScreenHeight()) - 1.0f) > kScaleTolerance;
}
