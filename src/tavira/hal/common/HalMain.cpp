#include "tavira/hal/common/HalMain.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/text/TvText.h"

namespace {

/// The service's settings; filled by the host before the first start.
struct MainSettings {
    std::string resourcePath;
    std::string appVersion;
    std::string userAgent;
    std::string language; ///< Two letters, such as "en".
    std::string locale;   ///< The device's country code.
    bool inGame = false;
};

MainSettings& settings() {
    static MainSettings record;
    return record;
}

constexpr const char* kLanguageKey = "TVLanguage";

} // namespace

namespace hal {

void Main::pause() {
    debugPrint("Pause App");
}

void Main::resume() {
    debugPrint("Resumed App");
}

void Main::setInGame(bool inGame) {
    settings().inGame = inGame;
}

bool Main::isInGame() {
    return settings().inGame;
}

void Main::setLanguage(const std::string& language, const std::string& locale) {
    SecureData::setString(kLanguageKey, language.c_str());
    TvText_ActivateLanguage(language);
    settings().language = language;
    settings().locale = locale;
}

std::string Main::getLanguage() {
    return settings().language;
}

std::string Main::getLocale() {
    return settings().locale;
}

void Main::setResourcePath(const std::string& path) {
    settings().resourcePath = path;
}

const std::string& Main::getResourcePath() {
    return settings().resourcePath;
}

void Main::setAppVersion(const std::string& version) {
    settings().appVersion = version;
}

std::string Main::getAppVersion() {
    return settings().appVersion;
}

void Main::setUserAgent(const std::string& userAgent) {
    settings().userAgent = userAgent;
}

std::string Main::getUserAgent() {
    return settings().userAgent;
}

} // namespace hal
