/*
 * Picks the game's language from the device's preferred one and loads its texts. The first two
 * letters of the device's code find a table row, which gives the system language; a second search,
 * by system language, gives the game language. Nothing is cached, so each call asks the desktop
 * layer again.
 */
#include "host/Language.h"

#include "base/Log.h"
#include "desktop/System.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

struct LanguageRow {
    std::string_view code;
    SystemLanguage system = SystemLanguage::Other;
    // Rows that name no game language keep this default, and a code without a row yields Other
    // with English.
    GameLanguage game = GameLanguage::English;
};

constexpr LanguageRow kLanguages[] = {
    {"en", SystemLanguage::English},
    {"es", SystemLanguage::Spanish, GameLanguage::Spanish},
    {"fr", SystemLanguage::French, GameLanguage::French},
    {"de", SystemLanguage::German, GameLanguage::German},
    {"pt", SystemLanguage::Portuguese},
    {"it", SystemLanguage::Italian, GameLanguage::Italian},
    {"ru", SystemLanguage::Russian, GameLanguage::Russian},
    {"zh", SystemLanguage::Chinese},
    {"ar", SystemLanguage::Arabic},
    {"ja", SystemLanguage::Japanese, GameLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"sk", SystemLanguage::Slovak},
    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
};

const LanguageRow* FindLanguage(std::string_view code) {
    // Cuts "fr-CA" to "fr" before the search. The comparison is exact, so "FR" finds no row.
    const auto row = std::ranges::find(kLanguages, code.substr(0, 2), &LanguageRow::code);
    return row != std::end(kLanguages) ? row : nullptr;
}

LanguageRow FindPreferredLanguage() {
    const std::string preferred = Desktop::GetPreferredLanguage();
    const std::string_view code = std::string_view(preferred).substr(0, 2);
    // The view is not null-terminated after its two letters, hence the explicit length. It points
    // into the local string, which has to outlive it.
    LogError("LANGUAGE %.*s", static_cast<int>(code.size()), code.data());
    const LanguageRow* row = FindLanguage(code);
    return row != nullptr ? *row : LanguageRow();
}

/// Every system language the game has no text for is read in English.
GameLanguage GameLanguageFor(SystemLanguage system) {
    const auto row = std::ranges::find(kLanguages, system, &LanguageRow::system);
    return row != std::end(kLanguages) ? row->game : GameLanguage::English;
}

} // namespace

SystemLanguage System_GetLanguageCode() {
    return FindPreferredLanguage().system;
}

bool System_IsKnownLanguageCode(std::string_view code) {
    return FindLanguage(code) != nullptr;
}

void Game_DetectLanguage() {
    // Load takes no language, so the option has to be set before the texts are replaced.
    gOptions.language = GameLanguageFor(System_GetLanguageCode());
    CText::Global().Unload();
    CText::Global().Load();
}
