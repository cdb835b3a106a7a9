#pragma once

#include <string>

class TaviraDelegate;

namespace hal {

/// The account service's start-up, settings and tick.
class Main {
public:
    /// Starts the service the first time; every call shows its screens again. The delegate must outlive the service.
    static void main(TaviraDelegate* delegate);
    /// One tick of the service; seconds.
    static void update(float dt);

    static void pause();
    static void resume();

    /// The account screens were brought back over a running game because its connection was lost.
    static void setInGame(bool inGame);
    static bool isInGame();
    /// Keeps the language in the secure store and activates its text table (English for a code without one).
    static void setLanguage(const std::string& language, const std::string& locale);
    /// The two-letter code last set, such as "en".
    static std::string getLanguage();
    /// The country code last set with the language, such as "GB".
    static std::string getLocale();

    /// The folder of the service's own assets: catalogues, atlases and the splash pictures.
    static void setResourcePath(const std::string& path);
    static const std::string& getResourcePath();
    static void setAppVersion(const std::string& version);
    static std::string getAppVersion();
    /// The text that identifies the client to web servers.
    static void setUserAgent(const std::string& userAgent);
    static std::string getUserAgent();
};

} // namespace hal
