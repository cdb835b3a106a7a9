/*
 * Lays a colour tint and a white overlay over the finished picture. `Process` asks `GetColour` for
 * the tint, switches the render states to blending without depth, draws quads that cover the
 * screen, and puts the states back. The colour comes from the stored tint, its override or a
 * preset, and is then adjusted to the camera's fade. The members of the filter carry over from
 * frame to frame, apart from the skip request, which `Process` uses up.
 */
#include "render/renderer/ScreenFilter.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "host/LoadingScreen.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"

#include <algorithm>
#include <optional>

namespace {

// The floor applies to the stored alpha only; a preset brings its own, which may be lower, as the
// 0 of preset 3 shows.
constexpr int32_t kLeastAlpha = 28;
constexpr RgbaColour kClear(255, 255, 255, 0);

std::optional<RgbaColour> PresetColour(eFilterPreset preset) {
    constexpr std::pair<int32_t, RgbaColour> kPresets[] = {
        {1, {255, 180, 255, 120}}, {3, {255, 180, 255, 0}},   {5, {100, 220, 230, 158}},  {6, {80, 255, 230, 138}},
        {8, {255, 60, 60, 200}},   {9, {255, 180, 180, 128}}, {12, {255, 255, 255, 240}},
    };
    // `None` and `Shake` have no row, so with them the caller falls back on the stored tint.
    const auto row = std::ranges::find(kPresets, ToUnderlying(preset), &std::pair<int32_t, RgbaColour>::first);
    return row != std::end(kPresets) ? std::optional(row->second) : std::nullopt;
}

RgbaColour FromInts(int32_t red, int32_t green, int32_t blue) {
    return {SaturatingCast<uint8_t>(red), SaturatingCast<uint8_t>(green), SaturatingCast<uint8_t>(blue)};
}

/// A fade to a light colour takes the tint with it.
RgbaColour FollowFade(RgbaColour colour) {
    const RgbaColour fade = gCamera.m_fadeColour;
    // A fade colour with no channel above 9 counts as black and leaves the tint alone.
    if (std::max({fade.red, fade.green, fade.blue}) <= 9) {
        return colour;
    }
    // Works towards transparent white, whatever light colour the fade has. At a fade alpha of 51,
    // a fifth of the way, a red of 100 becomes about 131 and an alpha of 80 about 64.
    const auto mix = [](float from, float to) {
        return SaturatingCast<uint8_t>(Lerp(from, to, gCamera.m_fadeAlpha / 255.0f));
    };
    return {mix(colour.red, 255.0f), mix(colour.green, 255.0f), mix(colour.blue, 255.0f), mix(colour.alpha, 0.0f)};
}

constexpr uint8_t kAimingTintAlpha = 80;
constexpr uint8_t kTintAlpha = 30;
constexpr float kMostWhiteness = 175.0f;
// Two triangles that share the diagonal from corner 0 to corner 2, so the corners must be given in
// order round the quad.
constexpr uint16_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};

void UseAlphaBlending() {
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
}

void UseAdditiveBlending() {
    SceneRenderState::SetBlendFactors(SceneBlend::One, SceneBlend::One);
}

// Depth is neither tested nor written, so the quad covers the picture whatever the depth buffer
// holds. Each call needs a matching `EndFilterStates`, or later drawing would go on without depth.
void BeginFilterStates(const SceneTexture& texture) {
    SceneRenderState::Set(SceneState::DepthTest, false);
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::SetTexture(texture.displayTexture);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    UseAdditiveBlending();
}

// Sets fixed values instead of saved ones, so states that differed before the filter are not
// brought back.
void EndFilterStates() {
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::SetTexture(nullptr);
    SceneRenderState::Set(SceneState::BlendEnable, false);
    UseAlphaBlending();
}

/// The whole screen, its texture stretched over it.
std::span<SceneVertex2D> PrepareQuad(RgbaColour colour) {
    constexpr CVector2D kCorners[] = {{kWholeScreen.left, kWholeScreen.bottom},
                                      {kWholeScreen.right, kWholeScreen.bottom},
                                      {kWholeScreen.right, kWholeScreen.top},
                                      {kWholeScreen.left, kWholeScreen.top}};
    // Listed in the same order as the corners, from the bottom left; v is 1 at the bottom of the
    // screen.
    constexpr CVector2D kUvs[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    return CScreenSprite::SetQuadPositionsUvs(kCorners, kUvs, colour);
}

void DrawQuad(RgbaColour colour) {
    // The shader in use is whatever the 3D pass drew last, which would read these screen vertices as its own kind.
    CScreenSprite::UseShader();
    SceneImmediate2D::DrawIndexed(ScenePrimitive::TriangleList, PrepareQuad(colour), kQuadIndices);
}

/// Doubling is meant to wrap: a bright tint comes out darker.
void DrawTint(RgbaColour tint) {
    // A channel of 100 becomes 200, but 200 becomes 400 and wraps to 144. The tint's own alpha is
    // not used here; `kTintAlpha` takes its place.
    const auto doubled = [](uint8_t channel) { return static_cast<uint8_t>(channel * 2); };
    UseAlphaBlending();
    DrawQuad({doubled(tint.red), doubled(tint.green), doubled(tint.blue), kTintAlpha});
}

} // namespace

void CScreenFilter::Init() {
    *this = {};
}

// The new value is built in full from the current members before it is assigned, so the four named
// ones survive and the rest return to their defaults.
void CScreenFilter::Reset() {
    *this = {
        .effectAmount = effectAmount, .skipNextFrame = skipNextFrame, .flashCount = flashCount, .texture = texture};
}

void CScreenFilter::ReleaseTexture() {
    // The member is null afterwards, and `Process` draws nothing until a texture is set again.
    SceneTexture::Destroy(std::exchange(texture, nullptr));
}

void CScreenFilter::SetEffectAmount(float amount) {
    effectAmount = std::clamp(amount, 0.0f, 1.0f);
}

void CScreenFilter::ClearEffectAmount() {
    effectAmount = 0.0f;
    CFrameTimer::timeScale = 1.0f;
}

// Later sources win: the override replaces the stored colour, and a preset replaces both along
// with the alpha. The fade comes last and so affects whichever was chosen. Only red is tested for
// being set; a negative green or blue simply saturates to 0.
RgbaColour CScreenFilter::GetColour() const {
    if (LoadingScreen_IsUp()) {
        return kClear;
    }
    RgbaColour colour = red < 0 ? kClear : FromInts(red, green, blue);
    if (overrideRed >= 0) {
        colour = FromInts(overrideRed, overrideGreen, overrideBlue);
    }
    colour.alpha = SaturatingCast<uint8_t>(std::max(alpha, kLeastAlpha));
    return FollowFade(PresetColour(presetIndex).value_or(colour));
}

void CScreenFilter::Process(SceneCamera* /*camera*/) {
    // The skip request is tested last, so it is used up only in a frame that would have drawn.
    // While the option is off or the texture is missing, it stays pending.
    if (!gOptions.screenFilter || texture == nullptr || std::exchange(skipNextFrame, false)) {
        return;
    }
    SetDefaultRenderStates();
    const RgbaColour tint = GetColour();
    BeginFilterStates(*texture);
    if (presetIndex == eFilterPreset::Aiming) {
        PrepareQuad(tint.WithAlpha(kAimingTintAlpha));
        UseAlphaBlending();
        flashCount = 0;
    } else {
        DrawTint(tint);
        UseAdditiveBlending();
    }
    // An amount of 0.4 gives an alpha of 70 and the full amount 175, so the picture always shows
    // through. A result of 0 saves the draw.
    if (const int whiteness = SaturatingCast<int>(effectAmount * kMostWhiteness)) {
        UseAlphaBlending();
        DrawQuad(kClear.WithAlpha(SaturatingCast<uint8_t>(whiteness)));
    }
    // Flashes would follow here, one quad each, but nothing in the game starts one: `flashCount` stays 0.
    EndFilterStates();
}
