#pragma once

// What the rest of the game sees of the top-level state machine.

#include <cstdint>

/// A run goes 0, 3, 4, 7, 8, 9, 10, 11. Restarts and loads happen within the last.
enum eGameState : uint32_t {
    GAMESTATE_BOOT = 0,
    GAMESTATE_START_LOADER = 1,
    GAMESTATE_WAIT_LOADER = 2,
    GAMESTATE_INTRO_MOVIE = 3,
    GAMESTATE_INTRO_PLAYING = 4,
    GAMESTATE_TITLES_MOVIE = 5,
    GAMESTATE_TITLES_PLAYING = 6,
    GAMESTATE_FRONTEND_INIT = 7,
    GAMESTATE_RESUME_CHECK = 8,
    GAMESTATE_MAIN_MENU = 9,
    GAMESTATE_START_GAME = 10,
    GAMESTATE_IN_GAME = 11,
};

/// Written by the state machine only.
inline eGameState gGameState = GAMESTATE_BOOT;

/// Real seconds since the previous tick, paused or not; the menus time themselves by it.
inline float gTickSeconds = 0.0f;

/// The slot chosen in the menu is to be loaded. Raise it together with the front end's `startGame` and `loadPending`,
/// and only within a tick: the state machine clears them, and does not run when a tick begins with one of them set.
inline bool gSaveLoadPending = false;

/// Complete frames since the process started. Unlike the frame timer's count it is never reset.
inline uint32_t gGameFrameCount = 0;

inline bool Game_IsInGame() {
    return gGameState == GAMESTATE_IN_GAME;
}

/// Why the game is being saved. The script may give any number.
enum class SaveReason : int32_t {
    Menu = 0, ///< The only one that costs the player six hours.
    MissionPassed = 1,
    Checkpoint = 5, ///< The only one that is allowed during a mission.
};

/// Saves into the slot used last. False when saving is not allowed now, or fails.
bool Game_SaveForScript(SaveReason reason);

/// Gives up the failed mission, before the menu loads the save from which it is tried again.
void Game_EndMissionForLoad();
/// Opens the menu on the page that offers to try the failed mission again.
void Game_ShowMissionFailedMenu();

/// A game start or the front end asks the in-game state to reconsider ticking on a thread of its own.
inline bool gThreadModeRequested = false;

// Points at which a build that ticks on a thread of its own would step in. This one ticks on the main thread.
inline void GameTick_RequestThreadMode(bool /*enable*/, bool /*force*/) {}
inline void Game_FrontEndHook() {}
