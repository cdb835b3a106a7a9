#pragma once

#include <string>

namespace hal {

/// The account service's start-up, settings and tick.
class Main {
public:
    static void pause();
    static void resume();

    /// The account screens were brought back over a running game.
    static void setInGame(bool inGame);
    static void setLanguage(const std::string& language, const std::string& locale);
    static std::string getLocale();
};

} // namespace hal
