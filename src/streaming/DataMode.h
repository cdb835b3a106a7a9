#pragma once

/// Where a level's data comes from. As shipped, always from the text files.
struct GameDataMode {
    bool loadFromTextFiles = true;
    bool useSnapshot = false;
    bool uncompressedSnapshot = false;
    bool imageData = false;    ///< Models live in a loaded image: they keep no names and free nothing.
    bool buildingData = false; ///< The run builds data files rather than playing.
};

inline GameDataMode gDataMode;

/// What the game's re-initialisation sets the flags to. Nothing in the game changes it, so the game always reads the
/// text files; a test of the snapshot path sets it before the game starts.
inline GameDataMode gStartUpDataMode;
