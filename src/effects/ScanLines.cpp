// Full-screen looks of the 2D pass: a surveillance picture, white noise and the photo flash.
#include "effects/ScanLines.h"

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "frontend/text/ScreenSprite.h"
#include "render/scene/SceneRenderState.h"

namespace {

constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 448.0f;
constexpr int kScreenWidthInt = 640;
constexpr int kScreenHeightInt = 448;
constexpr int kBandSpacing = 4; ///< Lines of the screen per scan-line band.
constexpr RgbaColour kLightLine{200, 200, 200, 30};
constexpr RgbaColour kDarkLine{0, 0, 0, 30};
constexpr RgbaColour kGreenBand{0, 100, 0, 60};
constexpr float kGreenBandHeight = 40.0f;
constexpr uint32_t kGreenBandPeriodMask = 2047; ///< The band crosses the screen every 2,048 ms.
// The 448 lines of the screen and the band's own 40 make 488, and 488 / 2048 is this speed. The
// band thus starts just above the screen and has left it when the period ends.
constexpr float kGreenBandLinesPerMs = 0.23828125f;
constexpr int kSparkles = 200;
constexpr RgbaColour kSparkle{255, 255, 255, 10};
constexpr float kSparkleWidth = 10.0f;
constexpr float kSparkleHeight = 2.0f;
constexpr RgbaColour kNoise{255, 255, 255, 64};
constexpr float kNoiseWidth = 20.0f;
constexpr float kFlashBrightness = 0.65f;

void DrawLine(float top, float bottom, RgbaColour colour) {
    CScreenSprite::DrawSolidRect({0.0f, top, kScreenWidth, bottom}, colour);
}

void DrawSpecks(int count, float width, RgbaColour colour) {
    for (int speck = 0; speck < count; ++speck) {
        // The mask leaves 0 to 65535, so the remainder cannot be negative. The result is the left
        // edge, and a speck near the right border reaches past it.
        const auto x = static_cast<float>((Random_Next() & 0xFFFF) % kScreenWidthInt);
        const auto y = static_cast<float>((Random_Next() & 0xFFFF) % kScreenHeightInt);
        CScreenSprite::DrawSolidRect({x, y, x + width, y + kSparkleHeight}, colour);
    }
}

void DrawScanLines() {
    // The loop flips the phase 112 times, an even number, and so ends as it began. This extra flip
    // makes the first band start on the other line in the next frame.
    CScanLines::phase ^= 1;
    for (int y = 0; y < kScreenHeightInt; y += kBandSpacing) {
        CScanLines::phase ^= 1;
        const auto top = static_cast<float>(y + CScanLines::phase);
        DrawLine(top, top + 2.0f, kLightLine);
        // In phase 1 the light line covers y + 1 to y + 3, so the dark line, drawn second, lies
        // over its lower half.
        DrawLine(static_cast<float>(y + 2), static_cast<float>(y + 3), kDarkLine);
    }
    const auto bandTop = static_cast<float>(CScanLines::GreenBandTop(CFrameTimer::gameTime));
    DrawLine(bandTop, bandTop + kGreenBandHeight, kGreenBand);
    DrawSpecks(kSparkles, kSparkleWidth, kSparkle);
}

/// Holds the game time while the flash lasts, and draws its first frames as a fading white.
void RunFlash() {
    // Counts calls, not milliseconds, because the game time stands still meanwhile. Calls 1 to 9
    // draw, 10 to 20 only hold the time, and call 21 lets it run again.
    ++CScanLines::flashCounter;
    if (CScanLines::flashCounter > CScanLines::kFlashFrames) {
        CScanLines::flashActive = false;
        CFrameTimer::timeScale = 1.0f;
        return;
    }
    CFrameTimer::timeScale = 0.0f;
    if (CScanLines::flashCounter > CScanLines::kFlashDrawnFrames) {
        return;
    }
    const uint8_t grey = CScanLines::FlashGrey(CScanLines::flashCounter);
    // With these factors the grey level alone sets how much is added. The alpha factors return
    // below for whatever is drawn next.
    SceneRenderState::SetBlendFactors(SceneBlend::One, SceneBlend::One);
    CScreenSprite::DrawSolidQuad({grey, grey, grey, grey}, {0.0f, 0.0f}, {kScreenWidth, 0.0f},
                                 {kScreenWidth, kScreenHeight}, {0.0f, kScreenHeight});
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
}

} // namespace

void CScanLines::Clear() {
    enabled = false;
    noiseEnabled = false;
    flashActive = false;
    flashCounter = 0;
}

void CScanLines::StartFlash() {
    flashActive = true;
    flashCounter = 0;
}

uint8_t CScanLines::FlashGrey(uint32_t counter) {
    const auto step = static_cast<int>(counter);
    // Frame 1 gives 230 * 0.65, cut to 149, and frame 9 gives 26 * 0.65, cut to 16. From 11 on the
    // value would be negative and not fit the byte.
    return static_cast<uint8_t>(static_cast<float>(255 - step * 255 / 10) * kFlashBrightness);
}

int CScanLines::GreenBandTop(uint32_t gameTimeMs) {
    return static_cast<int>(static_cast<float>(gameTimeMs & kGreenBandPeriodMask) * kGreenBandLinesPerMs) -
           static_cast<int>(kGreenBandHeight);
}

void CScanLines::Render() {
    // The lines and specks count on alpha blending. The flash comes last, so it brightens them
    // too.
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    if (enabled) {
        DrawScanLines();
    }
    if (noiseEnabled) {
        DrawSpecks(kSparkles, kNoiseWidth, kNoise);
    }
    if (flashActive) {
        RunFlash();
    }
}
