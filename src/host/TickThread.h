#pragma once

/// Asks for the game tick to run on its own thread, or to leave it.
void GameTick_RequestThreadMode(bool enable, bool force);
