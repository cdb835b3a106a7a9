/*
 * Ties the game to its desktop window. Create runs the start in order, from device settings and
 * bundle check to display and game, and gives null when a step fails. From then on Update handles
 * frame rate, tilt, pads and movies, while Draw pumps the GL jobs, ticks the game and shows the
 * result. The game draws width by height pixels; where that is less than the window, a picture
 * layer stretches them, and movies and the loading image follow at window size. Teardown waits for
 * the workers before it frees what they use.
 */
#include "host/GameViewController.h"

#include "base/Convert.h"
#include "base/Log.h"
#include "base/MediaClock.h"
#include "base/Singleton.h"
#include "control/GamePad.h"
#include "control/Input.h"
#include "desktop/Devices.h"
#include "desktop/FrameLoop.h"
#include "desktop/InputEvent.h"
#include "desktop/PictureLayer.h"
#include "desktop/System.h"
#include "desktop/Window.h"
#include "display/Display.h"
#include "display/pgl/CommandBuffer.h"
#include "display/pgl/Jobs.h"
#include "frontend/menus/FrontEnd.h"
#include "host/GameInit.h"
#include "host/GameState.h"
#include "host/GameTick.h"
#include "host/GraphicsSettings.h"
#include "host/HostBridge.h"
#include "host/LoadingImage.h"
#include "host/Movies.h"
#include "platform/DetailSettings.h"
#include "platform/DeviceCaps.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "streaming/CdStream.h"
#include "streaming/TextureDatabase.h"
#include "streaming/UmdStream.h"

#include <filesystem>
#include <utility>

#include <GLES2/gl2.h>

namespace {

constexpr int32_t kMenuFrameRate = 60;

int ScaleToContent(int windowPixels) {
    return SaturatingCast<int>(static_cast<float>(windowPixels) * DeviceCaps_GetRenderScale());
}

// OnTouch filters out Stationary first; without that, a finger held still would fall into the
// default branch and be reported as lifted.
HostTouchPhase ToHostPhase(Desktop::TouchPhase phase) {
    switch (phase) {
    case Desktop::TouchPhase::Began:
        return HostTouchPhase::Began;
    case Desktop::TouchPhase::Moved:
        return HostTouchPhase::Moved;
    default:
        return HostTouchPhase::Ended;
    }
}

/// One line for a bundle that cannot be played, naming its damaged archive where that is the cause.
bool CheckBundle() {
    const std::string& refusedArchive = FileSystem_GetRefusedArchive();
    // A level file that opens is the test of a playable bundle. A refused archive beside it earns
    // a log line but does not stop the start, since the level was found without it.
    if (FileSystem_Open(kLevelFileName) != nullptr) {
        if (!refusedArchive.empty()) {
            LogError("%s: is damaged or no game archive; only loose files are read", refusedArchive.c_str());
        }
        return true;
    }
    if (!refusedArchive.empty()) {
        LogError("%s: is damaged or no game archive, and no loose %s stands in for it", refusedArchive.c_str(),
                 kLevelFileName);
    } else if (std::error_code error;
               !std::filesystem::exists(Platform::MatchPathCase(Platform::GetBundlePath(), kGameArchiveName), error)) {
        // The error_code overload above does not throw: a lookup that fails counts as a missing
        // archive and ends up here.
        LogError("%s: is not a bundle of this game: it has no %s and no loose %s", Platform::GetBundlePath().c_str(),
                 kGameArchiveName, kLevelFileName);
    } else {
        LogError("%s: is not a bundle of this game: it has no %s", Platform::GetBundlePath().c_str(), kLevelFileName);
    }
    return false;
}

} // namespace

// On a failed Load the local pointer destroys the half-started controller, so the destructor has
// to cope with a start that broke off at any step.
std::unique_ptr<GameViewController> GameViewController::Create(Desktop::Window& window) {
    std::unique_ptr<GameViewController> controller(new GameViewController(window));
    return controller->Load() ? std::move(controller) : nullptr;
}

GameViewController::GameViewController(Desktop::Window& gameWindow)
    : window(gameWindow), width(ScaleToContent(window.GetWidth())), height(ScaleToContent(window.GetHeight())) {
    // Set before Load, so that a Host_BindBackBuffer call made while the game starts already finds
    // the view.
    instance = this;
    // At a render scale of 0.5 a window of 1280 by 720 gives a game picture of 640 by 360, and a
    // stretcher is needed. At 1.0 the sizes agree and the pointer stays null.
    if (width != window.GetWidth()) {
        stretcher = std::make_unique<Desktop::PictureLayer>();
    }
}

bool GameViewController::Load() {
    gLowMemoryDevice = Desktop::GetPhysicalMemory() <= kLowMemoryBytes;
    CDetailSettings::Init();
    Desktop::SetPreferredFrameRate(DeviceCaps_GetTargetFrameRate());
    window.MakeCurrent();

    Platform::Initialise();
    if (!CheckBundle()) {
        return false;
    }
    TextureDb_LoadMapping();
    TextureDb_LoadMissingList();

    // The callback captures this, so the destructor has to clear it before the object goes.
    pglCommandBuffer::Get().SetHostFramebufferCallback([this] { BindBackBuffer(); });
    Display::SetRenderScale(DeviceCaps_ComputeRenderScale(width, height));
    if (!Display::Initialise(width, height)) {
        LogError("the display cannot be started");
        return false;
    }
    if (!Game_Reinit()) {
        return false;
    }
    GamePad_Init();
    Input_SetForceTouchAvailable(false);
    Input_RequestReset();
    return true;
}

GameViewController::~GameViewController() {
    window.MakeCurrent();
    Movie_Stop();
    LoadingImage_Hide();
    // Load may have stopped before the display was up. There is no game to shut down then, as
    // Game_Reinit comes after the display.
    if (Display::IsInitialised()) {
        WaitForWorkers();
        Game_Shutdown();
        Display::Shutdown();
    }
    pglCommandBuffer::Get().SetHostFramebufferCallback({});
    CdStream_Shutdown();
    base::cSingletonBase::DestroyAll();
    TextureDb_Clear();
    instance = nullptr;
}

void GameViewController::OnTouch(const Desktop::TouchEvent& touch) {
    if (touch.phase != Desktop::TouchPhase::Stationary) {
        // Touch positions are fractions of the window. Multiplying by the game's size, not the
        // window's, puts x = 0.5 at 320 when the game draws 640 pixels across.
        Input_OnHostTouch(ToHostPhase(touch.phase), touch.x * static_cast<float>(width),
                          touch.y * static_cast<float>(height), 0.0f, GameClock_GetUptime());
    }
}

void GameViewController::Update(double seconds) {
    if (gFrontEnd.menuActive != atMenuFrameRate) {
        atMenuFrameRate = gFrontEnd.menuActive;
        Desktop::SetPreferredFrameRate(atMenuFrameRate ? kMenuFrameRate : DeviceCaps_GetTargetFrameRate());
    }
    const auto [gravityX, gravityY, gravityZ] = Desktop::GetGravity();
    // The y axis is turned round: gravity of (0, -1, 0) reaches the input as (0, 1, 0).
    Input_SetAcceleration(gravityX, -gravityY, gravityZ);
    GamePad_Poll();
    Input_AgeHostTouches(static_cast<float>(seconds));
    Movie_Update(seconds);
}

void GameViewController::Draw(double seconds) {
    // GL stores the element buffer binding in the bound vertex array, so a buffer job run with one
    // still bound could change it.
    Display::UnbindVertexArray();
    pglPumpJobs();
    pglStepReleaseQueues();
    Display::gVertexArrayObjectsAllowed = true;

    Host_BindBackBuffer();
    // Some of the states before the game draw nothing.
    if (!Game_IsInGame()) {
        Display::Clear(Display::kClearColour | Display::kClearDepth, {0.0f, 0.0f, 0.0f, 1.0f});
    }
    Game_Tick(static_cast<float>(seconds));
    Display::EndFrame();
    DrawLayers();
}

void GameViewController::DrawLayers() {
    Display::UnbindVertexArray();
    window.BindFramebuffer();
    if (stretcher != nullptr) {
        // The game's picture fills the lower left width by height pixels of this same framebuffer,
        // so it is copied out before it is drawn back over the whole window. Movies and the
        // loading image come afterwards, or they would be copied or covered.
        stretcher->CopyFramebuffer(width, height);
        stretcher->Draw(window.GetWidth(), window.GetHeight(), Desktop::PictureFit::Stretch);
    }
    Movie_Draw(window.GetWidth(), window.GetHeight());
    LoadingImage_Draw(window.GetWidth(), window.GetHeight());
}

void GameViewController::WaitForWorkers() {
    CdStream_WaitUntilIdle();
    UmdWaitUntilIdle();
    pglWaitForWorkers();
}

void GameViewController::BindBackBuffer() {
    window.BindFramebuffer();
    glViewport(0, 0, width, height);
}
