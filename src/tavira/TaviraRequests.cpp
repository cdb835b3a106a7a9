/*
 * Carries the service's requests to the back-end modules, one slot for each kind in gRequests. A
 * step function, meant to be called again and again, moves its slot along: it starts the module,
 * waits while the module is busy, then reads the result and calls the receiver. Input copies are
 * kept until the module has accepted them and are then released. Results are read and the slot is
 * closed before the callback, so a receiver can make its next request from inside it. A receiver
 * that goes away is withdrawn, and its result is dropped.
 */
#include "tavira/TaviraRequests.h"

#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/AgeValidation.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Countries.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/LegalDoc.h"
#include "tavira/tvbackend/LinkedAccounts.h"
#include "tavira/tvbackend/MemberFiles.h"
#include "tavira/tvbackend/Util.h"

#include <cstring>
#include <string_view>

namespace tavira {

// With a single slot for each kind, two requests of the same kind cannot run side by side.
Requests gRequests;

namespace {

/// The age module's code for a check it could not make at all.
constexpr int32_t kAgeCheckNotMadeError = static_cast<int32_t>(0x80131500u);
/// The linked-accounts reload of the player's own links.
constexpr int32_t kLinkedStatusOwnLinks = 1;
/// Buffer sizes of one country entry, terminator included.
constexpr size_t kCountryCodeSize = 32;
constexpr size_t kCountryNameSize = 128;

void wipe(void* bytes, size_t count) {
    // Writing through a volatile pointer keeps the optimiser from dropping the stores, which it
    // may do with a plain memset on memory that is about to be freed.
    volatile unsigned char* byte = static_cast<volatile unsigned char*>(bytes);
    while (count-- > 0) {
        *byte++ = 0;
    }
}

/// Takes the receiver and closes the request before the result goes out, so that the receiver may ask again.
template <typename Delegate>
Delegate* finish(Request<Delegate>& request) {
    // Null when the receiver was withdrawn while the module was working. The steps still read the
    // module's result and close the slot, but call nobody.
    Delegate* receiver = request.receiver;
    request.close();
    return receiver;
}

/// The member-file module does one thing at a time; a kind that found it idle must not start it under another
/// kind's result, which that kind has not read yet.
bool memberFilesTaken() {
    // Tests started, not pending, so waiting requests do not block one another: the first step to
    // run takes the module and the others try again on later ticks.
    return gRequests.storageGet.started || gRequests.storageUpload.started || gRequests.storageExists.started;
}

std::string ticketText(const TvTicket& ticket, TvTicketField field) {
    const char* text = ticket.fields[field];
    // A std::string must not be built from a null pointer, so a missing field becomes empty text.
    return text != nullptr ? text : "";
}

std::string withFirstAmpersandDecoded(std::string name) {
    constexpr std::string_view kEscaped = "&amp;";
    // Only the first escape is replaced; a name holding two keeps the second as it came.
    if (const size_t at = name.find(kEscaped); at != std::string::npos) {
        name.replace(at, kEscaped.size(), "&");
    }
    return name;
}

} // namespace

// Kept copies.

void KeptText::keep(const std::string& value) {
    // The earlier copy is wiped and freed first, so keeping a second value does not leak the
    // first.
    release();
    text = tvStrDup(value.c_str());
}

void KeptText::release() {
    if (text != nullptr) {
        // Passwords are kept this way, so the characters are overwritten before the memory goes
        // back. The length comes from strlen and must be taken while the text is intact.
        wipe(text, std::strlen(text));
        tvStrFree(text);
        text = nullptr;
    }
}

void KeptBytes::keep(const std::vector<uint8_t>& data) {
    release();
    // Empty data leaves a null pointer with length 0, the same state as after release.
    if (data.empty()) {
        return;
    }
    bytes = static_cast<uint8_t*>(tvmemAlloc(data.size()));
    // The length is set only once the bytes are there, so after a failed allocation size() does
    // not claim data that is missing.
    if (bytes != nullptr) {
        std::memcpy(bytes, data.data(), data.size());
        length = static_cast<int32_t>(data.size());
    }
}

void KeptBytes::release() {
    tvmemFree(bytes);
    bytes = nullptr;
    length = 0;
}

// Called once the account module has taken the values, and also when the request is closed by
// closeAll or withdrawn before it started.
void CreateAccountRequest::releaseKept() {
    email.release();
    password.release();
    nickname.release();
    dateOfBirth.release();
    countryCode.release();
}

void SignInRequest::releaseKept() {
    login.release();
    password.release();
}

void ResetPasswordRequest::releaseKept() {
    email.release();
}

void LegalDocRequest::releaseKept() {
    type.release();
    language.release();
}

void ValidateAgeRequest::releaseKept() {
    countryCode.release();
    date.release();
}

void StorageGetRequest::releaseKept() {
    path.release();
}

void StorageUploadRequest::releaseKept() {
    path.release();
    contentType.release();
    data.release();
}

void StorageExistsRequest::releaseKept() {
    path.release();
}

// closeAll and withdrawReceiver both go through this list, so a new kind of request must be added
// here, or its receiver could be called after it is gone. The kinds have different types, hence
// the generic callable.
void Requests::forEach(const auto& apply) {
    apply(createAccount);
    apply(signIn);
    apply(resetPassword);
    apply(accountInfo);
    apply(legalDoc);
    apply(storageGet);
    apply(storageUpload);
    apply(storageExists);
    apply(countries);
    apply(linkedStatus);
    apply(validateAge);
    apply(cloudConfig);
}

// Drops the requests without telling the receivers.
void Requests::closeAll() {
    forEach([](auto& request) {
        request.close();
        request.releaseKept();
    });
}

void Requests::withdrawReceiver(const void* gone) {
    forEach([gone](auto& request) {
        // One object may be the receiver of several kinds at once, as the flow screen is, so the
        // search goes on through the whole list.
        if (!request.withdraws(gone)) {
            return;
        }
        // A request that never started is dropped here, and its copies (a password among them) with it.
        if (!request.started) {
            request.releaseKept();
        }
        request.withdraw();
    });
}

int32_t reachableCode(int32_t moduleError) {
    // Without a network the module's own error says little to the player, so it is replaced: -14
    // stays -14 when online and becomes the connection failure code when offline.
    return tvIsNetworkReachable() ? moduleError : TaviraServices::kConnectionFailureCode;
}

// The steps.

void stepCreateAccount() {
    CreateAccountRequest& request = gRequests.createAccount;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        // A return of 0 means the module did not start. The request then stays unstarted with its
        // copies kept, and the next tick tries again.
        if (accountCreate(request.email.get(), request.password.get(), request.nickname.get(),
                          request.dateOfBirth.get(), request.newsletter, request.countryCode.get()) != 0) {
            request.started = true;
            request.releaseKept();
        }
        return;
    }
    if (accountIsBusy()) {
        return;
    }
    // Read before the receiver is called, since the receiver may ask for something else that uses
    // the account module.
    const int32_t error = accountGetError();
    if (TvCreateAccountDelegate* receiver = finish(request)) {
        if (error != kTvOk) {
            receiver->createAccountFailed(reachableCode(error));
        } else {
            receiver->createAccountSucceeded();
        }
    }
}

void stepSignIn() {
    SignInRequest& request = gRequests.signIn;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        // The ticket of an earlier sign-in has to go first, or the next tick would find it and
        // report success for the new credentials.
        accountFreeTicket();
        accountSetCredentials(request.login.get(), request.password.get());
        request.started = true;
        // The module now has the credentials, so the login and password copies are wiped at the
        // earliest moment.
        request.releaseKept();
        return;
    }
    bool failed = false;
    if (const TvTicket* ticket = accountGetTicket(&failed)) {
        // Both texts are copied out before the callback, because the ticket belongs to the account
        // module and may be freed by what the receiver does.
        const std::string accountId = ticketText(*ticket, kTvTicketVorlanId);
        const std::string text = ticketText(*ticket, kTvTicketText);
        if (TvAuthDelegate* receiver = finish(request)) {
            // A ticket without an account id or without its text is of no use to the chain and
            // counts as a connection failure.
            if (!accountId.empty() && !text.empty()) {
                receiver->authSucceeded(accountId, text);
            } else {
                receiver->authFailed(TaviraServices::kConnectionFailureCode);
            }
        }
    } else if (failed) {
        // Taken before accountClearErrors below wipes it. With neither a ticket nor a failure the
        // step simply waits for the next tick.
        const int32_t code = reachableCode(accountGetError());
        if (TvAuthDelegate* receiver = finish(request)) {
            receiver->authFailed(code);
        }
        // The refused login is cleared even when no receiver is left, so it does not linger in the
        // module.
        accountClearLogin();
        accountClearErrors();
    }
}

void stepResetPassword() {
    ResetPasswordRequest& request = gRequests.resetPassword;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        // As in stepCreateAccount, a refused start is tried again on the next tick with the same
        // address.
        if (accountRequestResetPassword(request.email.get()) != 0) {
            request.started = true;
            request.releaseKept();
        }
        return;
    }
    if (accountIsBusy()) {
        return;
    }
    const int32_t error = accountGetError();
    if (TvResetPasswordDelegate* receiver = finish(request)) {
        if (error != kTvOk) {
            receiver->resetPasswordFailed(reachableCode(error));
        } else {
            receiver->resetPasswordSucceeded();
        }
    }
}

// Starts nothing itself: it waits for the ticket that stepSignIn's credentials bring and reads the
// profile fields from it, so the started flag plays no part.
void stepAccountInfo(std::string& nickname) {
    Request<TvAccountInfoDelegate>& request = gRequests.accountInfo;
    if (!request.pending) {
        return;
    }
    bool failed = false;
    if (const TvTicket* ticket = accountGetTicket(&failed)) {
        // The caller's nickname is updated even if the receiver has gone, and stays untouched on
        // failure.
        nickname = ticketText(*ticket, kTvTicketNickname);
        const std::string avatarUrl = ticketText(*ticket, kTvTicketAvatarUrl);
        if (TvAccountInfoDelegate* receiver = finish(request)) {
            receiver->accountInfoReceived(nickname, avatarUrl);
        }
    } else if (failed) {
        if (TvAccountInfoDelegate* receiver = finish(request)) {
            receiver->accountInfoFailed(TaviraServices::kRefusedCode);
        }
    }
}

void stepLegalDoc(float dt) {
    LegalDocRequest& request = gRequests.legalDoc;
    if (!request.pending) {
        return;
    }
    // Time runs from the request, not from the start, so ticks spent waiting for the module to
    // accept the request count too.
    request.deadline -= dt;
    if (!request.started) {
        if (legalDocStart(request.type.get(), request.language.get()) != 0) {
            request.started = true;
            request.releaseKept();
        }
        return;
    }
    if (legalDocIsBusy()) {
        return;
    }
    // The deadline is looked at only after the module has finished, so it turns a late reply into
    // a failure but does not cut the wait short. A deadline of 10 with ticks of 0.5 reaches 0
    // after twenty ticks, and a reply from then on is late.
    const bool inTime = request.deadline > 0.0f && legalDocGetError() == kTvOk;
    const std::string type = inTime ? legalDocGetDocType() : "";
    // A copy, so the receiver does not depend on the module's buffer, and a null text arrives as
    // an empty one.
    const std::string text = inTime && legalDocGetText() != nullptr ? legalDocGetText() : "";
    const int32_t version = legalDocGetVersion();
    TvLegalDocDelegate* receiver = finish(request);
    if (!inTime) {
        // A late or failed reply gives its text back too, or the module would hold it for good.
        legalDocFreeText();
        if (receiver != nullptr) {
            receiver->legalDocFailed(TaviraServices::kLegalDocFailedCode);
        }
        return;
    }
    if (receiver != nullptr) {
        receiver->legalDocReceived(type, text, version);
    }
    // Runs with or without a receiver, so the module's buffer is given back in either case.
    legalDocFreeText();
}

void stepStorageGet() {
    StorageGetRequest& request = gRequests.storageGet;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        // The check for other kinds comes first, so the module is not touched while another step
        // still has a result to collect.
        if (!memberFilesTaken() && memberFileGet(request.path.get()) != 0) {
            request.started = true;
            request.releaseKept();
        }
        return;
    }
    if (memberFileIsBusy()) {
        return;
    }
    const int32_t error = memberFileGetError();
    std::vector<uint8_t> data;
    // A file that exists but holds no bytes is a success and reaches the receiver as an empty
    // vector.
    if (error == kTvOk && memberFileGetData() != nullptr && memberFileGetLength() > 0) {
        data.assign(memberFileGetData(), memberFileGetData() + memberFileGetLength());
    }
    // Only after the copy above, which reads from the module's buffer, and ahead of the callback,
    // so the module is clean for what follows.
    memberFileFreeData();
    if (TvUserStorageGetDelegate* receiver = finish(request)) {
        if (error != kTvOk) {
            // A missing file has a code of its own, so that a receiver can tell a player without a
            // saved file from a refused request.
            receiver->failed(error == kTvNoSuchMemberFile ? TaviraServices::kNoSuchFileCode
                                                          : TaviraServices::kRefusedCode);
        } else {
            receiver->dataReceived(data);
        }
    }
}

void stepStorageUpload() {
    StorageUploadRequest& request = gRequests.storageUpload;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        // The path, content type and bytes must stay kept until this call succeeds, since a busy
        // module means another attempt with the same values.
        if (!memberFilesTaken() && memberFileUpload(request.path.get(), request.contentType.get(), request.data.get(),
                                                    request.data.size()) != 0) {
            request.started = true;
            request.releaseKept();
        }
        return;
    }
    if (memberFileIsBusy()) {
        return;
    }
    const int32_t error = memberFileGetError();
    if (TvUserStorageUploadDelegate* receiver = finish(request)) {
        if (error != kTvOk) {
            receiver->failed(TaviraServices::kRefusedCode);
        } else {
            receiver->uploaded();
        }
    }
}

void stepStorageExists() {
    StorageExistsRequest& request = gRequests.storageExists;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        if (!memberFilesTaken() && memberFileExists(request.path.get()) != 0) {
            request.started = true;
            request.releaseKept();
        }
        return;
    }
    if (memberFileIsBusy()) {
        return;
    }
    const int32_t error = memberFileGetError();
    // Read together with the error while the slot is still marked as started, which keeps the
    // other member-file steps from starting over this result.
    const bool exists = memberFileGetExists();
    if (TvUserStorageDoesFileExistDelegate* receiver = finish(request)) {
        if (error != kTvOk) {
            // Passes on the module's own error, unlike stepStorageGet and stepStorageUpload, which
            // translate theirs.
            receiver->failed(error);
        } else {
            receiver->result(exists ? 1 : 0);
        }
    }
}

void stepCountries() {
    Request<TvGetCountriesDelegate>& request = gRequests.countries;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        // An unstarted request always has its receiver: withdrawing drops it.
        const std::string language = request.receiver->getLanguage();
        // The language is asked for again on each attempt, so a delayed start uses the receiver's
        // latest answer.
        if (countriesStart(language.c_str()) != 0) {
            request.started = true;
        }
        return;
    }
    if (countriesIsBusy()) {
        return;
    }
    const int32_t error = countriesGetError();
    std::vector<std::string> codes;
    std::vector<std::string> names;
    if (error == kTvOk) {
        // The list is walked with a cursor inside the module, so it is set back to the start
        // before the first countriesNext.
        countriesRewind();
        char code[kCountryCodeSize] = {};
        char name[kCountryNameSize] = {};
        while (countriesNext(code, sizeof(code), name, sizeof(name)) != 0) {
            // Code and name are added in pairs, so the same index in both vectors means the same
            // country.
            codes.emplace_back(code);
            names.push_back(withFirstAmpersandDecoded(name));
        }
    }
    if (TvGetCountriesDelegate* receiver = finish(request)) {
        if (error != kTvOk) {
            receiver->countriesFailed(TaviraServices::kCountriesFailedCode);
        } else {
            receiver->countriesReceived(codes, names);
        }
    }
}

void stepLinkedStatus() {
    Request<TvReloadLinkedStatusDelegate>& request = gRequests.linkedStatus;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        if (linkedAccountsStart(kLinkedStatusOwnLinks) != 0) {
            request.started = true;
        }
        return;
    }
    if (linkedAccountsIsBusy()) {
        return;
    }
    const int32_t error = linkedAccountsGetError();
    if (TvReloadLinkedStatusDelegate* receiver = finish(request)) {
        if (error != kTvOk) {
            // The module's error goes out unchanged, because Tavira::onLinkedStatusFailed picks
            // its alert text by that value, -200 for instance.
            receiver->linkedStatusFailed(error);
        } else {
            receiver->linkedStatusReceived();
        }
    }
}

void stepValidateAge() {
    ValidateAgeRequest& request = gRequests.validateAge;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        if (ageStart(request.countryCode.get(), request.date.get()) != 0) {
            request.started = true;
            request.releaseKept();
        }
        return;
    }
    // This module is driven from here; without the call on each tick the check would not move on
    // and ageIsBusy could stay true.
    ageUpdate();
    if (ageIsBusy()) {
        return;
    }
    // Error and result are separate: the error tells whether the check was made, the result what
    // it decided. Both are read before the slot is closed.
    const int32_t error = ageGetError();
    const int32_t result = ageGetResult();
    TvValidateAgeDelegate* receiver = finish(request);
    if (receiver == nullptr) {
        return;
    }
    if (error != kTvOk) {
        receiver->validateAgeFailed(error == kAgeCheckNotMadeError ? TaviraServices::kAgeCheckNotMadeCode
                                                                   : TaviraServices::kAgeCheckFailedCode);
    } else if (result != kTvAgeResultAllowed) {
        // A check that was made but refused the player passes the result itself as the code, so
        // the receiver can tell the reasons apart.
        receiver->validateAgeFailed(result);
    } else {
        receiver->validateAgeSucceeded();
    }
}

void stepCloudConfig() {
    // The service offers no way to fetch the cloud configuration, so a reload ends on the tick after the request
    // with the store left empty, and the cloud check that waits for it can go on.
    Request<TvReloadCloudConfigDelegate>& request = gRequests.cloudConfig;
    if (!request.pending) {
        return;
    }
    if (!request.started) {
        // The first tick only marks the request, so the receiver is not called from inside its own
        // request but on a later tick.
        request.started = true;
        return;
    }
    if (TvReloadCloudConfigDelegate* receiver = finish(request)) {
        receiver->cloudConfigReloaded(kTvOk);
    }
}

} // namespace tavira
