/*
 * Runs one account link at a time as a state machine that `accountLinkUpdate` moves by at most one
 * state per call. A run borrows two shared sub-steps, reading the links and fetching a token; each
 * leaves its outcome in the record behind `gLink` and returns through `nextState`. The page is
 * opened elsewhere: the run publishes an address, then stands still until `accountLinkCallback` or
 * `accountLinkRemoteCancel` clears `waitingForCallback`. `accountLinkInit` has to come first,
 * because until then a start is refused and an update does nothing.
 */
#include "tavira/tvbackend/AccountLink.h"

#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/LinkedAccounts.h"
#include "tavira/tvbackend/Settings.h"
#include "tavira/tvbackend/Util.h"

#include <cstdio>
#include <cstring>

namespace {

// The "xbl" run (20 to 27) mirrors the "np" run (10 to 17); 100 to 102 and 110 to 112 are shared sub-steps that
// return to `nextState`.
enum LinkState : int32_t {
    kLinkIdle = 0,
    kLinkRunNp = 10,
    kLinkRunXbl = 20,
    kLinkRunFacebook = 30, ///< No step handles it.
    kLinkReadStart = 100,
    kLinkReadWait = 101,
    kLinkReadDone = 102,
    kLinkTokenStart = 110,
    kLinkTokenWait = 111,
    kLinkTokenDone = 112,
};

/// A step's offset from the first state of its network's run.
enum LinkRunStep : int32_t {
    kLinkBegin = 0,
    kLinkGetToken = 1,
    kLinkShowPage = 2,
    kLinkAwaitAnswer = 3,
    kLinkAfterAnswer = 4,
    kLinkReread = 5,
    kLinkSettle = 6,
    // Also the upper bound that `NetworkOfRun` tests, so a step added after it must take over that
    // role.
    kLinkEnd = 7,
};

constexpr size_t kTokenMax = 1023;
constexpr size_t kPlatformNameMax = 31;
constexpr int32_t kStatusSuccess = 1;
constexpr int32_t kLinksRequestType = 1;
constexpr const char* kDevEnvironment = "dev";
constexpr const char* kReturnScheme = "appaccountlink://";

struct LinkNetwork {
    int32_t run;
    const char* name;
    const char* pagePath;
};

constexpr LinkNetwork kNetworks[] = {
    {kLinkRunNp, "np", "/mobile/link/np"},
    {kLinkRunXbl, "xbl", "/mobile/link/xbl/auth"},
};

// Indexed by `TvLinkType`, so the order must follow that enum; slot 0 only fills the gap below its
// first value.
constexpr const char* kLinkNames[] = {"", "np", "xbl", "tv", "fb"};

struct AccountLinkRecord {
    int32_t state = kLinkIdle;
    int32_t error = kTvOk;
    int32_t linkType = 0;
    int32_t pageShown = 0; ///< Set while the linking page is open.
    int32_t nextState = kLinkIdle;
    // Kept apart from `error`: a failed read does not end the run, it only counts as "not linked".
    int32_t linkReadError = kTvOk;
    bool alreadyLinked = false;
    char platformName[kPlatformNameMax + 1] = {};
    char authToken[kTokenMax + 1] = {};
    int32_t timeoutSeconds = 0; ///< Always 0: no time-out applies.
    int32_t waitingForCallback = 0;
    tvTimer timer;
};

AccountLinkRecord* gLink = nullptr;
std::string gAddress;
bool gAddressReady = false;

// Maps a state to the run that holds it: 23 lies within 20 to 27 and gives "xbl", while 0 or 30
// gives null and `accountLinkUpdate` then does nothing.
const LinkNetwork* NetworkOfRun(int32_t state) {
    for (const LinkNetwork& network : kNetworks) {
        if (state >= network.run && state <= network.run + kLinkEnd) {
            return &network;
        }
    }
    return nullptr;
}

// There is a single return slot, so a sub-step must not itself call another one.
void Goto(int32_t subStep, int32_t next) {
    gLink->nextState = next;
    gLink->state = subStep;
}

void StartRead() {
    tvLog("ACCOUNTLINK_READLINKDATA_INIT\n");
    // When the read can't start, the state stays put and the next tick tries again.
    if (linkedAccountsStart(kLinksRequestType) != 0) {
        gLink->state = kLinkReadWait;
    }
}

void FinishRead() {
    if (linkedAccountsIsBusy()) {
        return;
    }
    // Cleared before the error is looked at, so a failed second read can't keep the answer of the
    // first.
    gLink->alreadyLinked = false;
    gLink->linkReadError = linkedAccountsGetError();
    if (gLink->linkReadError == kTvOk) {
        gLink->alreadyLinked = linkedAccountsFind(gLink->platformName, 0) != nullptr;
    }
    gLink->state = kLinkReadDone;
}

void StartToken() {
    tvLog("ACCOUNTLINK_GETAUTHTOKEN_INIT\n");
    bool failed = false;
    const TvTicket* ticket = accountGetTicket(&failed);
    // Without a ticket and without a failure a sign-in may still be running, so the state is kept
    // and the ticket asked for again next tick. A failed sign-in doesn't stop the run; it goes on
    // with an empty token.
    if (ticket == nullptr) {
        if (failed) {
            gLink->authToken[0] = '\0';
            gLink->state = kLinkTokenDone;
        }
        return;
    }
    std::string form;
    tvFormAppend(&form, "ticket", ticket->fields[kTvTicketText]);
    tvFormFinish(form);
    const std::string url = tvBuildServiceUrl("tavira.asmx", "GetTvAuthToken", true);
    if (httpStartPost(url.c_str(), reinterpret_cast<const uint8_t*>(form.c_str()), nullptr,
                      static_cast<int32_t>(form.size()), kTvHttpSlotBackEnd, true) != 0) {
        gLink->state = kLinkTokenWait;
    }
}

void FinishToken() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = httpGetResult(kTvHttpSlotBackEnd, &length, &status);
    if (reply == nullptr) {
        return;
    }
    // The token counts only if the HTTP status, the reply's own status and the "Result" element
    // are all good. Otherwise it is emptied, so that neither a partial text nor an earlier run's
    // token reaches the address.
    if (!tvIsStatusOk(status) || tvXmlElementInt(reply, "Status") != kStatusSuccess ||
        tvXmlElementText(reply, gLink->authToken, "Result", kTokenMax) == nullptr) {
        gLink->authToken[0] = '\0';
    }
    // Released only after the reply has been read, and on failure too.
    httpRelease(kTvHttpSlotBackEnd);
    gLink->state = kLinkTokenDone;
}

// `name` brings its own "=". The first parameter gets "?" and later ones "&", so "returnUrl="
// follows "?" when there is no token and "&" when there is one.
void AppendQuery(std::string& address, const char* name, const char* value) {
    address += address.find('?') == std::string::npos ? "?" : "&";
    address += name;
    tvUrlEncode(address, value);
}

std::string LinkAddress(const LinkNetwork& network) {
    const bool dev = std::strcmp(configGetEnvironment(), kDevEnvironment) == 0;
    std::string address = "https://" + (dev ? tvSettingAccountSiteDev() : tvSettingAccountSite()) + network.pagePath;
    if (gLink->authToken[0] != '\0') {
        AppendQuery(address, "tvAuthToken=", gLink->authToken);
    }
    AppendQuery(address, "returnUrl=", (std::string(configGetTitleName()) + kReturnScheme).c_str());
    return address;
}

void ShowPage(const LinkNetwork& network) {
    // A link found by the first read skips the page, the wait and the second read, leaving `error`
    // as it stands.
    if (gLink->alreadyLinked) {
        gLink->state = network.run + kLinkEnd;
        return;
    }
    gLink->pageShown = 1;
    gAddress = LinkAddress(network);
    gLink->waitingForCallback = 1;
    gAddressReady = true;
    gLink->state = network.run + kLinkAwaitAnswer;
}

void AwaitAnswer(const LinkNetwork& network) {
    if (gLink->waitingForCallback == 0) {
        gLink->pageShown = 0;
        gLink->state = network.run + kLinkAfterAnswer;
    }
}

// The second read has the last word over a "SUCCESS" answer: if the network is still not among the
// links, the run fails. A cancel is kept, so that it isn't reported as a failure.
void Settle(const LinkNetwork& network) {
    if (!gLink->alreadyLinked && gLink->error != kTvRemoteCancel) {
        gLink->error = kTvLinkFailed;
    }
    gLink->state = network.run + kLinkEnd;
}

void StepRun(const LinkNetwork& network) {
    const int32_t run = network.run;
    // The offset makes one switch serve both runs: state 23 minus 20 is 3, the wait for the
    // answer. A full "np" run goes 10, 100 to 102, 11, 110 to 112, 12 to 15, 100 to 102, 16, 17
    // and back to 0.
    switch (gLink->state - run) {
    case kLinkBegin:
        std::snprintf(gLink->platformName, sizeof(gLink->platformName), "%s", network.name);
        Goto(kLinkReadStart, run + kLinkGetToken);
        break;
    case kLinkGetToken:
        Goto(kLinkTokenStart, run + kLinkShowPage);
        break;
    case kLinkShowPage:
        ShowPage(network);
        break;
    case kLinkAwaitAnswer:
        AwaitAnswer(network);
        break;
    case kLinkAfterAnswer:
        gLink->state = run + kLinkReread;
        break;
    case kLinkReread:
        std::snprintf(gLink->platformName, sizeof(gLink->platformName), "%s", network.name);
        Goto(kLinkReadStart, run + kLinkSettle);
        break;
    case kLinkSettle:
        Settle(network);
        break;
    case kLinkEnd:
        gLink->state = kLinkIdle;
        break;
    default:
        break;
    }
}

} // namespace

void accountLinkInit() {
    if (gLink == nullptr) {
        gLink = new AccountLinkRecord{};
        tvTimerInit(gLink->timer);
    }
}

void accountLinkUpdate() {
    if (gLink == nullptr) {
        return;
    }
    switch (gLink->state) {
    case kLinkReadStart:
        StartRead();
        return;
    case kLinkReadWait:
        FinishRead();
        return;
    // Both sub-steps end here, and the run resumes one tick later at the state `Goto` stored.
    case kLinkReadDone:
    case kLinkTokenDone:
        gLink->state = gLink->nextState;
        return;
    case kLinkTokenStart:
        StartToken();
        return;
    case kLinkTokenWait:
        FinishToken();
        return;
    default:
        break;
    }
    if (const LinkNetwork* network = NetworkOfRun(gLink->state)) {
        StepRun(*network);
    }
}

int32_t accountLinkStart(int32_t linkType) {
    if (gLink == nullptr || gLink->state != kLinkIdle) {
        return 0;
    }
    // The last run's error stays readable until this point.
    gLink->error = kTvOk;
    gLink->linkType = linkType;
    gLink->timeoutSeconds = 0;
    if (linkType == kTvLinkPlayNetwork) {
        gLink->state = kLinkRunNp;
    } else if (linkType == kTvLinkLiveNetwork) {
        gLink->state = kLinkRunXbl;
    } else if (linkType == kTvLinkFacebook) {
        gLink->state = kLinkRunFacebook;
    }
    return 1;
}

bool accountLinkIsBusy() {
    return gLink != nullptr && gLink->state != kLinkIdle;
}

int32_t accountLinkGetError() {
    return gLink != nullptr ? gLink->error : kTvOk;
}

bool accountLinkHasAddress() {
    return gAddressReady;
}

// Drops only the flag; the text stays until the next page is prepared. Until this is called,
// `accountLinkHasAddress` keeps answering true.
void accountLinkClearAddress() {
    gAddressReady = false;
}

// The reference is to the shared string that the next run overwrites, so copy it if it must
// outlive this link.
const std::string& accountLinkGetAddress() {
    return gAddress;
}

int32_t accountLinkCallback(const char* result) {
    tvLog("*** callback recieved: %s\n", result != nullptr ? result : "(null)");
    if (gLink == nullptr) {
        tvLog("*** callback recieved before account linking initialised!");
        return 1;
    }
    // An answer nobody waits for, such as a second one for the same page, is dropped and can't
    // change the error of a settled run.
    if (gLink->waitingForCallback == 0) {
        return 1;
    }
    // Only the flag and the error change here; the run moves on at the next update.
    gLink->waitingForCallback = 0;
    if (result != nullptr && std::strcmp(result, "SUCCESS") == 0) {
        gLink->error = kTvOk;
    } else if (result == nullptr || std::strcmp(result, "CANCEL") == 0) {
        gLink->error = kTvRemoteCancel;
    } else {
        gLink->error = kTvLinkFailed;
    }
    return 1;
}

void accountLinkRemoteCancel() {
    if (gLink == nullptr) {
        return;
    }
    // Ends the wait as an answer would, so the run still reads the links again before it finishes.
    gLink->waitingForCallback = 0;
    gLink->error = kTvRemoteCancel;
    tvLog("*** Remote cancel!\n");
}

bool accountLinkIsLinked(int32_t linkType) {
    // Guards the array index: 4 looks up "fb", while 0 and 5 are turned away.
    if (linkType < kTvLinkPlayNetwork || linkType > kTvLinkFacebook) {
        return false;
    }
    return linkedAccountsFind(kLinkNames[linkType], 0) != nullptr;
}
