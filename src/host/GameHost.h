#pragma once

#include "desktop/FrameLoop.h"
#include "desktop/VirtualClock.h"
#include "desktop/Window.h"
#include "host/AppDelegate.h"

#include <memory>

struct LaunchOptions;

/// One run of the game, from its window to its frame loop. The game's state is global: one to a process.
class GameHost {
public:
    /// Launches the application. Logs one line and returns null when it cannot be.
    static std::unique_ptr<GameHost> Create(const LaunchOptions& options);

    /// Until the player leaves or the last frame is reached. False when something failed on the way.
    bool Run();
    /// For a run in build mode: loads the level and writes its world geometry into the bundle.
    bool BuildWorld();

    Desktop::Window& GetWindow() { return *window; }
    AppDelegate& GetApplication() { return application; }
    Desktop::FrameLoop& GetFrameLoop() { return loop; }

private:
    GameHost(std::unique_ptr<Desktop::Window> newWindow, Desktop::RunSettings settings);

    // Destroyed from the last to the first: the game needs the clock and the GL context to its end.
    std::unique_ptr<Desktop::Window> window;
    std::unique_ptr<Desktop::VirtualClock> clock; ///< Headless runs only.
    AppDelegate application;
    Desktop::FrameLoop loop;
};
