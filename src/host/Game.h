#pragma once

#include <string_view>

/// The life cycle of a level, and its update. Main thread only.
class CGame {
public:
    // Once each, while the game initialises.
    /// False when there is no scene camera to be had.
    static bool StartUpStage1();
    /// False when a table that the game cannot do without is missing or damaged.
    static bool StartUpStage2();

    // Both take a saved game when asked to, and are false only when that could not be read.
    /// Builds the level. The front end's `loadPending` asks for the saved game. Also false when it stops
    /// half way with `gLevelStartFailed`.
    static bool InitialiseLevel(std::string_view levelFile);
    static bool ResetForNewGame(bool fromSave);

    /// Removes all that play has put into the level.
    static void ReleaseLevelForRestart();
    /// Starts again in the released level, from the chosen save if there is one. False when that was damaged: the frame
    /// then says so, and a new game has begun.
    static bool RestartLevel();

    /// The world update of one frame.
    static void Process();

    /// Frees what the two start-up stages and the level hold, while the display library still runs.
    static void Shutdown();
};
