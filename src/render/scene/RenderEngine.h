#pragma once

#include <cstdint>

enum class DeviceEvent : int32_t {
    CameraSize = 0,
    CommandLine = 1,
    FileLoad = 2,
    InitDebug = 3,
    AttachInput = 4,
    AttachPlugins = 7,
    RegisterImageLoaders = 8,
    OpenEngine = 17,
    CloseEngine = 18,
    SelectDevice = 19,
    Initialise = 20,
    Terminate = 21,
    Quit = 26,
    StartupOption = 33, ///< The argument is the option's text.
};

enum class DeviceEventResult : int32_t { Failed = 0, Handled = 1, NotHandled = 2 };

using DeviceEventHandler = DeviceEventResult (*)(DeviceEvent event, const void* argument);

struct RenderVideoSettings {
    const char* title = "";
    int32_t width = 0; ///< Of the virtual screen.
    int32_t height = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    int32_t frameRate = 0;  ///< Frames a second.
    bool eventFlag = false; ///< Set for good by DeviceEvent::Quit.
};

extern RenderVideoSettings gRenderVideoSettings;

/// Installs the game's handler, which is offered every event first. Without one, no event counts as handled by it.
void RenderEngine_SetGameEventHandler(DeviceEventHandler handler);
DeviceEventResult RenderDeviceEventHandler(DeviceEvent event, const void* argument = nullptr);
/// Starts the scene interface and takes the game's handler through its start-up events.
bool RenderEngine_Open(const void* argument = nullptr);
/// Frees what the scene interface holds of the display library, before that shuts down.
void RenderEngine_Shutdown();
void RenderEngine_SetDefaultVideoMode();
