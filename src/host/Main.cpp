#include "base/Log.h"
#include "desktop/Application.h"
#include "desktop/FrameLoop.h"
#include "desktop/System.h"
#include "desktop/VirtualClock.h"
#include "desktop/Window.h"
#include "host/CommandLine.h"
#include "platform/DetailSettings.h"
#include "platform/DeviceCaps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <GLES2/gl2.h>

#include <cstdlib>

namespace {

/// Brings the platform layer up and shows an empty sky.
class EmptyScene final : public Desktop::IApplication {
public:
    EmptyScene() {
        CDetailSettings::Init();
        Desktop::SetPreferredFrameRate(DeviceCaps_GetTargetFrameRate());
        Platform::Initialise();
    }

    void Update(double) override {}

    void Draw(double) override {
        glClearColor(0.45f, 0.62f, 0.78f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
};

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

bool Play(const LaunchOptions& options) {
    if (options.buildWorldLevel) {
        LogError("--build-world: this build has no world geometry");
        return false;
    }
    std::optional<Desktop::RunSettings> settings = ReadRunSettings(options);
    if (!settings || !PrepareEnvironment(options)) {
        return false;
    }
    const auto window = Desktop::Window::Create(options.window);
    if (!window) {
        return false;
    }
    const auto clock = options.window.headless ? std::make_unique<Desktop::VirtualClock>() : nullptr;
    EmptyScene application;
    return Desktop::FrameLoop(*window, application, clock.get(), std::move(*settings)).Run();
}

} // namespace

int main(int argc, char** argv) {
    const std::variant<LaunchOptions, int> parsed = ParseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    return Play(std::get<LaunchOptions>(parsed)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
