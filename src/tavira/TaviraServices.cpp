#include "tavira/TaviraServices.h"

#include "tavira/TaviraRequests.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/AccountLink.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Telemetry.h"

using tavira::gRequests;

namespace {
TvTitleSecretProvider* gTitleSecretProvider = nullptr;
}

TaviraServices& TaviraServices::instance() {
    static TaviraServices services;
    return services;
}

// Requests. Each is kept only when none of its kind is pending and it names a receiver.

void TaviraServices::createAccount(const std::string& email, const std::string& password, const std::string& nickname,
                                   const std::string& dateOfBirth, const std::string& countryCode, int newsletter,
                                   TvCreateAccountDelegate* delegate) {
    auto& request = gRequests.createAccount;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->createAccountFailed(kRefusedCode);
        return;
    }
    request.open(delegate);
    request.email.keep(email);
    request.password.keep(password);
    request.nickname.keep(nickname);
    request.dateOfBirth.keep(dateOfBirth);
    request.countryCode.keep(countryCode);
    request.newsletter = newsletter;
}

void TaviraServices::signIn(const std::string& login, const std::string& password, TvAuthDelegate* delegate) {
    auto& request = gRequests.signIn;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->authFailed(kRefusedCode);
        return;
    }
    request.open(delegate);
    request.login.keep(login);
    request.password.keep(password);
}

void TaviraServices::resetPassword(const std::string& email, TvResetPasswordDelegate* delegate) {
    auto& request = gRequests.resetPassword;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->resetPasswordFailed(kRefusedCode);
        return;
    }
    request.open(delegate);
    request.email.keep(email);
}

void TaviraServices::requestAccountInfo(TvAccountInfoDelegate* delegate) {
    auto& request = gRequests.accountInfo;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->accountInfoFailed(kRefusedCode);
        return;
    }
    request.open(delegate);
}

void TaviraServices::requestLegalDoc(const std::string& type, const std::string& language,
                                     TvLegalDocDelegate* delegate) {
    auto& request = gRequests.legalDoc;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->legalDocFailed(kLegalDocFailedCode);
        return;
    }
    request.open(delegate);
    request.type.keep(type);
    request.language.keep(language);
    request.deadline = kLegalDocDeadline;
}

void TaviraServices::getCountries(TvGetCountriesDelegate* delegate) {
    auto& request = gRequests.countries;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending && request.receiver == nullptr) {
        // A list still on its way after its screen went: the new screen takes it over.
        request.receiver = delegate;
        return;
    }
    if (request.pending) {
        delegate->countriesFailed(kCountriesFailedCode);
        return;
    }
    request.open(delegate);
}

void TaviraServices::cancelGetCountries(TvGetCountriesDelegate* delegate) {
    auto& request = gRequests.countries;
    if (request.pending && request.receiver == delegate) {
        request.withdraw();
    }
}

bool TaviraServices::isGetCountriesPending() const {
    return gRequests.countries.pending;
}

void TaviraServices::validateAge(const std::string& countryCode, const std::string& date,
                                 TvValidateAgeDelegate* delegate) {
    auto& request = gRequests.validateAge;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        tvLog("### tvValidateAge: Already running\n");
        delegate->validateAgeFailed(kAgeCheckNotMadeCode);
        return;
    }
    request.open(delegate);
    request.countryCode.keep(countryCode);
    request.date.keep(date);
}

void TaviraServices::requestReloadLinkedStatus(TvReloadLinkedStatusDelegate* delegate) {
    auto& request = gRequests.linkedStatus;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->linkedStatusFailed(kRefusedCode);
        return;
    }
    request.open(delegate);
}

void TaviraServices::requestReloadCloudConfig(TvReloadCloudConfigDelegate* delegate) {
    auto& request = gRequests.cloudConfig;
    if (delegate != nullptr && !request.pending) {
        request.open(delegate);
    }
}

void TaviraServices::userStorageGet(const std::string& path, TvUserStorageGetDelegate* delegate) {
    auto& request = gRequests.storageGet;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->failed(kRefusedCode);
        return;
    }
    request.open(delegate);
    request.path.keep(path);
}

void TaviraServices::userStorageUpload(const std::string& path, const std::string& contentType,
                                       const std::vector<uint8_t>& data, TvUserStorageUploadDelegate* delegate) {
    auto& request = gRequests.storageUpload;
    if (!HAL_ASSERT(delegate)) {
        return;
    }
    if (request.pending) {
        delegate->failed(kRefusedCode);
        return;
    }
    request.open(delegate);
    request.path.keep(path);
    request.contentType.keep(contentType);
    request.data.keep(data);
}

void TaviraServices::userStorageDoesFileExist(const std::string& path, TvUserStorageDoesFileExistDelegate* delegate) {
    auto& request = gRequests.storageExists;
    if (delegate == nullptr) {
        return;
    }
    if (request.pending) {
        delegate->failed(kRefusedCode);
        return;
    }
    request.open(delegate);
    request.path.keep(path);
}

bool TaviraServices::isUserStorageUploadPending() const {
    return gRequests.storageUpload.pending;
}

// Pass-throughs.

void TaviraServices::submitTelemetry(const std::string& name, const std::string& json, int32_t type) {
    telemetryAdd(name.c_str(), json.c_str(), type);
}

void TaviraServices::onAccountLinkCallback(const char* status) {
    accountLinkCallback(status);
}

int32_t TaviraServices::getServerTimeOffset() const {
    return httpGetServerTimeOffset();
}

void TaviraServices::reset() {
    gRequests.closeAll();
    signedIn = false;
}

void TaviraServices::update(float dt) {
    tvBackEndUpdate();
    tavira::stepCreateAccount();
    tavira::stepSignIn();
    tavira::stepResetPassword();
    tavira::stepAccountInfo(nickname);
    tavira::stepLegalDoc(dt);
    tavira::stepStorageGet();
    tavira::stepStorageUpload();
    tavira::stepStorageExists();
    tavira::stepCountries();
    tavira::stepLinkedStatus();
    tavira::stepValidateAge();
    tavira::stepCloudConfig();
}

void TaviraServices::withdrawReceiver(const void* receiver) {
    gRequests.withdrawReceiver(receiver);
}

void TaviraServices::setTitleSecretProvider(TvTitleSecretProvider* provider) {
    gTitleSecretProvider = provider;
}

TvTitleSecretProvider* TaviraServices::getTitleSecretProvider() {
    return gTitleSecretProvider;
}
