#pragma once

#include <cstdint>

struct SDL_Window;

namespace Desktop {

class ViewWindow;

/// Shows the native views' picture over the window's frame through a GL context of its own, so that it shares no
/// cached state with whoever else draws in the window. The views' window must have the window's size in pixels.
class ViewPresenter {
public:
    /// Leaves whichever context was current as it was. Logs and stays inert when no context can be had.
    explicit ViewPresenter(SDL_Window* window);
    /// For the window whose context is current.
    ViewPresenter();
    ~ViewPresenter();
    ViewPresenter(const ViewPresenter&) = delete;
    ViewPresenter& operator=(const ViewPresenter&) = delete;

    bool IsReady() const { return context != nullptr; }
    /// Paints the views when they have changed, and blends their picture over the window's framebuffer, or over
    /// black when nothing else draws there.
    void Draw(ViewWindow& views, bool overBlack = false);

private:
    bool Prepare();
    void Upload(const ViewWindow& views);

    SDL_Window* window = nullptr;
    void* context = nullptr; ///< An `SDL_GLContext`.
    uint32_t texture = 0;    ///< GL name.
    uint32_t program = 0;    ///< GL name.
    uint32_t buffer = 0;     ///< GL name of the four corners.
    int textureWidth = 0;    ///< Pixels.
    int textureHeight = 0;
    uint64_t uploadedChanges = 0; ///< The views' change count that the texture shows; 0 for none.
};

} // namespace Desktop
