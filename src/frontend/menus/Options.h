#pragma once

#include <cstdint>

enum class GameLanguage : int32_t {
    English = 0,
    French = 1,
    German = 2,
    Italian = 3,
    Spanish = 4,
    Russian = 5,
    Japanese = 6,
    Korean = 7, ///< Has a font but no texts of its own.
};

/// What the player has chosen in the menus. Everything reads these; only the front end changes them.
struct GameOptions {
    GameLanguage language = GameLanguage::English;
    bool wideScreen = false; ///< Projects for 16:9 whatever the display's shape.
};

inline GameOptions gOptions;
