#include "tavira/hal/common/HalMain.h"

#include "analytics/Analytics.h"
#include "tavira/Tavira.h"
#include "tavira/TaviraHandler.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/hal/common/Transition.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/text/TvText.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/SaveData.h"
#include "tavira/tvbackend/Settings.h"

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

constexpr hal::Size kCanvasSize = {1024.0f, 768.0f};
constexpr hal::Size kSmallTier = {480.0f, 320.0f};
constexpr hal::Size kLargeTier = {1024.0f, 768.0f};

/// The back end's words for this title.
constexpr const char* kTitleDirectory = "zrkntr";
constexpr const char* kTitleName = "zrkntr";
constexpr const char* kPlatform = "ios";
constexpr const char* kEnvironment = "prod";

/// The account screens' image catalogue.
constexpr int32_t kCatalogueIndex = 35;
constexpr const char* kCatalogueFolder = "json";
constexpr const char* kCatalogueName = "taviraAssets";
constexpr const char* kCatalogueExtension = "json";

bool gLoaded = false; ///< The first start has run.

/// The flow screen, made by the first start and kept for the run: views that outlive it would unregister from a
/// gone registry at exit.
hal::SmartPointer<Tavira>& flowScreen() {
    static auto* const flow = new hal::SmartPointer<Tavira>;
    return *flow;
}

void startMetrics() {
    hal::CanvasMetrics& metrics = hal::getCanvasMetrics();
    metrics.canvasSize = kCanvasSize;
    metrics.referenceCanvasSize = kCanvasSize;
    hal::ResourceManager& resources = hal::ResourceManager::instance();
    resources.clearResolutions();
    resources.addResolution(kSmallTier);
    resources.addResolution(kLargeTier);
}

void startServices() {
    TaviraServices::instance().reset();
    // The back end's protected requests need the provider from their first step.
    TaviraServices::setTitleSecretProvider(&tvSettingsTitleSecretProvider());
    TvSaveData::instance().reset();
    tvBackEndInit(kTitleDirectory, kTitleName, kPlatform, kEnvironment);
    hal::ResourceManager::instance().addResourceFile(kCatalogueFolder, kCatalogueName, kCatalogueExtension,
                                                     kCatalogueIndex);
}

} // namespace

namespace hal {

void Main::main(TaviraDelegate* delegate) {
    if (gLoaded) {
        debugPrint("Already loaded app!");
    } else {
        gLoaded = true;
        startMetrics();
        startServices();
    }
    SmartPointer<Tavira>& flow = flowScreen();
    if (!flow) {
        flow = new Tavira(delegate);
        ResourceManager::instance().selectResolution();
    }
    flow->onScreenLoaded();
}

void Main::update(float dt) {
    TaviraServices::instance().update(dt);
    TaviraHandler::instance().update(dt);
    TvSaveData::instance().update(dt);
    TransitionManager::instance().update(dt);
    ViewManager::update(dt);
    AlertBox::instance()->update(dt);
    NTRGAnalytics::instance().update();
}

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
