#include "host/SceneTargets.h"

#include "base/ScopedValue.h"
#include "display/PassThrough.h"
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "display/Shader.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/EffectShader.h"
#include "host/GraphicsSettings.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// The scene is copied between the ground shadows drawn this frame and the cached ones, which draw with the shader
// that the first applied. When that frame had no shadows of its own, the shader was asked for but never drawn with,
// and the copy must still hand it back rather than the one drawn with last.
TEST(SceneTargets, TheCopyOfTheSceneKeepsTheShaderThatWasAskedForLast) {
    test::SceneFixture scene({.width = 64, .height = 64});
    const ScopedValue effects(gGraphicsSettings.effectsOn, true);
    RecreateRenderTargets(true);
    scene.BeginFrame();
    SelectSceneTarget();
    scene.camera->Clear(test::SceneFixture::kBackground, SceneClear::All);

    // Something else draws last, through a shader that reads another kind of vertex, and adds nothing.
    SceneRenderState::Set(SceneState::BlendEnable, true);
    Display::SetBlendMode(0, Display::EBlendMode::Additive);
    Display::GetPassThroughNoTexShader().Apply();
    Display::SetSceneConstant(Display::EFragmentConstant::Custom1, Display::Float4{0.0f, 0.0f, 0.0f, 0.0f});
    Display::DrawPostProcessQuad(false);

    UseWorldEffectShader(false);
    CaptureScene();
    BeginEffectStates({.blend = EffectBlend::Alpha});
    BindEffectTexture(nullptr);
    const RgbaColour red{127, 0, 0, 127};
    const std::array<SceneVertex3D, 4> quad = {
        SceneVertex3D{0.0f, 0.0f, red, -2.0f, 0.0f, 2.0f}, SceneVertex3D{0.0f, 0.0f, red, 2.0f, 0.0f, 2.0f},
        SceneVertex3D{0.0f, 0.0f, red, -2.0f, 0.0f, -2.0f}, SceneVertex3D{0.0f, 0.0f, red, 2.0f, 0.0f, -2.0f}};
    constexpr std::array<uint16_t, 6> kBothHalves = {0, 2, 1, 1, 2, 3};
    if (SceneImmediate3D::Transform(quad)) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, kBothHalves);
        SceneImmediate3D::End();
    }
    EndEffectStates();
    scene.BindBackBuffer();
    ResolveSceneTarget();

    EXPECT_TRUE(test::ColourIs(scene.PixelOf({0.0f, 0.0f, 0.0f}), 255, 0, 0));
    for (const CVector& outside : {CVector(-3.0f, 0.0f, 3.0f), CVector(3.0f, 0.0f, -3.0f), CVector(3.0f, 0.0f, 0.0f)}) {
        EXPECT_FALSE(scene.IsCovered(outside)) << outside.x << ", " << outside.z;
    }
    scene.EndFrame();
    DestroyRenderTargets();
}

} // namespace
