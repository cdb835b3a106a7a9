/*
 * Draws the night sky and the clouds around the camera as flat sprites placed by tables of
 * offsets, so they keep their distance across the ground however far the camera travels. Init
 * finds the textures and gives the band's clouds random shapes, Update turns the band with the
 * wind, and Render draws moon, stars, low clouds and band in that order. The first three add light
 * to the screen, while the band switches to alpha blending and so has to come last. As it is
 * drawn, the band also reports through sunNearCloud whether one of its clouds is close to the sun
 * on the screen.
 */
#include "effects/sky/CloudLayer.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/WorldSprite.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/SkyBackground.h"
#include "effects/sky/WeatherCycle.h"
#include "host/LevelState.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Fractions that DrawStars turns into units on a panel 100 units from the camera: {0.4, 1.0, 1.0}
// lands at the offset (100, -36, 90).
struct Star {
    float across = 0.0f;
    float height = 0.0f;
    float size = 0.0f;
};

constexpr Star kStars[] = {{0.0f, 0.0f, 1.0f},   {0.05f, 0.45f, 1.4f}, {0.13f, 0.9f, 0.9f},
                           {0.4f, 1.0f, 1.0f},   {0.7f, 0.85f, 0.6f},  {0.6f, 0.52f, 1.5f},
                           {0.27f, 0.48f, 1.3f}, {0.55f, 0.35f, 1.0f}, {0.75f, 0.2f, 0.8f}};

// Both are scaled and raised where they are placed.
constexpr CVector kLowClouds[] = {{1.0f, 0.0f, 0.0f},  {0.7f, -0.7f, 1.0f}, {0.0f, -1.0f, 0.5f}, {-0.7f, -0.7f, 0.0f},
                                  {-1.0f, 0.0f, 1.0f}, {-0.7f, 0.7f, 0.3f}, {0.0f, 1.0f, 0.9f},  {0.7f, 0.7f, 0.4f},
                                  {0.8f, 0.4f, 1.3f},  {-0.8f, 0.4f, 1.4f}, {0.4f, -0.8f, 1.2f}, {-0.4f, -0.8f, 1.7f}};
// Doubling x and y puts the ring roughly 200 units out, and a z of 2.4 gives a height of 136.
// Clouds::shapes takes its length from this table, so a new row gets its own shape in Init.
constexpr CVector kBandClouds[] = {
    {100.0f, 0.0f, 2.0f},    {100.0f, 60.0f, 1.0f},   {100.0f, 72.0f, 0.0f},   {100.0f, 48.0f, 0.3f},
    {100.0f, 21.0f, 0.7f},   {100.0f, 12.0f, 1.4f},   {100.0f, 9.0f, 1.7f},    {100.0f, -3.0f, 0.24f},
    {100.0f, -8.4f, 0.7f},   {100.0f, -18.0f, 1.3f},  {100.0f, -15.0f, 1.6f},  {100.0f, -36.0f, 1.0f},
    {100.0f, -40.0f, 1.2f},  {100.0f, -48.0f, 0.3f},  {100.0f, -60.0f, 0.7f},  {100.0f, -24.0f, 1.4f},
    {-30.0f, 100.0f, 0.0f},  {10.0f, 100.0f, 0.1f},   {-25.0f, 100.0f, 0.5f},  {-5.0f, 100.0f, 0.4f},
    {28.0f, 100.0f, 0.55f},  {-10.0f, 100.0f, 0.75f}, {10.0f, 100.0f, 1.0f},   {0.0f, 100.0f, 1.4f},
    {15.0f, 100.0f, 1.7f},   {40.0f, 100.0f, 2.0f},   {-100.0f, -30.0f, 2.0f}, {-100.0f, -20.0f, 2.3f},
    {-100.0f, 10.0f, 1.9f},  {-100.0f, 30.0f, 2.4f},  {-100.0f, 0.0f, 2.0f},   {-40.0f, -100.0f, 2.0f},
    {-20.0f, -100.0f, 1.5f}, {0.0f, -100.0f, 1.2f},   {10.0f, -100.0f, 1.7f},  {30.0f, -100.0f, 1.5f},
    {35.0f, -100.0f, 2.1f}};

/// What makes the clouds of the band differ from each other.
struct CloudShape {
    CVector2D stretch{1.0f, 1.0f};
    // Radians, added to the shared spin so that the clouds turn at one speed but from different
    // poses.
    float angle = 0.0f;
};

struct Clouds {
    std::array<EffectTexture, 3> lowTextures;
    EffectTexture highlightTexture;
    EffectTexture bandTexture;
    std::array<CloudShape, std::size(kBandClouds)> shapes{};
    float driftAngle = 0.0f; ///< Of the whole band about the camera.
    uint32_t spin = 0;       ///< Of each cloud about itself, in 65,536ths of a turn.
};

Clouds gClouds;

// The worse of the two decides, not their sum: cloudiness 0.3 with fogginess 0.6 leaves 0.4.
float Clearness() {
    return 1.0f - std::max(CWeatherCycle::cloudiness, CWeatherCycle::fogginess);
}

RgbaColour Grey(float brightness) {
    const auto level = SaturatingCast<uint8_t>(brightness);
    return {level, level, level};
}

// Adding the offset to the camera's position cancels its movement, so the moon and stars show no
// parallax. Callers skip the sprite when the result is empty.
std::optional<ScreenProjection> ProjectFromCamera(const CVector& offset) {
    return CWorldSprite::ProjectToScreen(gCamera.GetPosition() + offset, false);
}

/// Clouds follow the camera across the ground, but keep their height.
std::optional<ScreenProjection> ProjectCloud(CVector2D offset, float height) {
    return CWorldSprite::ProjectToScreen({gCamera.GetPosition().XY() + offset, height}, false);
}

// Brightness falls by one for every minute away from 03:00, where it is 180. At 04:30 it is 90,
// before Clearness dims it; at midnight and from 06:00 on, the difference is 180 or more and
// nothing is drawn.
void DrawMoon() {
    constexpr int kBrightestMinute = 180;
    const int minutesOff = SaturatingCast<int>(std::abs(CGameClock::GetTimeInMinutes() - kBrightestMinute));
    const auto seen = ProjectFromCamera({0.0f, -100.0f, 15.0f});
    if (minutesOff < kBrightestMinute && seen) {
        BindEffectTexture(CCoronaList::GetTexture(CoronaTexture::Moon));
        // GrowMoon keeps moonSize between 0 and 7, which gives factors of 4 to 18; the initial 3
        // gives 10.
        CWorldSprite::DrawQuadNow({seen->position, seen->scale * static_cast<float>(CCloudLayer::moonSize * 2 + 4),
                                   Grey(static_cast<float>(kBrightestMinute - minutesOff) * Clearness())});
    }
}

/// 0 to 255.
int StarTimeFactor() {
    constexpr int kComingOutHour = 22;
    constexpr int kFadingHour = 5;
    // The two edge hours are ramps, so they come before the plain on or off of the range test. At
    // 22:30 the result is 30 * 255 / 60 = 127; dividing first would give 0.
    if (CGameClock::hours == kComingOutHour) {
        return CGameClock::minutes * 255 / 60;
    }
    // Falls from 255 at 05:00 to 4 at 05:59.
    if (CGameClock::hours == kFadingHour) {
        return (60 - CGameClock::minutes) * 255 / 60;
    }
    return CGameClock::HourInRange(kComingOutHour, kFadingHour) ? 255 : 0;
}

void DrawStars() {
    constexpr size_t kNumStars = 11; // The last two repeat the first in the west.
    if (StarTimeFactor() == 0) {
        return;
    }
    const float brightness = std::trunc(static_cast<float>(StarTimeFactor()) * Clearness());
    BindEffectTexture(CCoronaList::GetTexture(CoronaTexture::Star));
    for (size_t i = 0; i < kNumStars; ++i) {
        const Star& star = kStars[i % std::size(kStars)];
        if (const auto seen = ProjectFromCamera(
                {i < std::size(kStars) ? 100.0f : -100.0f, star.across * -90.0f, 10.0f + star.height * 80.0f})) {
            // A new random number per star and frame makes it flicker between 0.535 and full
            // brightness.
            const float twinkle = 1.0f - 0.015f * static_cast<float>(Random_Next() & 31);
            CWorldSprite::AddQuad({seen->position, seen->scale * (star.size * 0.8f), Grey(brightness * twinkle)});
        }
    }
    CWorldSprite::FlushBatch();

    // One much larger star stands where a table entry with across 1 and height 0 would be. It
    // flickers less, between 0.5 and about 0.7.
    if (const auto seen = ProjectFromCamera({100.0f, -90.0f, 10.0f})) {
        const float twinkle = 0.5f + static_cast<float>(Random_Next() & 127) * 0.0015625f;
        CWorldSprite::DrawQuadNow({seen->position, seen->scale * 5.0f, Grey(brightness * twinkle)});
    }
}

void DrawLowClouds() {
    // Stepping by three gives the first texture clouds 0, 3, 6 and 9, so one bind serves four
    // clouds. The flush must stay inside this loop, or waiting quads would meet the next texture.
    for (size_t pass = 0; pass < gClouds.lowTextures.size(); ++pass) {
        BindEffectTexture(gClouds.lowTextures[pass].Get());
        for (size_t i = pass; i < std::size(kLowClouds); i += gClouds.lowTextures.size()) {
            if (const auto seen = ProjectCloud(kLowClouds[i].XY() * 800.0f, 40.0f + kLowClouds[i].z * 60.0f)) {
                CWorldSprite::AddRotatedQuadTable({.position = seen->position,
                                                   .halfSize = {320.0f * seen->scale.x, 40.0f * seen->scale.y},
                                                   .colour = gTimeCycle->lowClouds,
                                                   .angle = CSkyBackground::rollAngle});
            }
        }
        CWorldSprite::FlushBatch();
    }
}

void DrawBandCloud(const ScreenProjection& seen, const CloudShape& shape, uint8_t alpha) {
    constexpr RgbaColour kSunlit{255, 190, 190};
    constexpr float kGlowReach = 480.0f; // Screen units.
    constexpr float kCoverReach = 64.0f;
    constexpr float kSize = 55.0f;

    // The glow falls linearly with the distance from the sun on the screen: 120 units away in a
    // clear sky it is 0.75, and it tints both colours of the gradient.
    const float sunDistance = Distance(seen.position.XY(), CCoronaList::sunScreenPosition);
    const float glow = sunDistance < kGlowReach ? (1.0f - sunDistance / kGlowReach) * Clearness() : 0.0f;
    if (sunDistance < kCoverReach) {
        CCloudLayer::sunNearCloud = true;
    }
    // Masking the spin to 16 bits keeps its angle within one turn, and so precise, however long
    // the game runs. Overflow of the counter does no harm, as 2^32 is a whole number of turns.
    const SpriteQuad quad{
        .position = seen.position,
        .halfSize = {kSize * shape.stretch.x * seen.scale.x, kSize * shape.stretch.y * seen.scale.y},
        .colour = MixColours(gTimeCycle->cloudBandTop, kSunlit, glow).WithAlpha(alpha),
        .angle = static_cast<float>(gClouds.spin & 0xFFFF) * 0.0000958252f + CSkyBackground::rollAngle + shape.angle,
    };
    CWorldSprite::AddRotatedQuadGradient(quad, MixColours(gTimeCycle->cloudBandBottom, kSunlit, glow), {0.0f, -1.0f});
}

void DrawBand() {
    // The stronger of fog and extra sunshine thins the band: 0.5 gives an alpha of 80. At 1 the
    // band is skipped, which also leaves sunNearCloud false.
    const auto alpha =
        SaturatingCast<uint8_t>(160.0f * (1.0f - std::max(CWeatherCycle::fogginess, CWeatherCycle::extraSunniness)));
    if (alpha == 0) {
        return;
    }
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    BindEffectTexture(gClouds.bandTexture.Get());
    const float sine = std::sin(gClouds.driftAngle);
    const float cosine = std::cos(gClouds.driftAngle);
    for (size_t i = 0; i < std::size(kBandClouds); ++i) {
        const CVector2D place = kBandClouds[i].XY() * 2.0f;
        // A rotation by the drift angle less a quarter turn, so distances are kept: with no drift,
        // (200, 0) becomes (0, -200).
        const CVector2D turned(place.x * sine + place.y * cosine, place.y * sine - place.x * cosine);
        if (const auto seen = ProjectCloud(turned, 40.0f + kBandClouds[i].z * 40.0f)) {
            DrawBandCloud(*seen, gClouds.shapes[i], alpha);
        }
    }
    CWorldSprite::FlushBatch();
}

} // namespace

void CCloudLayer::Init() {
    gClouds.lowTextures[0].Find("cloud1");
    gClouds.lowTextures[1].Find("cloud2");
    gClouds.lowTextures[2].Find("cloud3");
    gClouds.highlightTexture.Find("cloudhilit");
    gClouds.bandTexture.Find("cloudmasked");
    for (CloudShape& shape : gClouds.shapes) {
        shape.stretch.x = Random_Between(0.85f, 1.0f);
        shape.stretch.y = Random_Between(0.85f, 1.0f);
        shape.angle = Random_Between(0.0f, kTwoPi);
    }
    gClouds.driftAngle = 0.0f;
}

void CCloudLayer::Shutdown() {
    for (EffectTexture& texture : gClouds.lowTextures) {
        texture.Release();
    }
    gClouds.highlightTexture.Release();
    gClouds.bandTexture.Release();
}

void CCloudLayer::Update() {
    // The band stands still when the camera's heading is 0.85 radians, and turns in opposite
    // directions on either side of that.
    gClouds.driftAngle += std::sin(gCamera.m_heading - 0.85f) * 0.001f * CWeatherCycle::wind;
    // Without wind this adds 18 a call, a full turn in about 3,641 calls; wind 0.5 at a time step
    // of 1 makes it 33.
    gClouds.spin += SaturatingCast<uint32_t>(CWeatherCycle::wind * 30.0f * CFrameTimer::timeStep + 18.0f);
}

void CCloudLayer::Render() {
    // Cleared before the early return, so that a frame without clouds doesn't keep an old answer.
    sunNearCloud = false;
    if (!enabled || !Game_AreaHasClouds()) {
        return;
    }
    BeginEffectStates({.blend = EffectBlend::Additive, .depthTest = false});
    SceneRenderState::SetTextureAddress(0, SceneTextureAddress::Repeat);
    DrawMoon();
    DrawStars();
    DrawLowClouds();
    DrawBand();
    EndEffectStates();
}
