/*
 * Draws the scene's depth as seen from the light into a texture of its own. ShadowMap_BeginPass
 * swaps the scene's view, projection and culling for the light camera's, and ShadowMap_EndPass
 * puts them back, so the two go in pairs around the drawing. The light direction, focus, elevation
 * limit and view box are read once, when the pass begins. Without a target, beginning returns
 * false and ending does nothing.
 */
#include "render/renderer/ShadowMap.h"

#include "display/Culling.h"
#include "display/Display.h"
#include "display/RenderState.h"
#include "display/RenderTarget.h"
#include "display/SceneConstants.h"
#include "display/Texture.h"
#include "render/scene/SceneCamera.h"
#include "render/world/WorldRender.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kMapSize = 1024;
constexpr float kCoveredWidth = 35.0f; ///< World units.
constexpr float kLightDistance = 16.0f;
constexpr int32_t kMatrixFloats = 16;
constexpr CVector kUp(0.0f, 0.0f, 1.0f);

std::unique_ptr<Display::TextureRenderTarget> target;
CVector lightDirection = kUp;

/// What the pass replaces.
struct SceneView {
    CMatrix view;
    CMatrix projection;
    CMatrix cullView;
    Display::CullProjection cull;
} saved;

void ShadowMap_UpdateLightCamera() {
    const CVector up =
        gShadowElevationLimit ? ShadowMap_LimitElevation(lightDirection, *gShadowElevationLimit) : lightDirection;
    const CVector right = CrossProduct(kUp, up).Normalised();
    const CVector forward = CrossProduct(up, right).Normalised();
    // Models are drawn with gRenderOffset added to their positions, so the eye needs the same
    // shift to stay in line with them.
    const CVector eye = gShadowFocus + up * kLightDistance + gRenderOffset;
    // The transposed axes undo the light camera's rotation, and the last row undoes its position.
    // The view's z axis points towards the light, so what the camera looks at has a negative z.
    gShadowViewMatrix = {{right.x, forward.x, up.x},
                         {right.y, forward.y, up.y},
                         {right.z, forward.z, up.z},
                         {-DotProduct(eye, right), -DotProduct(eye, forward), -DotProduct(eye, up), 1.0f}};

    const ShadowLightParameters& box = gShadowLightParameters;
    const float depth = box.farClip - box.nearClip;
    // Orthographic: at a scale of 1, x runs from -17.5 to 17.5 and comes out as -1 to 1. Depth
    // goes from 0 at nearClip to 1 at farClip; with 1 and 100, the focus at z -16 gets 15 / 99,
    // about 0.15.
    gShadowProjectionMatrix = {{2.0f / kCoveredWidth / box.scaleX, 0.0f, 0.0f},
                               {0.0f, 2.0f / kCoveredWidth / box.scaleY, 0.0f},
                               {0.0f, 0.0f, -1.0f / depth},
                               {0.0f, 0.0f, -box.nearClip / depth, 1.0f}};
}

void LockTexturesAndBlending(bool locked) {
    Display::SetTextureChangesEnabled(!locked);
    Display::SetBlendChangesEnabled(!locked);
}

} // namespace

void ShadowMap_SetLightDirection(const CVector& direction) {
    lightDirection = direction.Normalised();
}

// Keeps the compass heading and rebuilds the slope from the limit. With a limit of 0.5, (0.8, 0,
// 0.6) is 0.93 from the vertical and becomes about (0.48, 0, 0.88). The clamp keeps rounding in z
// from turning acos into NaN.
CVector ShadowMap_LimitElevation(const CVector& direction, float limit) {
    if (std::acos(std::clamp(direction.z, -1.0f, 1.0f)) <= limit) {
        return direction;
    }
    return {direction.XY().Normalised() * std::sin(limit), std::cos(limit)};
}

void ShadowMap_Create() {
    if (target != nullptr) {
        return;
    }
    Display::TextureDesc desc;
    desc.widthScale = desc.heightScale = kMapSize;
    desc.format = EFormat::Depth16;
    Display::SetTextureSamplerDefaults(false, false, true);
    target = Display::CreateRenderTarget(desc);
    Display::ResetTextureSamplerDefaults();
    if (target == nullptr) {
        return;
    }
    // A target that was created may still be refused as a depth-only one, so it is bound once on
    // trial and dropped on failure. The earlier target is put back either way.
    Display::RenderTarget* before = Display::GetRenderTarget(0);
    const bool usable = Display::SetRenderTargetWithDepth(0, target->GetRenderTarget(), nullptr);
    Display::SetRenderTarget(0, before);
    if (!usable) {
        target.reset();
    }
}

void ShadowMap_Destroy() {
    target.reset();
}

Display::Texture* ShadowMap_GetTexture() {
    return target != nullptr ? target->GetTexture() : nullptr;
}

bool ShadowMap_BeginPass() {
    if (target == nullptr) {
        return false;
    }
    gShadowPassActive = true;
    ShadowMap_UpdateLightCamera();
    // Has to come before the assignments below, which overwrite what is saved here. The render
    // target is not among it.
    saved = {gSceneViewMatrix, gSceneProjectionMatrix, Display::GetCullViewMatrix(), Display::GetCullProjection()};
    gSceneViewMatrix = gShadowViewMatrix;
    gSceneProjectionMatrix = gShadowProjectionMatrix;
    Display::SetCullViewMatrix(gShadowViewMatrix);
    Display::SetCullOrthographic(kCoveredWidth, 1.0f, gShadowLightParameters.nearClip, gShadowLightParameters.farClip);

    Display::SetRenderTargetWithDepth(0, target->GetRenderTarget(), nullptr);
    Display::SetColourWriteMode(Display::EColourWriteMode::None);
    Display::ClearDepth(1.0f);
    // Set ahead of the lock, which is there to hold off later blend changes.
    Display::SetBlendMode(0, Display::EBlendMode::None);
    LockTexturesAndBlending(true);
    return true;
}

void ShadowMap_EndPass() {
    if (target == nullptr) {
        return;
    }
    LockTexturesAndBlending(false);
    Display::SetCullViewMatrix(saved.cullView);
    // The culling always comes back as a perspective one, so the pass has to begin under a
    // perspective camera.
    Display::SetCullPerspective(saved.cull.tangent, saved.cull.aspect, saved.cull.nearDistance, saved.cull.farDistance);
    gSceneViewMatrix = saved.view;
    gSceneProjectionMatrix = saved.projection;
    Display::SetSceneConstant(Display::EVertexConstant::View, gWorldViewMatrix.Data(), kMatrixFloats);
    Display::SetSceneConstant(Display::EVertexConstant::Projection, gSceneProjectionMatrix.Data(), kMatrixFloats);
    Display::SetColourWriteMode(Display::EColourWriteMode::All);
    gShadowPassActive = false;
}
