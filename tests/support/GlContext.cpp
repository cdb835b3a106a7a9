/*
 * Opens a headless window for its OpenGL ES context and reads size and pixels back through it.
 */
#include "support/GlContext.h"

#include <stdexcept>

#include "desktop/Window.h"

namespace test {

GlContext::GlContext(int width, int height)
    : window(Desktop::Window::Create({.width = width, .height = height, .headless = true})) {
    if (!window) {
        throw std::runtime_error("no off-screen OpenGL ES context");
    }
}

// Defined here, where Window is complete, because the unique_ptr has to delete it.
GlContext::~GlContext() = default;

int GlContext::Width() const {
    return window->GetWidth();
}

int GlContext::Height() const {
    return window->GetHeight();
}

Desktop::Picture GlContext::Capture() const {
    return Desktop::CaptureFramebuffer(Width(), Height());
}

} // namespace test
