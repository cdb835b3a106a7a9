#pragma once

#include <functional>

/// Run once, at the end of the next frame of the title menu or of the game, and so within a tick: the only time at
/// which a new or a loaded game may be asked for. For scripted runs that skip the menus.
inline std::function<void()> gAfterNextFrame;

/// One step of the game, with the real seconds since the last. The host's only way in.
void Game_Tick(float seconds);

// The application has left, or returned to, the front.
void Game_OnAppPause();
void Game_OnAppResume();
