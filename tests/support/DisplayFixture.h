#pragma once

#include "display/FloatTypes.h"
#include "display/IndexBuffer.h"
#include "display/VertexBuffer.h"
#include "display/gl/Extensions.h"
#include "sample/writers/Image.h"
#include "support/GlContext.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace Display {
struct Texture;
}

namespace test {

struct DisplayOptions {
    int width = 64;
    int height = 64;
    float renderScale = 1.0f;
    std::initializer_list<GLExtension> hiddenExtensions = {}; ///< Forces the fallback paths.
};

/// The display library, started on an off-screen context, with a temporary bundle that holds the game's shaders.
/// No shader variant exists yet: each is compiled on first request. A GL error left at the end fails the test.
class DisplayFixture {
public:
    explicit DisplayFixture(const DisplayOptions& options = {});
    ~DisplayFixture();

    /// As the host does it: binds the window's framebuffer, sets the viewport and selects the back buffer.
    void BindBackBuffer() const;

    /// Binds the back buffer and clears its colour, depth and stencil.
    void Clear(const Display::Float4& colour = {0.0f, 0.0f, 0.0f, 1.0f}) const;

    /// Waits for the worker threads and uploads all that they have loaded or built.
    static void FinishLoading();

    /// What the host does between two frames: ends one, then pumps the GL jobs and ages the delayed releases.
    static void NextFrame();

    /// The back buffer; (0, 0) is its top left corner.
    Desktop::Picture Capture() const { return context.Capture(); }
    Desktop::Pixel PixelAt(int x, int y) const { return context.PixelAt(x, y); }
    Desktop::Pixel Centre() const { return PixelAt(context.Width() / 2, context.Height() / 2); }

    /// Puts a PNG file into the bundle.
    void WritePng(std::string_view path, const sample::Image& image) const;

    // What these make is uploaded already, and lives as long as the fixture.

    /// A texture that has come through the loader, as the draw lists demand.
    Display::Texture* MakeTexture(const sample::Image& image);
    Display::Texture* MakeTexture(RgbaColour colour) { return MakeTexture(sample::Image(1, 1, colour)); }

    template <class Vertex>
    Display::VertexBuffer* MakeVertices(Display::EVertexFormat format, const std::vector<Vertex>& vertices) {
        return MakeVertexBuffer(format, std::as_bytes(std::span(vertices)));
    }
    Display::IndexBuffer* MakeIndices(const std::vector<uint16_t>& indices);

    TempBundle bundle;
    GlContext context;

private:
    Display::VertexBuffer* MakeVertexBuffer(Display::EVertexFormat format, std::span<const std::byte> bytes);

    std::vector<Display::Texture*> textures;
    std::vector<Display::VertexBuffer*> vertexBuffers;
    std::vector<Display::IndexBuffer*> indexBuffers;
};

/// For EXPECT_TRUE: red, green and blue each lie within `tolerance` of the expected ones. Alpha is not compared.
testing::AssertionResult ColourIs(const Desktop::Pixel& actual, int red, int green, int blue, int tolerance = 2);

} // namespace test
