#pragma once

#include <memory>

struct SDL_Window;

namespace Desktop {

struct WindowSettings {
    int width = 1280;        ///< Pixels.
    int height = 720;        ///< Pixels.
    bool fullscreen = false; ///< Covers the desktop at its own resolution; the size is ignored.
    bool headless = false;   ///< Draws off screen and needs no display.
};

/// The game's window with its OpenGL ES 2.0 context (24 depth and 8 stencil bits). Its size never
/// changes, because the game works out its screen factors once.
class Window {
public:
    /// Leaves the context current on this thread. Logs the reason and returns null on failure.
    static std::unique_ptr<Window> Create(const WindowSettings& settings);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    void MakeCurrent();
    /// Binds the window's own framebuffer and sets the viewport to all of it.
    void BindFramebuffer();
    void Present();

    /// Of the framebuffer, in pixels.
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool IsHeadless() const { return headless; }

    SDL_Window* GetHandle() const { return handle; }

private:
    Window() = default;

    bool Open(const WindowSettings& settings);

    SDL_Window* handle = nullptr;
    void* context = nullptr; ///< An `SDL_GLContext`.
    int width = 0;
    int height = 0;
    bool headless = false;
};

} // namespace Desktop
