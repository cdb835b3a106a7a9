/*
 * Turns launch options into a running game and drives it to its end. Create checks the replay and
 * the folders before it opens a window, then builds the host and launches the application. After
 * that Run hands control to the frame loop, while BuildWorld steps the same loop itself until the
 * level is in play and then has the geometry written.
 */
#include "host/GameHost.h"

#include "desktop/FrameLoop.h"
#include "desktop/Replay.h"
#include "desktop/System.h"
#include "desktop/VirtualClock.h"
#include "desktop/Window.h"
#include "host/CommandLine.h"
#include "host/GameState.h"
#include "host/LevelState.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "render/world/BuildMode.h"
#include "render/world/WorldGeom.h"

#include <filesystem>
#include <optional>
#include <utility>

namespace {

// No replay named means an empty one, which is no failure; null comes back only when a named
// replay cannot be loaded.
std::optional<Desktop::RunSettings> ReadRunSettings(const LaunchOptions& options) {
    std::optional<Desktop::Replay> replay =
        options.replay.empty() ? Desktop::Replay() : Desktop::LoadReplay(options.replay);
    if (!replay) {
        return std::nullopt;
    }
    return Desktop::RunSettings{options.frames, options.screenshot, std::move(*replay)};
}

bool PrepareEnvironment(const LaunchOptions& options) {
    if (!Desktop::CheckBundleFolder(options.bundleFolder) || !Desktop::PrepareUserFolder(options.userFolder)) {
        return false;
    }
    Platform::SetRootFolders(options.bundleFolder, options.userFolder);
    Platform::SetMachineName(options.device);
    Desktop::OverridePreferredLanguage(options.language);
    if (options.window.headless) {
        Desktop::SilenceSoundOutput();
    }
    return true;
}

} // namespace

std::unique_ptr<GameHost> GameHost::Create(const LaunchOptions& options) {
    std::optional<Desktop::RunSettings> settings = ReadRunSettings(options);
    if (!settings || !PrepareEnvironment(options)) {
        return nullptr;
    }
    std::unique_ptr<Desktop::Window> window = Desktop::Window::Create(options.window);
    if (!window) {
        return nullptr;
    }
    gBuildWorldLevel = options.buildWorldLevel;
    // Set before the first tick, since Boot asks for the build mode to decide whether to go
    // straight to the level.
    SetWorldBuildMode(gBuildWorldLevel.has_value());
    std::unique_ptr<GameHost> host(new GameHost(std::move(window), std::move(*settings)));
    if (gBuildWorldLevel) {
        host->application.StartMainGame();
    } else {
        host->application.Launch();
    }
    return host->application.HasFailed() ? nullptr : std::move(host);
}

// The window is initialised first because the other three members are made from it. The loop gets
// a bare pointer to the clock, null when there is a real window, and the host keeps ownership.
GameHost::GameHost(std::unique_ptr<Desktop::Window> newWindow, Desktop::RunSettings settings)
    : window(std::move(newWindow)), clock(window->IsHeadless() ? std::make_unique<Desktop::VirtualClock>() : nullptr),
      application(*window), loop(*window, application, clock.get(), std::move(settings)) {}

bool GameHost::Run() {
    // A level that fails to start asks the loop to quit, which need not count as a failure there,
    // so the flag is read as well.
    return loop.Run() && !application.HasFailed() && !gLevelStartFailed;
}

bool GameHost::BuildWorld() {
    // A folder that cannot be made shows when the builder writes into it.
    std::error_code ignored;
    std::filesystem::create_directory(Platform::MatchPathCase(Platform::GetBundlePath(), "Models"), ignored);
    // Ends early when the loop stops first, as after a failed level start.
    while (!Game_IsInGame()) {
        if (!loop.Step()) {
            return false;
        }
    }
    // The script has had its first pass, in which it may have built the level itself, with its variants.
    cWorldGeom& builder = cWorldGeom::Instance();
    // Writing starts only after the gathering pass has succeeded.
    if (!builder.HasWrittenLevel() && builder.BuildAll(WorldBuildStep::Gather)) {
        builder.BuildAll(WorldBuildStep::Write);
    }
    return builder.HasWrittenLevel() && !builder.HasFailed();
}
