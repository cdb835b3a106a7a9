#include "tavira/tvbackend/Account.h"

#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum AccountState : int32_t {
    kAccountIdle = 0,
    kAccountCreateStart = 1,
    kAccountCreateWait = 2,
    kAccountCreateEnd = 3,
    kAccountSignInStart = 4,
    kAccountSignInWait = 5,
    kAccountFinish = 6,
    kAccountResetStart = 7,
    kAccountResetWait = 8,
    kAccountResetEnd = 9,
};

constexpr size_t kLoginMax = 63;
constexpr size_t kTicketTextMax = 1023;
constexpr int32_t kFirstBackOffSeconds = 5;
constexpr int32_t kBackOffStepSeconds = 5;
constexpr int32_t kBackOffMaxSeconds = 300;
/// No operation starts and no ticket is handed out for this many ticks after a sign-in or creation.
constexpr int32_t kCooldownTicks = 32;
/// A ticket is renewed this long before it runs out.
constexpr int32_t kRenewMarginSeconds = 60;
constexpr int32_t kRenewWithoutExpirySeconds = 30;
constexpr int32_t kStatusSuccess = 1;

constexpr const char* kTicketElements[kTvTicketFieldsRead] = {
    "Ticket", "PosixTime", "SecsUntilExpiration", "Region", "PlayerAccountId", "VorlanId",
    "Age",    "AvatarUrl", "CountryCode",         "Email",  "Nickname",        "Privileges",
};

struct CreationArguments {
    char* email = nullptr;
    char* password = nullptr;
    char* nickname = nullptr;
    char* dateOfBirth = nullptr;
    char* countryCode = nullptr;
    int32_t newsletter = 0;
};

struct AccountRecord {
    int32_t state = kAccountIdle;
    int32_t error = kTvOk;
    int32_t ticketError = kTvOk; ///< Of the last failed sign-in, kept until cleared.
    int32_t backOffSeconds = kFirstBackOffSeconds;
    tvTimer backOffTimer;
    tvTimer expiryTimer; ///< When the ticket needs renewing.
    TvTicket ticket;
    char login[kLoginMax + 1] = {};
    char password[kLoginMax + 1] = {};
    int32_t cooldownTicks = 0;
    CreationArguments creation;
    char* resetEmail = nullptr;
    int32_t kicked = 0;
};

AccountRecord* gAccount = nullptr;

bool IsFree() {
    return gAccount->state == kAccountIdle && gAccount->cooldownTicks <= 0;
}

bool HasLogin() {
    return gAccount->login[0] != '\0' && gAccount->password[0] != '\0';
}

bool IsEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

void CopyCut(char (&out)[kLoginMax + 1], const char* text) {
    std::snprintf(out, sizeof(out), "%s", text != nullptr ? text : "");
}

void WipeLogin() {
    // Volatile stores so the password does not linger after the player changes or clears it.
    volatile char* password = gAccount->password;
    for (size_t i = 0; i < sizeof(gAccount->password); ++i) {
        password[i] = '\0';
    }
    gAccount->login[0] = '\0';
}

/// Every account request goes over verified https, the password reset too: each carries the player's address, and
/// most a password or a ticket.
bool StartServicePost(const char* service, const char* method, std::string& form) {
    tvFormFinish(form);
    const std::string url = tvBuildServiceUrl(service, method, true);
    return httpStartPost(url.c_str(), reinterpret_cast<const uint8_t*>(form.c_str()), nullptr,
                         static_cast<int32_t>(form.size()), kTvHttpSlotBackEnd, true) != 0;
}

/// The reply when the request finished with a 2xx status and "Status" 1, else null; `status` and `reply` are filled
/// either way once the slot is done. False while in flight.
bool PollReply(const char*& reply, bool& succeeded, int32_t& status) {
    int32_t length = 0;
    reply = httpGetResult(kTvHttpSlotBackEnd, &length, &status);
    if (reply == nullptr) {
        return false;
    }
    succeeded = tvIsStatusOk(status) && tvXmlElementInt(reply, "Status") == kStatusSuccess;
    return true;
}

void FreeCreation() {
    CreationArguments& creation = gAccount->creation;
    for (char** text :
         {&creation.email, &creation.password, &creation.nickname, &creation.dateOfBirth, &creation.countryCode}) {
        tvStrFree(*text);
        *text = nullptr;
    }
}

void StartCreation() {
    const CreationArguments& creation = gAccount->creation;
    if (IsEmpty(creation.email) || IsEmpty(creation.password) || IsEmpty(creation.nickname)) {
        gAccount->state = kAccountCreateEnd;
        gAccount->error = kTvMissingArguments;
        return;
    }
    std::string form;
    std::string* at = tvFormAppend(&form, "platform", configGetPlatform());
    at = tvFormAppend(at, "email", creation.email);
    at = tvFormAppend(at, "password", creation.password);
    at = tvFormAppend(at, "nickname", creation.nickname);
    at = tvFormAppend(at, "acceptNewsletter", creation.newsletter != 0 ? "True" : "False");
    at = tvFormAppend(at, "avatarUrl", "");
    at = tvFormAppend(at, "countryCode", creation.countryCode != nullptr ? creation.countryCode : "");
    at = tvFormAppend(at, "dob", creation.dateOfBirth != nullptr ? creation.dateOfBirth : "");
    at = tvFormAppend(at, "languageCode", "");
    at = tvFormAppend(at, "phone", "");
    tvFormAppend(at, "zipCode", "");
    if (StartServicePost("tavira.asmx", "CreateAccountTv", form)) {
        gAccount->state = kAccountCreateWait;
    }
}

void ReadCreationReply() {
    const char* reply = nullptr;
    bool succeeded = false;
    int32_t status = 0;
    if (!PollReply(reply, succeeded, status)) {
        return;
    }
    if (!succeeded) {
        WipeLogin();
        accountFreeTicket();
        gAccount->error = tvMapErrorReply(reply);
    }
    httpRelease(kTvHttpSlotBackEnd);
    gAccount->state = kAccountCreateEnd;
}

void StartSignIn() {
    if (!HasLogin()) {
        gAccount->state = kAccountFinish;
        gAccount->error = kTvMissingArguments;
        return;
    }
    const bool isEmail = std::strchr(gAccount->login, '@') != nullptr;
    std::string form;
    std::string* at = tvFormAppend(&form, "ticket", "");
    at = tvFormAppend(at, "platformName", configGetPlatform());
    at = tvFormAppend(at, "email", isEmail ? gAccount->login : "");
    at = tvFormAppend(at, "nickname", isEmail ? "" : gAccount->login);
    tvFormAppend(at, "password", gAccount->password);
    if (StartServicePost("auth.asmx", "CreateTicketTv3", form)) {
        gAccount->state = kAccountSignInWait;
    }
}

void ParseTicket(const char* reply) {
    accountFreeTicket();
    char text[kTicketTextMax + 1] = {};
    for (int32_t field = 0; field < kTvTicketFieldsRead; ++field) {
        if (tvXmlElementText(reply, text, kTicketElements[field], kTicketTextMax) != nullptr) {
            gAccount->ticket.fields[field] = tvStrDup(text);
        }
    }
}

/// Renewal a minute before the ticket runs out; a shorter life, zero or less included, is its own wait.
int64_t RenewalSeconds(const char* reply) {
    char text[kTicketTextMax + 1] = {};
    if (tvXmlElementText(reply, text, "SecsUntilExpiration", kTicketTextMax) == nullptr) {
        return kRenewWithoutExpirySeconds;
    }
    const int32_t expiry = tvXmlElementInt(reply, "SecsUntilExpiration");
    return expiry > kRenewMarginSeconds ? expiry - kRenewMarginSeconds : expiry;
}

void AcceptTicket(const char* reply) {
    ParseTicket(reply);
    tvTimerSet(gAccount->expiryTimer, RenewalSeconds(reply));
    gAccount->backOffSeconds = kFirstBackOffSeconds;
    gAccount->ticketError = kTvOk;
}

void RefuseTicket(const char* reply) {
    gAccount->error = tvMapErrorReply(reply);
    gAccount->ticketError = gAccount->error;
    accountFreeTicket();
    tvTimerSet(gAccount->backOffTimer, gAccount->backOffSeconds);
    gAccount->backOffSeconds = std::min(gAccount->backOffSeconds + kBackOffStepSeconds, kBackOffMaxSeconds);
    tvLog("*** ERROR: Create ticket failed. Backing off for %d seconds. ( %d )\n", gAccount->backOffSeconds,
          gAccount->error);
}

/// The account id names a local file and a path of every member address, so an id that could step out of either
/// fails the sign-in. A reply without one leaves the ticket's id empty.
bool HasSafeAccountId(const char* reply) {
    char id[kTicketTextMax + 1] = {};
    return tvXmlElementText(reply, id, "VorlanId", kTicketTextMax) == nullptr || tvIsSafeAccountId(id);
}

void ReadTicketReply() {
    const char* reply = nullptr;
    bool succeeded = false;
    int32_t status = 0;
    if (!PollReply(reply, succeeded, status)) {
        return;
    }
    if (succeeded && HasSafeAccountId(reply)) {
        AcceptTicket(reply);
    } else {
        RefuseTicket(succeeded ? nullptr : reply);
    }
    httpRelease(kTvHttpSlotBackEnd);
    gAccount->state = kAccountFinish;
}

void Finish() {
    gAccount->state = kAccountIdle;
    gAccount->cooldownTicks = kCooldownTicks;
}

void StartReset() {
    std::string form;
    tvFormAppend(&form, "email", gAccount->resetEmail != nullptr ? gAccount->resetEmail : "");
    if (StartServicePost("tavira.asmx", "RequestResetPassword", form)) {
        gAccount->state = kAccountResetWait;
    }
}

/// A reply that never arrived means the service was not reached, and reads as a lost connection: as an unknown error
/// the player would be told that the mail was sent. A page that came back without an error pair is an unknown error.
int32_t ResetErrorOf(const char* reply, int32_t status) {
    return status < 0 ? kTvNoTicketOrStatus : tvMapErrorReply(reply);
}

void ReadResetReply() {
    const char* reply = nullptr;
    bool succeeded = false;
    int32_t status = 0;
    if (!PollReply(reply, succeeded, status)) {
        return;
    }
    gAccount->error = succeeded ? kTvOk : ResetErrorOf(reply, status);
    httpRelease(kTvHttpSlotBackEnd);
    gAccount->state = kAccountResetEnd;
}

void EndReset() {
    tvStrFree(gAccount->resetEmail);
    gAccount->resetEmail = nullptr;
    gAccount->state = kAccountIdle;
}

void CountDown() {
    if (gAccount->cooldownTicks > 0) {
        --gAccount->cooldownTicks;
    }
}

/// Null with `failed` clear asks the caller to come back next tick.
const TvTicket* TicketWithoutHeld(bool& failed) {
    if (gAccount->ticketError != kTvOk) {
        failed = true;
        gAccount->error = gAccount->ticketError;
        return nullptr;
    }
    if (gAccount->backOffTimer.end == 0) {
        tvLog("Ignoring back-off timer, as it's not set.");
        gAccount->state = kAccountSignInStart;
    } else if (tvTimerExpired(gAccount->backOffTimer)) {
        gAccount->state = kAccountSignInStart;
    } else {
        failed = true;
        gAccount->error = kTvFailed;
        tvLog("Unable to sign in due to back-off timer.");
    }
    return nullptr;
}

} // namespace

void accountInit() {
    if (gAccount != nullptr) {
        return;
    }
    gAccount = new AccountRecord{};
    tvTimerInit(gAccount->backOffTimer);
    tvTimerInit(gAccount->expiryTimer);
}

void accountUpdate() {
    if (gAccount == nullptr) {
        return;
    }
    switch (gAccount->state) {
    case kAccountIdle:
        CountDown();
        break;
    case kAccountCreateStart:
        StartCreation();
        break;
    case kAccountCreateWait:
        ReadCreationReply();
        break;
    case kAccountCreateEnd:
        FreeCreation();
        Finish();
        break;
    case kAccountSignInStart:
        StartSignIn();
        break;
    case kAccountSignInWait:
        ReadTicketReply();
        break;
    case kAccountFinish:
        Finish();
        break;
    case kAccountResetStart:
        StartReset();
        break;
    case kAccountResetWait:
        ReadResetReply();
        break;
    case kAccountResetEnd:
        EndReset();
        break;
    default:
        break;
    }
}

int32_t accountSetCredentials(const char* login, const char* password) {
    if (gAccount == nullptr) {
        return 1;
    }
    login = login != nullptr ? login : "";
    password = password != nullptr ? password : "";
    // The pair as given is compared, so a login or password over the limit never matches its stored cut form and
    // counts as new every time.
    if (std::strcmp(login, gAccount->login) == 0 && std::strcmp(password, gAccount->password) == 0) {
        return 1;
    }
    tvTimerSet(gAccount->backOffTimer, 0);
    tvTimerSet(gAccount->expiryTimer, 0);
    gAccount->backOffSeconds = kFirstBackOffSeconds;
    // New credentials deserve a fresh try, not the last pair's refusal.
    gAccount->ticketError = kTvOk;
    WipeLogin();
    CopyCut(gAccount->login, login);
    CopyCut(gAccount->password, password);
    return 1;
}

void accountClearErrors() {
    if (gAccount != nullptr) {
        gAccount->error = kTvOk;
        gAccount->ticketError = kTvOk;
    }
}

void accountClearLogin() {
    if (gAccount != nullptr) {
        WipeLogin();
    }
}

void accountFreeTicket() {
    if (gAccount == nullptr) {
        return;
    }
    for (char*& field : gAccount->ticket.fields) {
        tvStrFree(field);
        field = nullptr;
    }
}

int32_t accountCreate(const char* email, const char* password, const char* nickname, const char* dateOfBirth,
                      int32_t newsletter, const char* countryCode) {
    if (gAccount == nullptr || !IsFree()) {
        return 0;
    }
    FreeCreation();
    CreationArguments& creation = gAccount->creation;
    creation.email = tvStrDup(email);
    creation.password = tvStrDup(password);
    creation.nickname = tvStrDup(nickname);
    creation.dateOfBirth = tvStrDup(dateOfBirth);
    creation.countryCode = tvStrDup(countryCode);
    creation.newsletter = newsletter;
    gAccount->state = kAccountCreateStart;
    gAccount->error = kTvOk;
    return 1;
}

int32_t accountRequestResetPassword(const char* email) {
    if (gAccount == nullptr || !IsFree()) {
        return 0;
    }
    tvStrFree(gAccount->resetEmail);
    gAccount->resetEmail = tvStrDup(email);
    gAccount->state = kAccountResetStart;
    return 1;
}

bool accountIsBusy() {
    return gAccount != nullptr && gAccount->state != kAccountIdle;
}

int32_t accountGetError() {
    return gAccount != nullptr ? gAccount->error : kTvOk;
}

const TvTicket* accountGetTicket(bool* failed) {
    if (gAccount == nullptr) {
        return nullptr;
    }
    bool ignored = false;
    bool& flag = failed != nullptr ? *failed : ignored;
    flag = false;
    if (!IsFree()) {
        return nullptr;
    }
    if (!HasLogin()) {
        flag = true;
        return nullptr;
    }
    if (gAccount->ticket.fields[kTvTicketText] != nullptr) {
        if (tvTimerExpired(gAccount->expiryTimer)) {
            gAccount->state = kAccountSignInStart;
        }
        return &gAccount->ticket;
    }
    return TicketWithoutHeld(flag);
}

const char* accountTicketField(TvTicketField field) {
    if (gAccount == nullptr || field < 0 || field >= kTvTicketSlots) {
        return nullptr;
    }
    return gAccount->ticket.fields[field];
}

const char* accountGetAccountId() {
    bool failed = false;
    const TvTicket* ticket = accountGetTicket(&failed);
    return ticket != nullptr && !failed ? ticket->fields[kTvTicketVorlanId] : nullptr;
}

void accountSetKicked() {
    if (gAccount != nullptr) {
        gAccount->kicked = 1;
    }
}

int32_t accountTakeKicked() {
    if (gAccount == nullptr) {
        return 0;
    }
    const int32_t kicked = gAccount->kicked;
    gAccount->kicked = 0;
    return kicked;
}
