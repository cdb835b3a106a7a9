/*
 * Hands the current scene constants and a secondary texture to the model and world draw lists,
 * then draws them. Closing a pass clears gImmediateConstants and drawing either list sets it
 * again, so a close belongs before the list is filled and a render call after it. The flag is
 * shared: drawing one list ends the closed state for both.
 */
#include "render/renderer/DrawListPasses.h"

#include "display/DrawList.h"
#include "display/SceneConstants.h"
#include "effects/sky/SkyBackground.h"
#include "host/SceneTargets.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldRender.h"

namespace {

Display::Float4 ToFloat4(const CVector& v) {
    return {v.x, v.y, v.z, v.w};
}

// Maps a byte channel to the range 0 to 1; 51 becomes 0.2.
Display::Float4 ToFloat4(RgbaColour colour) {
    return {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, colour.alpha / 255.0f};
}

void HandOverFog() {
    Display::SetDrawListFogColour(ToFloat4(gSceneFogColour));
    Display::SetDrawListFogParameters(ToFloat4(gSceneFogParameters));
}

} // namespace

void CloseModelListPass() {
    gImmediateConstants = false;
}

void CloseWorldListPass() {
    gImmediateConstants = false;
}

void RenderModelDrawList() {
    Display::SetDrawListProjection(gSceneProjectionMatrix.Data());
    Display::SetDrawListView(gWorldViewMatrix.Data());
    HandOverFog();
    Display::SetDrawListEmissive(gWorldEmissiveColour);
    Display::SetDrawListFragmentCustom6(ToFloat4(CSkyBackground::lowerColour));
    Display::SetDrawListFragmentCustom7(ToFloat4(CSkyBackground::upperColour));
    Display::Texture* scene = GetCapturedScene();
    // Reflections use the captured scene when there is one, and the fixed environment texture
    // otherwise.
    Display::gModelDrawList.secondaryTexture = scene != nullptr ? scene : gVehicleEnvironmentTexture;
    Display::gModelDrawList.Draw();
    gImmediateConstants = true;
}

void RenderWorldDrawList(int pass) {
    Display::SetWorldListParameters(0.5f, 0.5f);
    Display::SetWorldListAmbient(gWorldAmbientColour);
    Display::SetWorldListEmissive(gWorldEmissiveColour);
    HandOverFog();
    Display::Texture* shadows = ShadowMap_GetTexture();
    // The shadow texture is not bound while the shadow pass is active; white stands in then, and
    // also when no shadow texture exists.
    Display::gWorldDrawList.secondaryTexture = shadows != nullptr && !gShadowPassActive ? shadows : gNullWhiteTexture;
    Display::gWorldDrawList.Draw(static_cast<uint32_t>(pass));
    gImmediateConstants = true;
}

void FlushDrawLists() {
    Display::ReleaseDrawLists();
}
