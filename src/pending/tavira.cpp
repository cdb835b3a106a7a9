#include "tavira/Tavira.h"
#include "tavira/TaviraDelegate.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/ios/LinkAccountHolder.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/AccountLink.h"
#include "tavira/tvbackend/AuthToken.h"
#include "tavira/tvbackend/CloudSave.h"
#include "tavira/tvbackend/Countries.h"
#include "tavira/tvbackend/Crews.h"
#include "tavira/tvbackend/LegalDoc.h"
#include "tavira/tvbackend/LinkedAccounts.h"
#include "tavira/tvbackend/MemberFiles.h"
#include "tavira/tvbackend/Queries.h"
#include "tavira/tvbackend/Telemetry.h"

// Until the service runs, the game starts at once.
void hal::Main::main(TaviraDelegate* delegate) {
    delegate->startMainGame();
}

void hal::Main::update(float) {}

namespace {
std::string gResourcePath;
}

void hal::Main::setResourcePath(const std::string& path) {
    gResourcePath = path;
}

const std::string& hal::Main::getResourcePath() {
    return gResourcePath;
}

void hal::Main::setAppVersion(const std::string&) {}

void hal::Main::setUserAgent(const std::string&) {}

void hal::Main::pause() {}

void hal::Main::resume() {}

void hal::Main::setInGame(bool) {}

void hal::Main::setLanguage(const std::string&, const std::string&) {}

std::string hal::Main::getLanguage() {
    return {};
}

std::string hal::Main::getLocale() {
    return {};
}

std::string hal::Main::getAppVersion() {
    return {};
}

std::string hal::Main::getUserAgent() {
    return {};
}

Tavira* Tavira::instance() {
    return nullptr;
}

bool Tavira::isGuiActive() const {
    return false;
}

void Tavira::returnToGui(bool, const char*) {}

TaviraServices& TaviraServices::instance() {
    static TaviraServices services;
    return services;
}

void TaviraServices::submitTelemetry(const std::string&, const std::string&, int32_t) {}

void TaviraServices::onAccountLinkCallback(const char*) {}

void TaviraServices::userStorageGet(const std::string&, TvUserStorageGetDelegate*) {}

void TaviraServices::userStorageUpload(const std::string&, const std::string&, const std::vector<uint8_t>&,
                                       TvUserStorageUploadDelegate*) {}

void TaviraServices::userStorageDoesFileExist(const std::string&, TvUserStorageDoesFileExistDelegate*) {}

bool TaviraServices::isUserStorageUploadPending() const {
    return false;
}

int32_t TaviraServices::getServerTimeOffset() const {
    return 0;
}

void TaviraServices::createAccount(const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, int, TvCreateAccountDelegate*) {}

void TaviraServices::signIn(const std::string&, const std::string&, TvAuthDelegate*) {}

void TaviraServices::resetPassword(const std::string&, TvResetPasswordDelegate*) {}

void TaviraServices::requestAccountInfo(TvAccountInfoDelegate*) {}

void TaviraServices::requestLegalDoc(const std::string&, const std::string&, TvLegalDocDelegate*) {}

void TaviraServices::getCountries(TvGetCountriesDelegate*) {}

void TaviraServices::cancelGetCountries(TvGetCountriesDelegate*) {}

bool TaviraServices::isGetCountriesPending() const {
    return false;
}

void TaviraServices::validateAge(const std::string&, const std::string&, TvValidateAgeDelegate*) {}

void TaviraServices::requestReloadLinkedStatus(TvReloadLinkedStatusDelegate*) {}

void TaviraServices::requestReloadCloudConfig(TvReloadCloudConfigDelegate*) {}

void TaviraServices::reset() {}

void TaviraServices::update(float) {}

void TaviraServices::withdrawReceiver(const void*) {}

const hal::SmartPointer<hal::Image>& Tavira::getSharedImage(TaviraSharedImage) const {
    static const hal::SmartPointer<hal::Image> none;
    return none;
}
