/*
 * Passes device events to the game's handler first and falls back on default handling when the
 * game leaves one unanswered. Opening the engine is one of those defaults, and it sends a series
 * of further events to the game alone, without any fallback. The default video mode is written to
 * a global settings object, which also records that a quit was requested.
 */
#include "render/scene/RenderEngine.h"

#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneMeshSet.h"

#include <string_view>

RenderVideoSettings gRenderVideoSettings;

namespace {

constexpr int32_t kDefaultWidth = 640;
constexpr int32_t kDefaultHeight = 448;
constexpr int32_t kDefaultFrameRate = 30;
constexpr std::string_view kVideoModeOption = "-vms";

// While this is null, every event counts as not handled.
DeviceEventHandler gGameHandler = nullptr;

DeviceEventResult AskGame(DeviceEvent event, const void* argument = nullptr) {
    return gGameHandler != nullptr ? gGameHandler(event, argument) : DeviceEventResult::NotHandled;
}

DeviceEventResult ToResult(bool succeeded) {
    return succeeded ? DeviceEventResult::Handled : DeviceEventResult::Failed;
}

DeviceEventResult HandleByDefault(DeviceEvent event, const void* argument) {
    switch (event) {
    case DeviceEvent::CommandLine:
        // The game gets the same argument again as a file to load, and its answer does not change
        // the result.
        AskGame(DeviceEvent::FileLoad, argument);
        return DeviceEventResult::Handled;
    case DeviceEvent::RegisterImageLoaders:
    case DeviceEvent::CloseEngine:
    case DeviceEvent::SelectDevice:
    case DeviceEvent::Terminate:
        return DeviceEventResult::Handled;
    case DeviceEvent::OpenEngine:
        return ToResult(RenderEngine_Open(argument));
    case DeviceEvent::Initialise:
        RenderEngine_SetDefaultVideoMode();
        return DeviceEventResult::Handled;
    case DeviceEvent::StartupOption:
        // Comparing with a string view compares the text, not the pointers. The null check has to
        // come first, because a view cannot be made from a null pointer.
        return ToResult(argument != nullptr && static_cast<const char*>(argument) == kVideoModeOption);
    default:
        return DeviceEventResult::NotHandled;
    }
}

} // namespace

void RenderEngine_SetGameEventHandler(DeviceEventHandler handler) {
    gGameHandler = handler;
}

DeviceEventResult RenderDeviceEventHandler(DeviceEvent event, const void* argument) {
    const DeviceEventResult answer = AskGame(event, argument);
    // The flag is set after the game has seen the event, and even if it answered that it handled
    // it or failed.
    if (event == DeviceEvent::Quit) {
        gRenderVideoSettings.eventFlag = true;
    }
    return answer != DeviceEventResult::NotHandled ? answer : HandleByDefault(event, argument);
}

bool RenderEngine_Open(const void* argument) {
    SceneImmediate_Init();
    AskGame(DeviceEvent::InitDebug);
    // Both attach events are sent, whatever the first answers.
    const DeviceEventResult plugins = AskGame(DeviceEvent::AttachPlugins);
    const DeviceEventResult input = AskGame(DeviceEvent::AttachInput);
    // Only an explicit failure stops the opening, so it also succeeds without a game handler. No
    // device is selected once an attach event has failed.
    if (plugins == DeviceEventResult::Failed || input == DeviceEventResult::Failed ||
        AskGame(DeviceEvent::SelectDevice, argument) == DeviceEventResult::Failed) {
        return false;
    }
    AskGame(DeviceEvent::RegisterImageLoaders);
    return true;
}

void RenderEngine_Shutdown() {
    SceneImmediate_Shutdown();
    SceneMeshSet::ReleaseMissingTexture();
}

void RenderEngine_SetDefaultVideoMode() {
    gRenderVideoSettings.title = "ZRK3";
    gRenderVideoSettings.width = gRenderVideoSettings.viewportWidth = kDefaultWidth;
    gRenderVideoSettings.height = gRenderVideoSettings.viewportHeight = kDefaultHeight;
    gRenderVideoSettings.frameRate = kDefaultFrameRate;
}
