#include "render/renderer/DrawListPasses.h"

#include "base/ScopedValue.h"
#include "display/DrawList.h"
#include "display/SceneConstants.h"
#include "host/GraphicsSettings.h"
#include "host/SceneTargets.h"
#include "render/scene/SceneRenderState.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// Models reflect the picture of this frame only once it has been copied; before that, and whenever the scene is not
// drawn off screen, they reflect the vehicle environment texture. Submitting a list pass turns the scene constants
// off until the list is drawn.
TEST(DrawListPasses, ModelsReflectTheCapturedSceneOnlyAfterTheCopy) {
    test::SceneFixture scene({.width = 64, .height = 64});
    Display::Texture* environment = scene.MakeTexture(RgbaColour{0, 128, 255, 255});
    const ScopedValue vehicleEnvironment(gVehicleEnvironmentTexture, environment);

    for (const bool effectsOn : {true, false}) {
        SCOPED_TRACE(effectsOn ? "drawn off screen" : "drawn straight to the screen");
        const ScopedValue effects(gGraphicsSettings.effectsOn, effectsOn);
        RecreateRenderTargets(true);
        scene.BeginFrame();
        SelectSceneTarget();

        CloseModelListPass();
        EXPECT_FALSE(gImmediateConstants);
        RenderModelDrawList();
        EXPECT_TRUE(gImmediateConstants);
        EXPECT_EQ(Display::gModelDrawList.secondaryTexture, environment);

        CaptureScene();
        CloseModelListPass();
        RenderModelDrawList();
        Display::Texture* const captured = GetCapturedScene();
        EXPECT_EQ(captured != nullptr, effectsOn);
        EXPECT_EQ(Display::gModelDrawList.secondaryTexture, effectsOn ? captured : environment);

        scene.BindBackBuffer();
        scene.EndFrame();
    }
    DestroyRenderTargets();
}

TEST(DrawListPasses, AFlushStartsThePurgeTimeAgain) {
    test::SceneFixture scene({.width = 16, .height = 16});
    Display::PurgeDrawListsPeriodically(500.0f);
    FlushDrawLists();
    EXPECT_EQ(Display::PurgeDrawListsPeriodically(0.0f), 0.0f);
    // The periodic purge now waits its whole 600 seconds again.
    EXPECT_EQ(Display::PurgeDrawListsPeriodically(599.0f), 599.0f);
    EXPECT_EQ(Display::PurgeDrawListsPeriodically(1.0f), 0.0f);
}

} // namespace
