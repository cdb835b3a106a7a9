/*
 * Runs the top-level state machine, one state per tick, from boot through movies and title menu
 * into play. Game_Tick does the work that is due in any state, then lets RunState run the current
 * state, which names its successor by writing gGameState. Reload follows in the same tick when the
 * front end has asked for a start. The flags startGame, loadPending and gSaveLoadPending carry
 * such requests between the menu, the level code and this machine, while gLevelStartFailed stops
 * it for good.
 */
#include "host/GameTick.h"
#include "host/LevelState.h"

#include "audio/SoundFrontEnd.h"
#include "audio/music/UserMusic.h"
#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "control/Input.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "desktop/FrameLoop.h"
#include "desktop/Keyboard.h"
#include "display/DrawList.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "host/Game.h"
#include "host/GameFrame.h"
#include "host/GameInit.h"
#include "host/GameState.h"
#include "host/HostBridge.h"
#include "host/LoadingImage.h"
#include "host/LoadingScreen.h"
#include "host/Movies.h"
#include "host/Telemetry.h"
#include "host/save/SaveGame.h"
#include "peds/player/PlayerInfo.h"
#include "render/world/BuildMode.h"
#include "script/ScriptEngine.h"
#include "tavira/hal/common/HalMain.h"

#include <utility>

namespace {

constexpr float kServicePeriod = 5.0f; ///< Seconds.
constexpr int32_t kMissionFailedPage = 57;

float gServiceSeconds = 0.0f;
/// Ending a mission may ask for a save, which would overwrite the one that is about to be loaded.
bool gScriptSavesLocked = false;

void StepLoadingBar() {
    LoadingBar_Step("Loading the Game", "", LoadingScreen_NextName());
}

void Boot() {
    if (gTouchControls == nullptr) {
        TouchscreenControls::CreateControls();
    }
    StepLoadingBar();
    SaveGame_InitNames();
    SessionStats_Start();
    Settings_Load(gFrontEnd);
    // Building the world needs no movies or menus, so that mode goes straight to loading the
    // level.
    gGameState = IsWorldBuildMode() ? GAMESTATE_START_GAME : GAMESTATE_INTRO_MOVIE;
}

void StartIntro() {
    Movie_Play("Movies/NTR_INTRO_1080.m4v");
    UserMusic_FindPlaylist("ZRKNTR");
    gGameState = GAMESTATE_INTRO_PLAYING;
}

void StartTitles() {
    Movie_Stop();
    Movie_Play("Movies/TITLES.m4v");
    gGameState = GAMESTATE_TITLES_PLAYING;
}

bool WantsToSkipMovie() {
    const CPad& pad = CPad::Player();
    // Counts a fresh press only: the button must have been up at the previous poll, so one held
    // since before the movie does not skip it.
    return (pad.NewState.ButtonA != 0 && pad.OldState.ButtonA == 0 && !pad.WaitReleaseA) ||
           Input_GetTouchState(0, 0) == InputState::Pressed;
}

void WatchMovie(float seconds) {
    gTouchControls->Update(seconds);
    CPad::PollAllPads();
    // A movie that could not be started is not playing either, so the run goes on without it.
    if (WantsToSkipMovie() || !Movie_IsPlaying()) {
        gGameState = GAMESTATE_FRONTEND_INIT;
    }
}

void InitFrontEnd() {
    Movie_Stop();
    FrontEnd_Init(gFrontEnd);
    StepLoadingBar();
    gGameState = GAMESTATE_RESUME_CHECK;
    ++gOptions.launchCount;
}

void OpenTitleMenu() {
    LoadingBar_Step(nullptr, nullptr, "loadsc0");
    gFrontEnd.openRequest = true;
    gFrontEnd.mainMenuMode = true;

    // The scan's verdict, not whether the file opens: a file that opens may still be no save the game can load.
    const int32_t slot = gOptions.lastSaveSlot;
    SaveGame_ScanSlots();
    gFrontEnd.resumeSlotValid =
        SaveGame_GetSlotState(slot) == SaveSlotState::Valid && (!IsCloudSlot(slot) || Account_IsSignedIn());
    if (gFrontEnd.resumeSlotValid) {
        // Without a valid slot, the earlier choice in the menu is left alone.
        gFrontEnd.chosenSlot = slot;
    }
    gGameState = GAMESTATE_MAIN_MENU;
}

void StartGame() {
    DrawFadeOverlay();
    gCamera.m_fadeColourMarker = true;
    gFrontEnd.mainMenuMode = false;
    gFrontEnd.resumeSlotValid = false;
    Game_Start();
    if (gLevelStartFailed) {
        // The state stays at GAMESTATE_START_GAME, but Game_RunStateMachine returns at once while
        // the flag is set, so the level is not tried again before the loop ends.
        Desktop::RequestQuit();
        return;
    }
    gGameState = GAMESTATE_IN_GAME;
}

void RunFrame(bool menuMode) {
    Game_Frame(menuMode);
    // The action is taken out before it runs, so one that sets gAfterNextFrame again has its
    // successor kept for the following frame.
    if (const std::function<void()> action = std::exchange(gAfterNextFrame, nullptr)) {
        action();
    }
}

void RunTitleMenu(float seconds) {
    CPad::PollAllPads();
    RunFrame(true);
    gTouchControls->Update(seconds);
    SessionStats_Tick(seconds);
    // The title menu stays until it is closed or a load is chosen. A closed menu leaves the level
    // to the next tick; a pending load has left its frame unfinished and starts the level in this
    // one.
    if (gFrontEnd.menuActive && !gFrontEnd.loadPending) {
        return;
    }

    // The loading picture is presented at the end of this tick, and stands while the next one loads the level.
    gGameState = GAMESTATE_START_GAME;
    gCamera.BeginFade(eFadeDirection::ToColour, 0.0f);
    LoadingScreen_Show(LoadingScreen_NextName());
    gCamera.m_fadeColourMarker = true;
    // Set by hand so that the overlay drawn next already covers everything, without waiting for
    // the camera to advance the fade.
    gCamera.m_fadeAlpha = 255.0f;
    DrawFadeOverlay();
    if (gFrontEnd.loadPending) {
        StartGame();
    }
}

/// Aircraft keep the usual keys, with which the stick pitches them.
bool IsPlayerDriving() {
    const bool hasVehicle = GetCurrentPlayerVehicle() != nullptr || TouchSituation::HasRemoteVehicle();
    return hasVehicle && !TouchSituation::FliesAircraft() && !TouchSituation::IsFirstPersonAiming() &&
           CPad::Player().ControlsEnabled() && !gFrontEnd.menuActive && !CFrameTimer::IsPaused();
}

void RunGame(float seconds) {
    if (std::exchange(gThreadModeRequested, false)) {
        GameTick_RequestThreadMode(true, true);
    }
    RunFrame(false);
    gTouchControls->Update(seconds);
    SessionStats_Tick(seconds);
    // The world update of this tick is over, so what the touch controls feed in here can first
    // count in the next one.
    gTouchControls->FeedPlayerPad();
    Desktop::SetDrivingKeys(IsPlayerDriving());
}

void RunState(float seconds) {
    switch (gGameState) {
    case GAMESTATE_BOOT:
        return Boot();
    case GAMESTATE_START_LOADER:
        gGameState = GAMESTATE_WAIT_LOADER;
        return;
    case GAMESTATE_WAIT_LOADER:
        // For a loading thread, which this build does not have; nothing leads here.
        return;
    case GAMESTATE_INTRO_MOVIE:
        return StartIntro();
    case GAMESTATE_TITLES_MOVIE:
        return StartTitles();
    case GAMESTATE_INTRO_PLAYING:
    case GAMESTATE_TITLES_PLAYING:
        return WatchMovie(seconds);
    case GAMESTATE_FRONTEND_INIT:
        return InitFrontEnd();
    case GAMESTATE_RESUME_CHECK:
        return OpenTitleMenu();
    case GAMESTATE_MAIN_MENU:
        return RunTitleMenu(seconds);
    case GAMESTATE_START_GAME:
        return StartGame();
    case GAMESTATE_IN_GAME:
        return RunGame(seconds);
    }
}

// Serves a start request once the state has run. In play, or with a save chosen, it releases the
// level and begins again in it. For a new game from the title menu there is no level yet: only
// startGame is cleared, and the next tick loads the level through GAMESTATE_START_GAME.
void Reload() {
    CCheats::ResetAll();
    CPad::StopAllVibration();
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::Idle);
    CFrameTimer::StorePreviousTime();
    if (gSaveLoadPending || Game_IsInGame()) {
        // Copied first, so that the steps after the restart do not depend on what it does to the
        // flag.
        const bool fromSave = gSaveLoadPending;
        gFrontEnd.loadPending = fromSave;
        CGame::ReleaseLevelForRestart();
        const bool loaded = CGame::RestartLevel();
        // The picture would cover the message of a failed load.
        LoadingImage_Show(fromSave && loaded, 0.0f);
        CSoundFrontEnd::ChangeMusicMode(eMusicMode::Game);
    }
    gFrontEnd.startGame = false;
}

void Game_RunStateMachine(float seconds) {
    if (gLevelStartFailed) {
        return;
    }
    RunState(seconds);
    if (gFrontEnd.startGame && !gLevelStartFailed) {
        Reload();
    }
    // The lock lasts to the end of the tick, past Reload, and thus covers the whole of ending a
    // mission and loading the save.
    gScriptSavesLocked = false;
}

/// An account cannot be used without the network, so losing that signs the player out.
void WatchNetwork(float seconds) {
    gServiceSeconds += seconds;
    if (gServiceSeconds < kServicePeriod) {
        return;
    }
    // Subtracting keeps the remainder, so the checks do not drift: 5.02 seconds leave 0.02. After
    // a tick of 12 seconds 7 are left, and the next tick checks again.
    gServiceSeconds -= kServicePeriod;
    if (Account_IsSignedIn() && !Account_IsNetworkReachable()) {
        hal::Main::setInGame(true);
        Account_ReturnToGui(true, gOptions.language);
    }
}

} // namespace

void Game_Tick(float seconds) {
    Display::PurgeDrawListsPeriodically(seconds);
    gTickSeconds = seconds;
    FrontEnd_UpdateRenderScale(gFrontEnd);
    // The picture must be asked for anew in each tick. The request is dropped here, the state
    // machine may raise it, and without one the picture is hidden at the end.
    LoadingImage_ClearRequest();
    WatchNetwork(seconds);
    SaveGame_UpdateCloud();
    if (!gFrontEnd.startGame && !gSaveLoadPending) {
        Input_Update(true);
        Game_RunStateMachine(seconds);
    }
    if (!LoadingImage_WasRequested()) {
        LoadingImage_Hide();
    }
}

void Game_OnAppPause() {
    SessionStats_End();
}

void Game_OnAppResume() {
    // During boot there is nothing to resume, as Boot starts the session itself.
    if (gGameState != GAMESTATE_BOOT) {
        SessionStats_Start();
    }
    Input_RequestReset();
}

bool Game_SaveForScript(SaveReason reason) {
    // Any reason but a checkpoint is refused while a mission runs, including numbers without a
    // name: a script that passes 7 is treated like MissionPassed.
    if (gScriptSavesLocked || !Game_IsInGame() || (reason != SaveReason::Checkpoint && CScriptEngine::MissionRunning) ||
        SaveGame_ProtectsSlotFile(gOptions.lastSaveSlot)) {
        return false;
    }
    const bool saved = SaveGame_SaveToSlot(gOptions.lastSaveSlot, reason != SaveReason::Menu);
    SaveGame_ScanSlots();
    Settings_Save(gFrontEnd);
    return saved;
}

void Game_EndMissionForLoad() {
    gFrontEnd.retryAfterFailure = false;
    // Raised before the cleanup, whose request for a save must already be refused. The state
    // machine lowers it, so this belongs within a tick.
    gScriptSavesLocked = true;
    CScriptEngine::MissionCleanup();
}

void Game_ShowMissionFailedMenu() {
    gFrontEnd.retryAfterFailure = true;
    // The page is chosen before the menu is asked to open.
    gFrontEnd.currentPage = kMissionFailedPage;
    FrontEnd_RequestOpen(gFrontEnd);
}
