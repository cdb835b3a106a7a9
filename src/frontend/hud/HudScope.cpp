// The overlays of the views through a weapon's sights, and the laser sight's dot.
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/WorldSprite.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/HudRenderer.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"

#include <algorithm>
#include <cmath>

namespace {

using Hud = CHudRenderer;

// These are indexes into the same Hud::hudSprites array that holds the weapon icons and the bars
// of the summary, so a number changed here must not land on a slot already in use there.
enum ScopeSprite : int { kRocketSight = 41, kSniperSight = 63, kRifleSight = 64, kLaserSight = 65, kViewfinder = 67 };

constexpr int16_t kMaxScopePulse = 30;
constexpr float kScreenCentreX = 320.0f;
constexpr float kScreenCentreY = 224.0f;
constexpr int32_t kViewfinderDimFrames = 5;
/// A dot projected outside this band of the screen stands at the centre instead.
constexpr float kDotLeftLimit = 150.0f;
// Both limits are inclusive: an x of 350 keeps the projected dot, while 351 sends it to the
// centre.
constexpr float kDotRightLimit = 350.0f;
constexpr float kCentreDotSize = 8.0f;
constexpr float kCentreDotDepth = 90.0f;

// Each mode accepted here must also suit the switch in DrawScope, where a mode without a case of
// its own falls through to the sniper sight.
bool IsScopeMode(eCamMode mode) {
    return mode == eCamMode::Sniper || mode == eCamMode::RocketLauncher || mode == eCamMode::RifleFirstPerson ||
           mode == eCamMode::MountedGun || mode == eCamMode::PhotoCamera;
}

// The low ten bits of the game time make one sine cycle per 1024 units, since 1023 * 0.00613 is
// about 6.27, just short of a full turn. The sine swings the factor between 1/60 and 1/30, so at
// the full scopePulse of 30 the result runs from 0.5 to 1.0.
float Pulse() {
    const float phase = static_cast<float>(CFrameTimer::gameTime & 1023) * 0.0061328127f;
    return (std::sin(phase) * 0.008333334f + 0.025000002f) * static_cast<float>(Hud::scopePulse);
}

// Relies on Pulse() staying at or below 1, so that 200 * p still fits a byte. The colour fades
// while the alpha stays at 255.
void DrawRocketSight(float shape) {
    const float p = Pulse();
    const RgbaColour colour{static_cast<uint8_t>(100.0f * p), static_cast<uint8_t>(200.0f * p),
                            static_cast<uint8_t>(100.0f * p), 255};
    const float half = 57.14286f * shape;
    Hud::hudSprites[kRocketSight].DrawRect({kScreenCentreX - half, 184.0f, kScreenCentreX + half, 264.0f}, colour);
}

void DrawRifleSight(float shape) {
    const float half = 22.857143f * shape;
    Hud::hudSprites[kRifleSight].DrawRect({kScreenCentreX - half, 208.0f, kScreenCentreX + half, 240.0f},
                                          {255, 255, 255, 255});
}

/// One quarter of the picture, mirrored into the four quadrants around the centre.
void DrawMirroredSight(const CScreenSprite& sprite, float halfWidth, float halfHeight) {
    constexpr RgbaColour kWhite{255, 255, 255, 255};
    const float left = kScreenCentreX - halfWidth;
    const float right = kScreenCentreX + halfWidth;
    const float top = kScreenCentreY - halfHeight;
    const float bottom = kScreenCentreY + halfHeight;
    // Texture coordinate 1.0 lies at the screen centre in all four quads and the 0.01 edge lies
    // outside; swapping the left and right or top and bottom coordinates does the mirroring.
    sprite.DrawRectWithUvs({left, top, kScreenCentreX, kScreenCentreY}, kWhite,
                           QuadUvs::FromRect({0.01f, 0.01f, 1.0f, 1.0f}));
    sprite.DrawRectWithUvs({kScreenCentreX, top, right, kScreenCentreY}, kWhite,
                           QuadUvs::FromRect({0.99f, 0.01f, 0.01f, 1.0f}));
    sprite.DrawRectWithUvs({left, kScreenCentreY, kScreenCentreX, bottom}, kWhite,
                           QuadUvs::FromRect({0.01f, 0.99f, 1.0f, 0.01f}));
    sprite.DrawRectWithUvs({kScreenCentreX, kScreenCentreY, right, bottom}, kWhite,
                           QuadUvs::FromRect({0.99f, 0.99f, 0.01f, 0.01f}));
}

/// Its brightness flickers at random, never out of the byte's range.
uint8_t LaserDotAlpha(float size) {
    // Sizes of 1.99 and less, or none at all, give no ratio; such dots flicker as large ones do.
    const float ratio = 50.0f / (size - 1.99f);
    // Small dots get a large k, which lowers the base brightness and widens the flicker. A size of
    // 8 gives 50 / 6.01 = 8.3, so k is 8, low is 245 - 12 = 233 and spread is 247 - 233 = 14.
    const float k = ratio > 0.0f ? std::min(std::trunc(ratio), 255.0f) : 0.0f;
    const float low = std::trunc(245.0f - k * 1.5f);
    const float spread = (255.0f - k) - (245.0f - 1.5f * k);
    const float alpha = low + static_cast<float>(Random_Next()) * spread / 2147483648.0f;
    // For a k near 255 low is negative, and converting a float outside the byte's range is
    // undefined, so the clamp has to come before the cast.
    return static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
}

void DrawLaserDot(const CWeaponSlot& weapon) {
    LaserDotProjection dot;
    // A failed projection and one outside the band are treated alike: position, depth and size are
    // all replaced together, so no part of the rejected projection is used.
    if (!weapon.DrawLaserDot(dot) || dot.screen.x < kDotLeftLimit || dot.screen.x > kDotRightLimit) {
        dot = {.screen = {kScreenCentreX, kScreenCentreY}, .depth = kCentreDotDepth, .size = kCentreDotSize};
    }
    SceneRenderState::Set(SceneState::DepthTest, false);
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    // With One as the destination factor the red is added to the scene behind it, so the dot
    // brightens what it covers and never darkens it.
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::One);
    SceneRenderState::SetTexture(Hud::laserDotTexture != nullptr ? Hud::laserDotTexture->displayTexture : nullptr);
    SpriteQuad quad;
    quad.position = {dot.screen.x, dot.screen.y, dot.depth};
    quad.halfSize = {dot.size, dot.size};
    quad.colour = {255, 0, 0, LaserDotAlpha(dot.size)};
    quad.intensity = 255;
    CWorldSprite::DrawQuadNow(quad);
}

void DrawSniperSight(const CWeaponSlot& weapon, float shape) {
    if (weapon.type == WeaponType::Camera) {
        // Renewed on every frame the viewfinder is drawn, so the count starts to run down only
        // after the last such frame.
        Hud::dimFrames = kViewfinderDimFrames;
        DrawMirroredSight(Hud::hudSprites[kViewfinder], 365.7143f * shape, 192.0f);
        return;
    }
    const float halfWidth = 300.0f * shape;
    constexpr RgbaColour kBlack{0, 0, 0, 255};
    // The bars cover what the sight leaves free at the sides. With a shape of 1 the sight spans 20
    // to 620, and black fills the screen to the left and right of that.
    CScreenSprite::DrawSolidRect({-1.0f, 0.0f, kScreenCentreX - halfWidth, kVirtualScreenHeight}, kBlack);
    CScreenSprite::DrawSolidRect({kScreenCentreX + halfWidth, 0.0f, kVirtualScreenWidth, kVirtualScreenHeight}, kBlack);
    const int sprite = weapon.type == WeaponType::LaserScope ? kLaserSight : kSniperSight;
    DrawMirroredSight(Hud::hudSprites[sprite], halfWidth, 210.0f);
    if (weapon.type == WeaponType::LaserScope) {
        DrawLaserDot(weapon);
    }
}

} // namespace

void HudPass::DrawScope() {
    const eCamMode mode = gCamera.ActiveMode();
    const CPlayerPed* ped = GetCurrentPlayerPed();
    // The null test must stay ahead of CurrentWeapon(). Leaving the scope clears the pulse, so the
    // rocket sight fades in afresh the next time.
    if (!IsScopeMode(mode) || ped == nullptr || ped->CurrentWeapon().IsMelee()) {
        Hud::scopePulse = 0;
        return;
    }
    const CWeaponSlot& weapon = ped->CurrentWeapon();
    SceneRenderState::Set(SceneState::DepthWrite, false);
    // Counted up before drawing, so the first frame shows the rocket sight at 1/30 of its strength
    // and the thirtieth at full. The cap also keeps the counter from overflowing.
    Hud::scopePulse = std::min<int16_t>(static_cast<int16_t>(Hud::scopePulse + 1), kMaxScopePulse);
    const float shape = HudScreenShape();
    switch (mode) {
    case eCamMode::RocketLauncher:
        DrawRocketSight(shape);
        break;
    case eCamMode::RifleFirstPerson:
        DrawRifleSight(shape);
        break;
    case eCamMode::MountedGun:
        if (weapon.type == WeaponType::RocketLauncher) {
            DrawRocketSight(shape);
        } else {
            DrawRifleSight(shape);
        }
        break;
    // Only the sniper and photo camera modes get this far, as IsScopeMode has turned away the
    // rest; DrawSniperSight tells the two looks apart by weapon type, not by mode.
    default:
        DrawSniperSight(weapon, shape);
        break;
    }
    // The laser dot leaves additive blending behind, so the usual alpha factors are set again
    // whichever sight was drawn.
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    SceneRenderState::Set(SceneState::DepthWrite, true);
}
