#pragma once

#include "desktop/InputEvent.h"

#include <memory>

namespace Desktop {
class PictureLayer;
class Window;
} // namespace Desktop

/// The game in its window: brings the platform, the display and the game up, and feeds them frames and touches.
class GameViewController {
public:
    /// Logs the reason and returns null when the game cannot start. One at a time.
    static std::unique_ptr<GameViewController> Create(Desktop::Window& window);
    /// Null while there is none.
    static GameViewController* GetInstance() { return instance; }

    GameViewController(const GameViewController&) = delete;
    GameViewController& operator=(const GameViewController&) = delete;
    /// Releases everything and joins the workers.
    ~GameViewController();

    void OnTouch(const Desktop::TouchEvent& touch);
    void Update(double seconds);
    void Draw(double seconds);
    /// Returns once no worker can do more without the main thread.
    void WaitForWorkers();

    /// Binds the window's framebuffer, with the viewport on the part of it that the game draws in.
    void BindBackBuffer();

private:
    explicit GameViewController(Desktop::Window& gameWindow);

    bool Load();
    void DrawLayers();

    static inline GameViewController* instance = nullptr;

    Desktop::Window& window;
    int width = 0;                                    ///< Pixels that the game draws; a slow device draws fewer...
    int height = 0;                                   ///< ...than the window has,
    std::unique_ptr<Desktop::PictureLayer> stretcher; ///< and this stretches them over it. Null at full size.
    bool atMenuFrameRate = true;
};
