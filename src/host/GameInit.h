#pragma once

// Bringing the game up on a running display library, and taking it down again.

#include "render/scene/RenderEngine.h"

/// A bundle without this file is none of this game's.
constexpr const char* kLevelFileName = "Data/ZRK_KT.DAT";

/// Once, from the game view's set-up. Logs the reason and returns false when the game cannot run.
bool Game_Reinit();
/// Loads the level; from the state machine, within one tick.
void Game_Start();
/// Undoes both, as far as they got. The display library must still be running.
void Game_Shutdown();

/// The game's answers to the render engine.
DeviceEventResult Game_DeviceEventHook(DeviceEvent event, const void* argument);
