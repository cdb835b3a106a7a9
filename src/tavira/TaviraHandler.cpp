/*
 * Joins the save-data store to the sign-in chain. When the store reports that data was loaded, or
 * that the player has no cloud file, a player who is not yet signed in is sent on to the privacy
 * policy, whose reply goes to the flow screen; a failed lookup ends in an alert and a sign-out.
 * Separately, update polls one watched cloud file, and errorCodeToKey maps error codes to text
 * keys for the alerts.
 */
#include "tavira/TaviraHandler.h"

#include "tavira/Tavira.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/UserFiles.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/MemberFiles.h"

#include <cstring>

namespace {

// The defaults are never seen in the table, where each row gives both values.
struct ErrorKey {
    int code = 0;
    const char* key = "";
};

/// Back-end error codes and the text keys of their alerts.
constexpr ErrorKey kErrorKeys[] = {
    {0, "TV_ERROR_OK"},
    {-2, "ConnectionFailure"},
    {-5, "InvalidLoginDetails"},
    {-6, "FailedLegalDocs"},
    {-11, "AccountNicknameExists"},
    {-12, "AccountEmailExists"},
    {-14, "IncorrectLoginDetails"},
    {-15, "IncorrectEmail"},
    {-16, "DateUnacceptable"},
    {-17, "TooYoungForCountry"},
    {-18, "NickNameTooShort"},
    {-19, "PasswordIncorrectLength"},
    {-20, "NicknameProfanity"},
    {-22, "IncorrectLoginDetails"},
    {-25, "TooManyEmailsInPeriod"},
    {-27, "InvalidArgEmail"},
    {-28, "PlatInUse"},
    {-29, "FailedProfaneWord"},
    {-31, "InvalidArgumentDOB"},
    {-32, "InvalidArgNickname"},
    {-33, "FailedLinkAccountInfo"},
    {-34, "TooManyRequests"},
    {-35, "InvalidArgPassword"},
    {-36, "TooManyLoginAttemptsFailed"},
    {-200, "UnexpectedHTMLPageReturned"},
};
constexpr const char* kUnknownErrorKey = "UnknownError";

/// The sister title's game file, watched in the member's cloud files.
constexpr const char* kWatchedPrefix = "Shared/";
constexpr const char* kWatchedMiddle = "game";
constexpr const char* kWatchedSuffix = ".json";
constexpr const char* kAuxPlatformCode = "ps4";
constexpr const char* kAuxTitleName = "aux";
constexpr const char* kAuxWatchedName = "Shared/aux/gamealt.json";

// Both configuration names must be non-null, since strcmp reads them without a check.
const char* effectiveTitleName() {
    const char* name = configGetTitleName();
    const char* alternative = configGetTitleNameAlt();
    return std::strcmp(name, alternative) != 0 ? alternative : name;
}

std::string watchedGameFile() {
    // One pairing of platform and title has a fixed file name; the others get theirs built from
    // the prefix, middle and suffix.
    if (std::strcmp(configGetPlatformCode(), kAuxPlatformCode) == 0 &&
        std::strcmp(effectiveTitleName(), kAuxTitleName) == 0) {
        return kAuxWatchedName;
    }
    return tvBuildTitleFileName(kWatchedPrefix, kWatchedMiddle, kWatchedSuffix);
}

} // namespace

TaviraHandler& TaviraHandler::instance() {
    static TaviraHandler handler;
    return handler;
}

void TaviraHandler::errorCodeToKey(int code, std::string& key) {
    // The first matching row wins, so a code should appear once. Different codes may share a text,
    // as -14 and -22 do.
    for (const ErrorKey& row : kErrorKeys) {
        if (row.code == code) {
            key = row.key;
            return;
        }
    }
    key = kUnknownErrorKey;
}

std::string TaviraHandler::errorCodeToKey(int code) {
    std::string key;
    errorCodeToKey(code, key);
    return key;
}

void TaviraHandler::update(float) {
    // Without a member area there are no files to watch, so the name is not even built.
    if (!configHasArea()) {
        return;
    }
    const std::string watched = watchedGameFile();
    if (memberFileIsWatchedChanged(watched.c_str()) != 0) {
        linkedGameFound();
        // Clearing the mark after the hook makes one change count once; otherwise the hook would
        // run again on the next tick.
        memberFileClearChanged(watched.c_str());
    }
}

void TaviraHandler::saveDataLoaded() {
    if (!TaviraServices::instance().signedIn) {
        requestPrivacyPolicy();
    }
}

void TaviraHandler::saveDataLookupDone(int32_t code) {
    // A late result must not restart the document chain, or sign out a player who has signed in
    // meanwhile.
    if (TaviraServices::instance().signedIn) {
        return;
    }
    if (code != 0) {
        Tavira* flow = Tavira::instance();
        hal::AlertBox::showAlert("SignInFailed", errorCodeToKey(code), flow, 0, 0.0f);
        taviraSignOut();
        return;
    }
    requestPrivacyPolicy();
}

void TaviraHandler::requestPrivacyPolicy() {
    // The receiver is the page loaded at this moment, which is null when there is none.
    TaviraServices::instance().requestLegalDoc("pp", Tavira::documentLanguage(), Tavira::instance());
}

void taviraSignOut() {
    TaviraServices::instance().signedIn = false;
    // Signing out also works without a page; only the overlay step is skipped.
    if (Tavira* flow = Tavira::instance()) {
        flow->showLoadingGrid(false);
    }
    TvSaveData::instance().reset();
    hal::platformSignOut();
    accountClearLogin();
}
