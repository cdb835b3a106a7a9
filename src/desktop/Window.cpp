#include "desktop/Window.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <string_view>

#include "base/Log.h"

namespace Desktop {
namespace {

constexpr const char* kTitle = "Halden";
constexpr const char* kOffscreenDriver = "offscreen";
constexpr int kChannelBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

void RequestContextAttributes(bool headless) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kChannelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kChannelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kChannelBits);
    // A compositor would show the desktop through a real window that has an alpha channel.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, headless ? kChannelBits : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

/// Without a display SDL falls back to a driver that shows nothing.
bool HasVisibleDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != kOffscreenDriver && driver != "dummy";
}

bool Fail(const char* what) {
    LogError("%s: %s", what, SDL_GetError());
    return false;
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    std::unique_ptr<Window> window(new Window);
    return window->Open(settings) ? std::move(window) : nullptr;
}

bool Window::Open(const WindowSettings& settings) {
    headless = settings.headless;
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffscreenDriver, SDL_HINT_OVERRIDE);
    }
    // The account service stops on a failed check by raising SIGINT, which must reach a debugger or end the run,
    // not turn into a quiet request to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Fail("Cannot start the video driver");
    }
    if (!headless && !HasVisibleDriver()) {
        LogError("There is no display to open a window on; --headless runs without one");
        return false;
    }

    RequestContextAttributes(headless);
    // Video and the GL driver stay loaded until the process ends: Mesa loses memory each time it is unloaded.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        return Fail("Cannot load OpenGL ES");
    }
    const bool fullscreen = settings.fullscreen && !headless;
    handle = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                              SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (handle == nullptr) {
        return Fail("Cannot open a window");
    }
    context = SDL_GL_CreateContext(handle);
    if (context == nullptr) {
        return Fail("Failed to create ES context");
    }

    SDL_GL_SetSwapInterval(headless ? 0 : 1);
    SDL_DisableScreenSaver();
    SDL_StopTextInput();
    SDL_PumpEvents(); // Lets a change to full screen arrive before the size is read.
    SDL_GL_GetDrawableSize(handle, &width, &height);
    BindFramebuffer();
    return true;
}

Window::~Window() {
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
    }
    if (handle != nullptr) {
        SDL_DestroyWindow(handle);
    }
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(handle, context);
}

void Window::BindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void Window::Present() {
    if (headless) {
        glFlush(); // Nothing is swapped off screen, so nothing else would hand the frame over.
    } else {
        SDL_GL_SwapWindow(handle);
    }
}

} // namespace Desktop
