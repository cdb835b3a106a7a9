/*
 * Host services report that nothing is available: saving, loading and signing in fail, frames do
 * not begin, and pictures and names are null. The other calls return without effect. The exception
 * is the session statistics, one shared object that lasts between calls.
 */
#include "host/GameFrame.h"
#include "host/GameState.h"
#include "host/HostBridge.h"
#include "host/LoadingImage.h"
#include "host/LoadingScreen.h"
#include "host/Telemetry.h"
#include "host/save/SaveGame.h"

// False for every reason, so a script that waits for a save has to handle the refusal.
bool Game_SaveForScript(SaveReason) {
    return false;
}

void Game_EndMissionForLoad() {}

void Game_ShowMissionFailedMenu() {}

// Null whatever the name, as with LoadingScreen_GetPicture, so the picture must be tested before
// it is drawn.
CScreenSprite* LoadingScreen_Show(const char*) {
    return nullptr;
}

CScreenSprite* LoadingScreen_GetPicture() {
    return nullptr;
}

void LoadingScreen_Release() {}

const char* LoadingScreen_NextName() {
    return nullptr;
}

const char* LoadingScreen_LevelSplashName() {
    return nullptr;
}

void LoadingScreen_DrawForLevel() {}

void LoadingBar_Reset() {}

void LoadingBar_Step(const char*, const char*, const char*, bool) {}

void LoadingImage_Show(bool, float) {}

void LoadingImage_Hide() {}

void LoadingImage_ClearRequest() {}

bool LoadingImage_WasRequested() {
    return false;
}

void LoadingImage_Draw(int, int) {}

void Game_Frame(bool) {}

void RenderScene() {}

// False tells the caller that no frame was begun, the same answer as BeginScreenFrame gives.
bool BeginWorldFrame() {
    return false;
}

bool BeginScreenFrame(RgbaColour, RgbaColour, uint8_t) {
    return false;
}

void EndFrame() {}

void DrawFadeOverlay() {}

RgbaColour GetOverlayColour(int32_t, RgbaColour, int32_t) {
    return {};
}

bool Render_IsCameraMode16() {
    return false;
}

void RecreateRenderTargets(bool) {}

void DestroyRenderTargets() {}

Display::Texture* GetCapturedScene() {
    return nullptr;
}

void Host_BindBackBuffer() {}

void Host_OpenUrl(std::string_view) {}

bool Account_IsSignedIn() {
    return false;
}

bool Account_IsNetworkReachable() {
    return false;
}

// An empty optional, not an empty string: calling value() on it throws, so test it first.
std::optional<std::string> Account_GetAccountId() {
    return {};
}

bool Account_IsGuiActive() {
    return false;
}

void Account_ReturnToGui(bool, GameLanguage) {}

void Account_OnSignedIn() {}

void Account_StartCloudSync() {}

// The bytes are only viewed through the span and are not copied, so the caller keeps ownership.
void CloudSave_Upload(std::span<const uint8_t>, int32_t) {}

void CloudSave_Download(int32_t) {}

void CloudSave_SetDelegate(TvServices::TvServicesCloudDelegate*) {}

void GameEvents_Send(GameEvent, int32_t) {}

void GameEvents_SendAction(GameEvent) {}

void GameEvents_SendLabel(GameEvent, const std::optional<std::string>&) {}

void Telemetry_SendPlayerInfo(const std::optional<std::string>&, const std::optional<std::string>&) {}

void Telemetry_SendGameInfo(int32_t, float) {}

void Telemetry_SendSessionInfo(float, float) {}

SessionStats& SessionStats_Get() {
    // Built on the first call and shared by all later ones, so the reference stays valid and a
    // change made through it is seen by every caller.
    static SessionStats stats;
    return stats;
}

void SessionStats_Start() {}

void SessionStats_Tick(float) {}

void SessionStats_End() {}

void SessionStats_ReportController() {}

void SaveGame_InitNames() {}

// Empty for every slot number, in or out of range, as is the result of SaveGame_CheckSlotFile.
std::optional<std::string> SaveGame_MakeSlotFileName(int32_t) {
    return {};
}

std::optional<std::string> SaveGame_CheckSlotFile(int32_t) {
    return {};
}

void SaveGame_ScanSlots() {}

// Every slot reads as empty, which agrees with the null titles and the failing load calls below.
SaveSlotState SaveGame_GetSlotState(int32_t) {
    return SaveSlotState::Empty;
}

const TextChar* SaveGame_GetSlotTitle(int32_t) {
    return nullptr;
}

bool SaveGame_SaveToSlot(int32_t, bool) {
    return false;
}

bool SaveGame_DeleteSlot(int32_t) {
    return false;
}

bool SaveGame_SelectLoadSlot(int32_t) {
    return false;
}

bool SaveGame_ReadBlocks() {
    return false;
}

void SaveGame_FinishLoad() {}

// The value-initialised result is the same after each call, so it does not tell which operation
// failed.
SaveError SaveGame_GetLastError() {
    return {};
}

void SaveGame_InitCloud() {}

