#pragma once

#include <memory>

#include "desktop/Screenshot.h"

namespace Desktop {
class Window;
}

namespace test {

/// A current off-screen OpenGL ES 2.0 context with 24 depth and 8 stencil bits, as in the game.
/// Throws, and so fails the test, when there is none to be had.
class GlContext {
public:
    explicit GlContext(int width = 64, int height = 64);
    ~GlContext();

    int Width() const;
    int Height() const;

    /// The window's own framebuffer, whichever is bound; (0, 0) is its top left corner.
    Desktop::Picture Capture() const;
    Desktop::Pixel PixelAt(int x, int y) const { return Capture().At(x, y); }

private:
    std::unique_ptr<Desktop::Window> window;
};

} // namespace test
