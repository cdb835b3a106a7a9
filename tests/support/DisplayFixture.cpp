/*
 * Starts the display library on an off-screen context and keeps the textures and buffers that
 * tests make, so that it can release them before shutdown. Tests draw to the back buffer, read
 * pixels back and compare them with ColourIs. Work left to other threads or queues moves on in
 * FinishLoading and NextFrame.
 */
#include "support/DisplayFixture.h"

#include "display/Display.h"
#include "display/RenderTarget.h"
#include "display/Texture.h"
#include "display/gl/Gles.h"
#include "display/pgl/CommandBuffer.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/TextureManager.h"
#include "sample/writers/PngWriter.h"
#include "support/Paths.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace test {
namespace {

void BindWindow(const GlContext& context) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, context.Width(), context.Height());
}

} // namespace

DisplayFixture::DisplayFixture(const DisplayOptions& options) : context(options.width, options.height) {
    // The shaders and the hidden extensions are settled before the display starts. The callback
    // captures this object, so the destructor has to remove it.
    std::filesystem::copy(SourceDir() / "shaders", bundle.Path());
    DisplayGL_HideExtensions(options.hiddenExtensions);
    pglCommandBuffer::Get().SetHostFramebufferCallback([this] { BindWindow(context); });
    Display::SetRenderScale(options.renderScale);
    Display::Initialise(options.width, options.height);
    Clear();
}

// Textures are unbound before they are released, and everything goes before the display shuts
// down. The error check comes last, so it also covers the teardown.
DisplayFixture::~DisplayFixture() {
    Display::ForgetAllBoundTextures();
    for (Display::Texture* texture : textures) {
        Display::ReleaseTexture(texture);
    }
    for (Display::VertexBuffer* buffer : vertexBuffers) {
        Display::DestroyVertexBuffer(buffer);
    }
    for (Display::IndexBuffer* buffer : indexBuffers) {
        Display::DestroyIndexBuffer(buffer);
    }
    Display::Shutdown();
    pglCommandBuffer::Get().SetHostFramebufferCallback({});
    DisplayGL_HideExtensions({});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// While commands are being recorded, no direct GL call is made here; binding the window is then
// left to the callback set in the constructor.
void DisplayFixture::BindBackBuffer() const {
    if (!pglIsRecording()) {
        BindWindow(context);
    }
    Display::SetRenderTargetWithDepth(0, gBackBufferTarget, Display::GetBackBufferDepthSurface());
}

void DisplayFixture::Clear(const Display::Float4& colour) const {
    BindBackBuffer();
    Display::Clear(Display::kClearColour | Display::kClearDepth | Display::kClearStencil, colour);
}

// A pumped job can give the workers new work, so the loop ends only after a pump that found
// nothing to do.
void DisplayFixture::FinishLoading() {
    do {
        pglWaitForWorkers();
    } while (pglPumpJobs() > 0);
}

void DisplayFixture::NextFrame() {
    pglEndFrame();
    // Bindings are forgotten before the delete list is flushed, so no deleted texture is still
    // noted as bound.
    Display::ForgetAllBoundTextures();
    Display::FlushTextureDeleteList();
    Display::EndFrame();

    Display::UnbindVertexArray();
    pglPumpJobs();
    pglStepReleaseQueues();
}

void DisplayFixture::WritePng(std::string_view path, const sample::Image& image) const {
    bundle.Write(path, sample::WritePng(image));
}

Display::Texture* DisplayFixture::MakeTexture(const sample::Image& image) {
    // The count of textures so far serves as the name: the first is "Fixture/0.png", the next
    // "Fixture/1.png". Nothing is removed from the list before the destructor, so names do not
    // repeat.
    const std::string name = std::to_string(textures.size());
    WritePng("Fixture/" + name + ".png", image);
    return textures.emplace_back(pglTextureManager::Get()->Request("Fixture", name, ".png", false, false));
}

Display::VertexBuffer* DisplayFixture::MakeVertexBuffer(Display::EVertexFormat format,
                                                        std::span<const std::byte> bytes) {
    const auto size = static_cast<int32_t>(bytes.size());
    Display::VertexBuffer* buffer = Display::CreateVertexBuffer(size, format, Display::kUsageStatic);
    std::memcpy(buffer->Lock(0, size), bytes.data(), bytes.size());
    buffer->Unlock(Display::kWholeLock);
    return vertexBuffers.emplace_back(buffer);
}

Display::IndexBuffer* DisplayFixture::MakeIndices(const std::vector<uint16_t>& indices) {
    // The size is in bytes: six indices take 12.
    const auto size = static_cast<int32_t>(indices.size() * sizeof(uint16_t));
    Display::IndexBuffer* buffer = Display::CreateIndexBuffer(size, Display::kUsageStatic);
    std::memcpy(buffer->Lock(0, size), indices.data(), static_cast<size_t>(size));
    buffer->Unlock(Display::kWholeLock);
    return indexBuffers.emplace_back(buffer);
}

// The limit is inclusive: with a tolerance of 2, an expected 255 accepts 253 but not 252.
testing::AssertionResult ColourIs(const Desktop::Pixel& actual, int red, int green, int blue, int tolerance) {
    if (std::abs(actual[0] - red) <= tolerance && std::abs(actual[1] - green) <= tolerance &&
        std::abs(actual[2] - blue) <= tolerance) {
        return testing::AssertionSuccess();
    }
    // The unary plus makes a channel print as a number rather than as a character.
    return testing::AssertionFailure() << "the pixel is (" << +actual[0] << ", " << +actual[1] << ", " << +actual[2]
                                       << "), not (" << red << ", " << green << ", " << blue << ")";
}

} // namespace test
