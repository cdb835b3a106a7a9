#pragma once

#include <cstdint>
#include <string_view>

enum class SystemLanguage : int32_t {
    English = 0,
    Spanish = 5,
    French = 7,
    German = 8,
    Portuguese = 9,
    Italian = 10,
    Russian = 11,
    Chinese = 12,
    Arabic = 13,
    Japanese = 14,
    Korean = 15,
    Slovak = 18,
    Norwegian = 19,
    Other = 20,
};

SystemLanguage System_GetLanguageCode();
/// Whether the game's table has the code, by its first two letters as for the device's language. Every code it lacks
/// is read as English.
bool System_IsKnownLanguageCode(std::string_view code);

/// Two switches for content that differs between regions. The game's start and a change of language clear both, and no
/// edition of the game sets them; the script asks after them.
inline bool gRegionalContentA = false;
inline bool gRegionalContentB = false;

/// Loads the texts of the user's language, or the English ones where the game has none.
void Game_DetectLanguage();
