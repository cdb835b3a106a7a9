/*
 * Passes the game's requests on to the window view, the desktop layer and the online service. The
 * account and cloud calls keep no state here; those that use gOnlineService need it to exist by
 * then. Binding the back buffer is the one call that chooses between two routes.
 */
#include "host/HostBridge.h"

#include "desktop/System.h"
#include "display/Display.h"
#include "display/RenderTarget.h"
#include "display/pgl/CommandBuffer.h"
#include "frontend/menus/Options.h"
#include "host/GameViewController.h"
#include "host/OnlineService.h"
#include "host/save/SaveGame.h"
#include "platform/Platform.h"

#include <iterator>

namespace {

/// By `GameLanguage`.
constexpr const char* kLanguageCodes[] = {"en", "fr", "de", "it", "es", "ru", "ja", "ko"};

} // namespace

void Host_BindBackBuffer() {
    // During recording the bind goes through Display. A direct GL call would take effect ahead of
    // the commands recorded before it.
    if (pglIsRecording()) {
        Display::BindHostFramebuffer();
    } else if (GameViewController* view = GameViewController::GetInstance()) {
        view->BindBackBuffer();
    }
    // Runs on both routes, and also when there is no view, so the display's idea of the current
    // target stays in step.
    Display::SetRenderTargetWithDepth(0, gBackBufferTarget, Display::GetBackBufferDepthSurface());
}

void Host_OpenUrl(std::string_view url) {
    Desktop::OpenUrl(std::string(url));
}

bool Account_IsSignedIn() {
    return gOnlineService->IsSignedIn();
}

bool Account_IsNetworkReachable() {
    return gOnlineService->IsNetworkReachable();
}

std::optional<std::string> Account_GetAccountId() {
    return gOnlineService->GetAccountId();
}

bool Account_IsGuiActive() {
    return gOnlineService->IsGuiActive();
}

void Account_ReturnToGui(bool signOut, GameLanguage language) {
    const auto index = static_cast<size_t>(language);
    // A language outside the table, a negative one included, falls back to entry 0, "en".
    gOnlineService->ReturnToGui(signOut, kLanguageCodes[index < std::size(kLanguageCodes) ? index : 0]);
}

void Account_OnSignedIn() {
    SaveGame_InitCloud();
}

void Account_StartCloudSync() {
    gOnlineService->RequestManifest(Platform::GetMachineName());
}

bool CloudSave_Upload(std::span<const uint8_t> file, int32_t cloudSlot) {
    return gOnlineService->Upload(file, cloudSlot);
}

void CloudSave_Download(int32_t cloudSlot) {
    gOnlineService->Download(cloudSlot);
}

void CloudSave_SetDelegate(TvServices::TvServicesCloudDelegate* delegate) {
    gOnlineService->SetCloudDelegate(delegate);
}
