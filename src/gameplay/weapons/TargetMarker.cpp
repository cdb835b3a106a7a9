/*
 * Keeps one marker on an entity and draws it over the finished scene, either as three triangles
 * round the target or as a fixed sight while the player is locked on. Set chooses the entity and
 * its starting colour; Render then moves the marker with the target, updates its brightness and
 * draws it, so position and colour change only while the HUD is visible. The state lives in the
 * static members of CTargetMarker, and Init must load the two sprites before they can appear. The
 * marker watches its target without owning it and clears itself once that target is gone.
 */
#include "gameplay/weapons/TargetMarker.h"

#include <algorithm>
#include <array>
#include <memory>

#include "control/camera/Camera.h"
#include "display/Display.h"
#include "effects/WorldSprite.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "peds/Ped.h"
#include "peds/PedBones.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"
#include "world/Entity.h"

namespace {

constexpr RgbaColour kStartColour{255, 0, 0, 225};
constexpr RgbaColour kPedColour{0, 255, 0, 225};
// Taken off once for each rendered frame, so the speed of the fade follows the frame rate.
constexpr float kBrightnessStep = 0.1f;
constexpr float kObjectHeightShare = 0.33f;
constexpr float kHeightEasing = 0.5f;
constexpr CVector2D kScreenCentre{320.0f, 224.0f};
constexpr float kSightWidth = 20.0f;
constexpr float kSightHeight = 14.0f;
constexpr uint8_t kTriangleAlpha = 158;
constexpr float kTriangleWidth = 14.285715f;
constexpr float kTriangleWidthShrink = 0.114285715f;
constexpr float kTriangleHeight = 8.0f;
constexpr float kTriangleHeightShrink = 0.064f;
// At a projected scale of 80 or more the triangles have their full size. Below that they shrink
// evenly: at 40 the half-height is 8 - 0.064 * 40 = 5.44, and at 0 it is 2.88, so they never
// vanish.
constexpr float kFullSizeScale = 80.0f;

std::unique_ptr<CScreenSprite> s_triangle; ///< One of the three pointers.
std::unique_ptr<CScreenSprite> s_sight;    ///< The lock-on sight.

struct TrianglePlace {
    CVector2D offset; ///< In units of the projected size.
    float angle;      ///< Radians.
};
// Two triangles sit at the upper sides and one below. The second angle is pi + 0.8, which mirrors
// the first one's -0.8 from left to right; the last is a quarter turn.
constexpr std::array<TrianglePlace, 3> kTriangles = {{
    {{-0.4f, -0.2f}, -0.8f},
    {{0.4f, -0.2f}, 3.9415927f},
    {{0.0f, 0.5f}, 1.5707964f},
}};

/// Health over maximum health, at least 0; a maximum of 0 or less gives 0.
float HealthRatio(const CPed& ped) {
    if (ped.maxHealth <= 0.0f) {
        return 0.0f;
    }
    // There is no upper limit: health above the maximum gives a ratio above 1.
    return std::max(ped.health / ped.maxHealth, 0.0f);
}

/// Keeps hue and saturation and sets the value to the brightness.
void ApplyBrightness(RgbaColour& colour, float brightness) {
    CVector hsv = colour.ToHsv();
    hsv.z = brightness;
    // Alpha is carried across the conversion by hand, because the three HSV components do not hold
    // it.
    const uint8_t alpha = colour.alpha;
    colour.FromHsv(hsv);
    colour.alpha = alpha;
}

bool IsHudHidden() {
    return gCamera.m_wideScreenOn || !CHudRenderer::hudShown || !gOptions.showHud;
}

bool IsLockedOn() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr && player->IsTargetLocked();
}

/// Follows the target, eases the height towards its aim point and dims the colour as a pedestrian loses health.
void FollowTarget(CEntity& target) {
    CVector& position = CTargetMarker::position;
    // The position starts afresh from the target on each frame, so nothing carries over from the
    // last frame or from the point given to Set.
    position = target.GetPosition();
    float height = position.z;
    float ratio = 1.0f;
    const CPlayerPed* player = GetCurrentPlayerPed();
    // IsLockedOn is false without a player, so the pointer is followed only when it is set. A
    // locked target keeps its own height and a ratio of 1, which means it is not dimmed during the
    // lock.
    const bool locked = IsLockedOn() && player->attack.target.Get() == &target;
    if (!locked && target.IsObject()) {
        const CRect2D bounds = target.Bounds2D();
        height = target.GetPosition().z + kObjectHeightShare * (bounds.bottom - bounds.top);
    } else if (!locked && target.IsPed()) {
        height = target.AsPed()->GetBonePosition(PedBodyPart::Head).z;
        ratio = HealthRatio(*target.AsPed());
    }
    // The result is halfway between the target's own height and the aim height: an origin at 10
    // with the head at 10.8 puts the marker at 10.4.
    position.z = height + (position.z - height) * kHeightEasing;
    // Brightness only goes down here, in steps, and may pass the ratio by less than one step: from
    // 0.8 with health at 0.55 it goes 0.7, 0.6, 0.5 and stops. Health regained does not brighten
    // it. That is also why a colour dimmed to black, which has lost its hue, needs no way back
    // until Set supplies a new one.
    if (ratio < CTargetMarker::brightness) {
        CTargetMarker::brightness = std::max(CTargetMarker::brightness - kBrightnessStep, 0.0f);
        ApplyBrightness(CTargetMarker::colour, CTargetMarker::brightness);
    }
}

void BindSprite(const CScreenSprite* sprite) {
    const SceneTexture* texture = sprite != nullptr ? sprite->GetTexture() : nullptr;
    SceneRenderState::SetTexture(texture != nullptr ? texture->displayTexture : nullptr);
}

void DrawSight(float screenAspect) {
    BindSprite(s_sight.get());
    SpriteQuad quad;
    quad.position = {kScreenCentre.x, kScreenCentre.y, 1.0f};
    // Dividing by the aspect makes the sight square on any display: 20 of 640 across and 14 of 448
    // down are both 1/32 once the wider screen is allowed for.
    quad.halfSize = {kSightWidth / screenAspect, kSightHeight};
    quad.colour = CTargetMarker::colour;
    quad.colour.alpha = 255;
    CWorldSprite::DrawQuadNow(quad);
}

void DrawTriangles(const ScreenProjection& projection, float screenAspect) {
    BindSprite(s_triangle.get());
    const CVector2D scale = projection.scale;
    const float width =
        (kTriangleWidth - kTriangleWidthShrink * std::max(kFullSizeScale - scale.y, 0.0f)) / screenAspect;
    const float height = kTriangleHeight - kTriangleHeightShrink * std::max(kFullSizeScale - scale.x, 0.0f);
    for (const TrianglePlace& place : kTriangles) {
        SpriteQuad quad;
        quad.position = {projection.position.x + place.offset.x * scale.x,
                         projection.position.y + place.offset.y * scale.y, projection.position.z};
        quad.halfSize = {width, height};
        // The colour's own alpha shades the triangles; they are drawn at a fixed alpha.
        quad.colour = CTargetMarker::colour;
        quad.intensity = CTargetMarker::colour.alpha;
        quad.colour.alpha = kTriangleAlpha;
        quad.angle = place.angle;
        CWorldSprite::DrawRotatedQuadNow(quad);
    }
}

} // namespace

// Puts the marker in its unset state and loads the sprites. Calling it again replaces the sprites,
// and the old ones are freed by their owning pointers.
void CTargetMarker::Init() {
    active = false;
    position = {0.0f, 0.0f, 0.0f, 1.0f};
    size = 1.0f;
    colour = kStartColour;
    brightness = 0.0f;
    target = nullptr;
    s_triangle = CScreenSprite::NewFromName("triangle64");
    s_sight = CScreenSprite::NewFromName("siteM16");
}

void CTargetMarker::Set(const CVector& newPosition, RgbaColour newColour, CEntity* entity, float newSize) {
    // Repeated calls for the same entity must not restart the marker, or the dimming done since
    // the first call would be lost. Null does not remove a marker; Clear does that.
    if (entity == nullptr || entity == target.Get()) {
        return;
    }
    target = entity;
    active = true;
    position = newPosition;
    size = newSize;
    colour = newColour;
    brightness = 1.0f;
    // A pedestrian's marker is green whatever colour the caller passed, and starts at the current
    // health instead of fading down to it.
    if (entity->IsPed()) {
        colour = kPedColour;
        brightness = HealthRatio(*entity->AsPed());
    }
    ApplyBrightness(colour, brightness);
}

void CTargetMarker::Clear() {
    active = false;
    // Forgetting the target lets Set mark the same entity again later.
    target = nullptr;
}

void CTargetMarker::Render() {
    if (IsHudHidden() || !active) {
        return;
    }
    // A target that has left the world takes the marker with it.
    if (CEntity* marked = target.Get()) {
        FollowTarget(*marked);
    } else {
        Clear();
        return;
    }
    // The lock-on sight does not use the projected place, but it too is left out when the target
    // cannot be projected. Leaving here, before any render state changes, means there is nothing
    // to restore.
    const auto projection = CWorldSprite::ProjectToScreen(position, true);
    if (!projection) {
        return;
    }
    // The marker is drawn without depth, so the world cannot cover it. The three switches are put
    // to fixed values at the end, not to what they were before; the blend factors stay as set
    // here.
    SceneRenderState::Set(SceneState::DepthTest, false);
    SceneRenderState::Set(SceneState::DepthWrite, false);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    const float screenAspect =
        static_cast<float>(GetScreenWidth()) / static_cast<float>(std::max(GetScreenHeight(), 1));
    if (IsLockedOn()) {
        DrawSight(screenAspect);
    } else {
        DrawTriangles(*projection, screenAspect);
    }
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::Set(SceneState::BlendEnable, false);
}
