/*
 * Draws small known shapes through the display library and reads single pixels back, so that a
 * test can judge textures and buffers by colour. The pass-through shaders must be set up before
 * Sample or DrawFilled is called; the constructor and RestartWithout both do so once the display
 * has started.
 */
#include "support/GlLayerTest.h"

#include "display/Display.h"
#include "display/DrawCalls.h"
#include "display/PassThrough.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "display/Texture.h"
#include "display/pgl/Jobs.h"

#include <cstring>

namespace test {

GlLayerTest::GlLayerTest() : DisplayFixture({.width = kScreenSize, .height = kScreenSize}) {
    Display::InitPassThrough();
}

void GlLayerTest::RestartWithout(std::initializer_list<GLExtension> extensions) {
    Display::Shutdown();
    // Done between shutdown and start, so that the new start already finds them hidden.
    DisplayGL_HideExtensions(extensions);
    Display::SetRenderScale(1.0f);
    Display::Initialise(kScreenSize, kScreenSize);
    Display::InitPassThrough();
}

int GlLayerTest::PumpFrame() {
    pglEndFrame();
    Display::ForgetAllBoundTextures();
    Display::FlushTextureDeleteList();
    pglWaitForWorkers();
    const int jobs = pglPumpJobs();
    pglStepReleaseQueues();
    return jobs;
}

Desktop::Pixel GlLayerTest::Sample(Display::Texture* texture, float u, float v) const {
    Display::DrawPassThrough(texture, true);
    // Row 0 is the top, while v rises from the bottom: (0.5, 0.5) reads column 16, row 15. Both
    // must stay below 1, since 1 gives column 32 or row -1, off the screen.
    return PixelAt(static_cast<int>(u * kScreenSize), kScreenSize - 1 - static_cast<int>(v * kScreenSize));
}

void GlLayerTest::WriteStripe(void* vertices, float left, float right) {
    // Each corner is x, y, u, v, anticlockwise from the bottom left.
    const float corners[] = {left, -1, 0, 0, right, -1, 1, 0, right, 1, 1, 1, left, 1, 0, 1};
    ASSERT_NE(vertices, nullptr);
    std::memcpy(vertices, corners, sizeof corners);
}

void GlLayerTest::DrawFilled(Display::VertexBuffer* vertices, const Desktop::Pixel& colour) {
    Display::GetPassThroughNoTexShader().Apply();
    Display::SetCullMode(Display::ECullMode::None);
    Display::SetSceneConstant(Display::EFragmentConstant::Custom1,
                              {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f});
    Display::DrawQuads(vertices, 4, 0);
}

Desktop::Pixel GlLayerTest::PixelAtX(float x) const {
    return PixelAt(static_cast<int>((x + 1.0f) / 2.0f * kScreenSize), kScreenSize / 2);
}

void GlLayerTest::WriteSolidPng(std::string_view path, const Desktop::Pixel& colour, int size) const {
    WritePng(path, sample::Image(size, size, {colour[0], colour[1], colour[2], colour[3]}));
}

} // namespace test
