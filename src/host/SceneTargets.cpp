/*
 * Routes the scene through up to two off-screen targets. With effects on, drawing starts in the
 * world target, and CaptureScene copies that into the final target, where the rest is drawn. When
 * only scaling is needed, everything goes to the final target; otherwise it goes straight to the
 * back buffer. The targets must exist before a frame calls SelectSceneTarget, CaptureScene and
 * ResolveSceneTarget, in that order.
 */
#include "host/SceneTargets.h"

#include "display/Display.h"
#include "display/Format.h"
#include "display/PassThrough.h"
#include "display/RenderState.h"
#include "display/RenderTarget.h"
#include "display/Shader.h"
#include "display/Texture.h"
#include "host/GraphicsSettings.h"
#include "host/HostBridge.h"

#include <memory>

namespace {

using TargetPtr = std::unique_ptr<Display::TextureRenderTarget>;

TargetPtr gWorldTarget;
TargetPtr gFinalTarget;
bool gCaptured = false;

bool IsDrawnOffScreen() {
    return gGraphicsSettings.effectsOn || DeviceCaps_NeedsScaledTarget();
}

Display::TextureDesc DescribeTarget() {
    // Static because the description holds pointers to them, which must outlive this call.
    static int32_t screenWidth = 0;
    static int32_t screenHeight = 0;
    screenWidth = GetScreenWidth();
    screenHeight = GetScreenHeight();

    Display::TextureDesc desc;
    desc.widthRef = &screenWidth;
    desc.heightRef = &screenHeight;
    desc.widthScale = desc.heightScale = DeviceCaps_ComputeRenderScale(screenWidth, screenHeight);
    desc.format = EFormat::Rgb888;
    return desc;
}

} // namespace

void RecreateRenderTargets(bool force) {
    const Display::TextureDesc desc = DescribeTarget();
    Display::SetTextureSamplerDefaults(false, false, false);
    for (TargetPtr* target : {&gWorldTarget, &gFinalTarget}) {
        // Without force, only targets that already exist are rebuilt; with it, both are made.
        if (force || *target != nullptr) {
            target->reset();
            *target = Display::CreateRenderTarget(desc);
        }
    }
    Display::ResetTextureSamplerDefaults();
    gCaptured = false;
}

void DestroyRenderTargets() {
    gWorldTarget.reset();
    gFinalTarget.reset();
    gCaptured = false;
}

void SelectSceneTarget() {
    gCaptured = false;
    if (!IsDrawnOffScreen()) {
        return;
    }
    const TargetPtr& target = gGraphicsSettings.effectsOn ? gWorldTarget : gFinalTarget;
    Display::SetRenderTargetWithDepth(0, target->GetRenderTarget(), Display::GetBackBufferDepthSurface());
}

// With effects on, this goes back to the world target and forgets the capture, so CaptureScene has
// to run again.
void ReselectSceneTarget() {
    if (IsDrawnOffScreen()) {
        SelectSceneTarget();
    } else {
        Host_BindBackBuffer();
    }
}

void CaptureScene() {
    if (!gGraphicsSettings.effectsOn) {
        return;
    }
    gCaptured = true;
    // A shader that was applied but not yet drawn with is only pending; sending it first makes it the current one,
    // so that it is the one given back after the copy.
    Display::FlushRenderState();
    Display::Shader* shader = Display::GetCurrentShader();
    gFinalTarget->Select(0, false);
    Display::DrawPassThrough(gWorldTarget->GetTexture(), true);
    if (shader != nullptr) {
        shader->Apply();
    }
}

// Null until the capture, because before it the world target is still being drawn to and cannot
// serve as a source.
Display::Texture* GetCapturedScene() {
    return gCaptured ? gWorldTarget->GetTexture() : nullptr;
}

void ResolveSceneTarget() {
    if (IsDrawnOffScreen()) {
        Host_BindBackBuffer();
        Display::DrawPassThrough(gFinalTarget->GetTexture(), false);
    }
}
