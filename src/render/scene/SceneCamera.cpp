/*
 * Turns a camera's frame and lens settings into the view, projection, fog and culling state that
 * drawing reads next. The setters store values and mark the frame; BeginUpdate makes the camera
 * current and publishes everything to the display and to the globals below. EndUpdate drops the
 * current camera but leaves those globals and constants as they are.
 */
#include "render/scene/SceneCamera.h"

#include "control/Cheats.h"
#include "display/Culling.h"
#include "display/Display.h"
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"

CMatrix gSceneViewMatrix;
CMatrix gSceneProjectionMatrix;
CVector gSceneFogColour;
CVector gSceneFogParameters;
CVector gRenderOffset{0.0f, 0.0f, 0.0f, 1.0f};
float gDrawDistance = 0.75f;

namespace {

using Display::EVertexConstant;

constexpr float kMinNearClip = 0.1f;
/// The same for every camera, so that depth values do not change with the far clip.
constexpr float kProjectionFar = 2000.0f;
constexpr int32_t kMatrixFloats = 16;
/// 1 / 255, as the clear colour is scaled.
constexpr float kByteToUnit = 0.003921569f;
constexpr uint8_t kClearDepthBit = 0x02;
constexpr uint8_t kClearStencilBit = 0x04;

SceneCamera* gSceneCurrentCamera = nullptr;

Display::Float4 ToFloat4(const RgbaColour& colour) {
    return {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, colour.alpha / 255.0f};
}

// Each inner list is what one eye-space component adds to clip x, y, z and w. Clip w becomes the
// distance ahead, so depth runs from -1 at the near clip to 1 at kProjectionFar. With a view
// window of 0.5 the factor is 2: a point 10 ahead and 5 to the side gets x 10 over w 10, the edge
// of the picture.
CMatrix MakeProjection(const CVector2D& recipViewWindow, float nearClip) {
    const float depth = kProjectionFar - nearClip;
    return {{recipViewWindow.x, 0.0f, 0.0f, 0.0f},
            {0.0f, recipViewWindow.y, 0.0f, 0.0f},
            {0.0f, 0.0f, -(kProjectionFar + nearClip) / depth, -1.0f},
            {0.0f, 0.0f, -2.0f * nearClip * kProjectionFar / depth, 0.0f}};
}

/// GL's eye space has x to the right and looks along -z; a camera's frame has both the other way round.
CMatrix MakeView(const SceneMatrix& worldToCamera) {
    const float flip = CCheats::InvertControls ? -1.0f : 1.0f;
    SceneMatrix view = worldToCamera;
    // InvertControls changes the signs of x and y together, so the picture turns by 180 degrees
    // without being mirrored, and triangles keep their winding.
    view.Scale({-flip, flip, -1.0f}, SceneCombine::PostMultiply);
    return view.ToMatrix();
}

void SetFog(const SceneCamera& camera) {
    const float start = gDrawDistance * camera.fogDistance;
    // BeginUpdate hands the culler the same product as its far distance, so fog ends where culling
    // cuts off. The defaults give a start of 0.75 * 5 = 3.75, an end of 7.5 and a length of 3.75.
    const float end = gDrawDistance * camera.farClip;
    const Display::Float4 colour = ToFloat4(gFogColour);
    Display::SetSceneConstant(EVertexConstant::FogParameters, {start, end - start, camera.nearClip, end});
    Display::SetSceneConstant(EVertexConstant::FogColour, colour);
    gSceneFogParameters = {start, end - start, camera.nearClip, end};
    gSceneFogColour = {colour[0], colour[1], colour[2], colour[3]};
}

void MarkFrameDirty(SceneCamera& camera) {
    if (camera.frame != nullptr) {
        camera.frame->MarkDirty();
    }
}

} // namespace

SceneCamera* SceneCamera::Create() {
    return new SceneCamera;
}

SceneCamera* SceneCamera::CreateWithFrame() {
    SceneCamera* camera = Create();
    camera->SetFrame(SceneFrame::Create());
    return camera;
}

void SceneCamera::Destroy(SceneCamera* camera) {
    if (camera == nullptr) {
        return;
    }
    if (gSceneCurrentCamera == camera) {
        gSceneCurrentCamera = nullptr;
    }
    // Frees a frame given through SetFrame too, so two cameras must not share one.
    SceneFrame::Destroy(camera->frame);
    delete camera;
}

SceneCamera* SceneCamera::GetCurrent() {
    return gSceneCurrentCamera;
}

void SceneCamera::SetViewWindow(const CVector2D& window) {
    // A zero would make the reciprocals below infinite.
    viewWindow = {window.x != 0.0f ? window.x : 1.0f, window.y != 0.0f ? window.y : 1.0f};
    recipViewWindow = {1.0f / viewWindow.x, 1.0f / viewWindow.y};
    MarkFrameDirty(*this);
}

void SceneCamera::SetViewWindowForAspect(float halfWidth, float aspect) {
    SetViewWindow({halfWidth, halfWidth / aspect});
}

void SceneCamera::SetNearClip(float distance) {
    nearClip = distance;
    MarkFrameDirty(*this);
}

void SceneCamera::SetFarClip(float distance) {
    farClip = distance;
    MarkFrameDirty(*this);
}

bool SceneCamera::BeginUpdate() {
    if (frame == nullptr) {
        return false;
    }
    gSceneCurrentCamera = this;
    // Written back to the field, so the default of 0.05 reads as 0.1 from here on. The negated
    // test also catches NaN. It has to come before the projection, cull and fog set-up, which use
    // the value.
    if (!(nearClip >= kMinNearClip)) {
        nearClip = kMinNearClip;
    }
    const SceneMatrix& world = frame->GetWorldMatrix();
    viewMatrix = SceneMatrix::Invert(world);
    gSceneProjectionMatrix = MakeProjection(recipViewWindow, nearClip);
    gSceneViewMatrix = MakeView(viewMatrix);
    // The new view matrix works on plain world positions, so an offset left from earlier drawing
    // would shift what follows.
    gRenderOffset = {0.0f, 0.0f, 0.0f, 1.0f};

    // The horizontal tangent stands in for the vertical one, which makes the frustum generous.
    Display::SetCullPerspective(viewWindow.x, viewWindow.x / viewWindow.y, nearClip, farClip * gDrawDistance);
    Display::SetCullViewMatrix(gSceneViewMatrix);
    gShadowLightParameters = {};

    Display::SetSceneConstant(EVertexConstant::View, gSceneViewMatrix.Data(), kMatrixFloats);
    Display::SetSceneConstant(EVertexConstant::Projection, gSceneProjectionMatrix.Data(), kMatrixFloats);
    SetFog(*this);
    Display::SetSceneConstant(EVertexConstant::ViewPosition,
                              {world.position.x, world.position.y, world.position.z, 1.0f});
    SceneRenderState::SetTextureAddress(0, SceneTextureAddress::Repeat);
    return true;
}

void SceneCamera::EndUpdate() {
    gSceneCurrentCamera = nullptr;
}

void SceneCamera::Clear(const RgbaColour& colour, SceneClear buffers) {
    // Each buffer has its own bit; the colour buffer is cleared whether its bit is set or not.
    const auto bits = static_cast<uint8_t>(buffers);
    // ColourDepth, 3, contains bit 2 and adds depth; ColourStencil, 5, contains bit 4 and adds
    // stencil.
    uint32_t mask = Display::kClearColour;
    if ((bits & kClearDepthBit) != 0) {
        mask |= Display::kClearDepth;
    }
    if ((bits & kClearStencilBit) != 0) {
        mask |= Display::kClearStencil;
    }
    Display::Clear(mask, {colour.red * kByteToUnit, colour.green * kByteToUnit, colour.blue * kByteToUnit,
                          colour.alpha * kByteToUnit});
}

void SceneCamera::Present() {
    SceneImmediate_ResetHalf(SceneArenaHalf::Batches);
}
