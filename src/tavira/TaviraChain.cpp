// The flow screen's handling of the sign-in chain: sign-in, account information, cloud configuration, the two legal
// documents and the linked status, each ending in the next request, an alert, another screen or the game.

#include "analytics/Analytics.h"
#include "tavira/Tavira.h"
#include "tavira/TaviraDelegate.h"
#include "tavira/TaviraHandler.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/SignIn.h"
#include "tavira/tvbackend/AccountLink.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/SaveData.h"

namespace {

/// The cloud configuration's XML text.
constexpr int32_t kCloudConfigXml = 0;
constexpr const char* kPlatformKey = "PlatformID";

/// The service answered with a web page of its own: the request was blocked on the way.
constexpr int32_t kUnexpectedPageCode = -200;

void show(const char* titleKey, const std::string& messageKey, hal::AlertBox::AlertBoxDelegate* receiver) {
    hal::AlertBox::showAlert(titleKey, messageKey, receiver, 0, 0.0f);
}

} // namespace

// The id and ticket are not kept here, since stepAccountInfo reads the account module's ticket
// itself. The signed-in flag goes up without waiting for that reply, and while it is up
// TaviraHandler asks for no legal documents.
void Tavira::authSucceeded(const std::string&, const std::string&) {
    TaviraServices::instance().requestAccountInfo(this);
    confirmSignedIn();
}

// Reached from a fresh sign-in and from a linked platform account. The flag is set first, so the
// host already sees it inside signedIn().
void Tavira::confirmSignedIn() {
    TaviraServices::instance().signedIn = true;
    NTRGAnalytics::instance().startSession();
    if (delegate != nullptr) {
        delegate->signedIn();
    }
}

void Tavira::onSignInFailed(int code) {
    hal::debugPrint("Sign in failed! Message: %d (%x)", code, static_cast<unsigned>(code));
    if (delegate != nullptr) {
        delegate->signInFailed();
    }
    if (TaviraSignIn* signIn = signInScreen()) {
        signIn->signInFailed();
    }
    // Code 0 resets the host and the sign-in screen without an alert. Otherwise a lost connection
    // has its own text and the rest go through the table, so -14 reads "IncorrectLoginDetails".
    if (code != 0) {
        show("SignInFailed",
             code == TaviraServices::kConnectionFailureCode ? "WIFIDown" : TaviraHandler::errorCodeToKey(code), this);
    }
    showLoadingGrid(false);
}

void Tavira::accountInfoReceived(const std::string&, const std::string&) {
    // Both branches end in startCloudCheck: at once when the configuration is held, or by way of
    // cloudConfigReloaded after a reload.
    if (cloudConfigHas(kCloudConfigXml)) {
        startCloudCheck();
    } else {
        TaviraServices::instance().requestReloadCloudConfig(this);
    }
}

// The code is ignored, so the cloud check goes ahead whatever the reload brought.
void Tavira::cloudConfigReloaded(int32_t) {
    startCloudCheck();
}

void Tavira::startCloudCheck() {
    TvSaveData& store = TvSaveData::instance();
    // The handler is registered before the check starts, so that a result reported straight away
    // still reaches it. From here the chain goes on in TaviraHandler.
    store.setDelegate(&TaviraHandler::instance());
    store.checkCloud();
}

void Tavira::legalDocReceived(const std::string& type, const std::string&, int32_t version) {
    TaviraServices& services = TaviraServices::instance();
    // The documents are fetched one after the other, privacy policy first. stepLegalDoc has closed
    // its request by the time it calls this, which leaves the slot free for the second document.
    // An outdated privacy policy stops the chain here.
    if (type == "pp") {
        if (!checkDocVersion(version, type)) {
            services.requestLegalDoc("tos", documentLanguage(), this);
        }
    } else if (type == "tos") {
        // checkDocVersion must stay on the left: it may switch screens, and that has to happen
        // even for a player who is signed in.
        if (!checkDocVersion(version, type) && !services.signedIn) {
            services.requestReloadLinkedStatus(this);
        }
    }
}

bool Tavira::checkDocVersion(int32_t version, const std::string& type) {
    // For type "pp" the key is "pp_version". A stored 3 against a received 4 opens the policies
    // screen; a stored 4 against 4 lets the chain go on.
    const int32_t stored = TvSaveData::instance().getInt(type + "_version");
    if (stored >= version) {
        return false;
    }
    // Has to come before showScreen, because it reveals the page only while sign-in is still the
    // current screen.
    revealIfAutoSigningIn();
    showLoadingGrid(false);
    showScreen(TAVIRA_SCREEN_ONLINE_POLICIES, true, this);
    if (auto* policies = static_cast<TaviraOnlinePolicies*>(screens[TAVIRA_SCREEN_ONLINE_POLICIES].get())) {
        policies->updateMode = true;
    }
    return true;
}

void Tavira::onLegalDocFailed(int code) {
    revealIfAutoSigningIn();
    show("FailedToRetrieveLegalDocKey", TaviraHandler::errorCodeToKey(code), this);
    // Also hides the loading overlay, so this method does not do it separately.
    taviraSignOut();
}

void Tavira::linkedStatusReceived() {
    const int32_t platform = TvSaveData::instance().getInt(kPlatformKey);
    // Platform 0 counts as no platform, and no link is looked up for it.
    if (platform != 0 && accountLinkIsLinked(platform)) {
        confirmSignedIn();
        return;
    }
    revealIfAutoSigningIn();
    showLoadingGrid(false);
    showScreen(TAVIRA_SCREEN_EMPTY, true, this);
}

void Tavira::onLinkedStatusFailed(int code) {
    taviraSignOut();
    // Only the policies screen is left for sign-in; a player on another screen stays there and
    // sees just the alert.
    if (getCurrentScreenId() == TAVIRA_SCREEN_ONLINE_POLICIES) {
        showScreen(TAVIRA_SCREEN_SIGN_IN, true, this);
    }
    const char* message = code == kUnexpectedPageCode                      ? "UnexpectedHTMLPageReturned"
                          : code == TaviraServices::kConnectionFailureCode ? "WIFIDown"
                                                                           : "UnknownError";
    show("ConnectionFailure", message, this);
}

void Tavira::onPasswordRequestFailed(int code) {
    hal::debugPrint("Password request failed! Message: %d (%x)", code, static_cast<unsigned>(code));
    if (delegate != nullptr) {
        // The host hears of a failure whatever the code, even when the alert below reads like a
        // sent request.
        delegate->signInFailed();
    }
    if (code == TaviraServices::kConnectionFailureCode) {
        show("ConnectionFailure", "PresenceFailure", nullptr);
    } else {
        // Every other outcome reads like a sent request, so that the alert does not tell a known address from another.
        show("PasswordRequestSentKey", "PasswordRequestSentDesKey", this);
    }
    showLoadingGrid(false);
}
