// The facade's pending requests, one record of each kind, and the steps that carry them out. Private to the facade.
#pragma once

#include "tavira/TaviraServices.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavira {

/// A copy of a text argument, from the back end's allocator, kept until the module has taken it. The bytes are
/// wiped when it goes, since one of them is a password.
class KeptText {
public:
    KeptText() = default;
    KeptText(const KeptText&) = delete;
    KeptText& operator=(const KeptText&) = delete;
    ~KeptText() { release(); }

    void keep(const std::string& text);
    void release();
    /// "" when nothing is kept.
    const char* get() const { return text != nullptr ? text : ""; }

private:
    char* text = nullptr;
};

/// A copy of an upload's bytes, from the back end's allocator.
class KeptBytes {
public:
    KeptBytes() = default;
    KeptBytes(const KeptBytes&) = delete;
    KeptBytes& operator=(const KeptBytes&) = delete;
    ~KeptBytes() { release(); }

    void keep(const std::vector<uint8_t>& data);
    void release();
    const uint8_t* get() const { return bytes; }
    int32_t size() const { return length; }

private:
    uint8_t* bytes = nullptr;
    int32_t length = 0;
};

/// What every kind has. A receiver that withdraws leaves a started request to finish unheard, so that the module's
/// result is still taken and the module freed; an unstarted one is dropped at once.
template <typename Delegate>
struct Request {
    bool pending = false;
    bool started = false;         ///< The module has accepted the start.
    Delegate* receiver = nullptr; ///< Not owned; null once withdrawn.

    void open(Delegate* delegate) {
        pending = true;
        started = false;
        receiver = delegate;
    }
    void close() {
        pending = false;
        started = false;
        receiver = nullptr;
    }
    void withdraw() {
        receiver = nullptr;
        if (!started) {
            close();
        }
    }
    bool withdraws(const void* gone) const { return pending && static_cast<const void*>(receiver) == gone; }
    /// Frees the copies of the arguments; the kinds that keep some hide this.
    void releaseKept() {}
};

struct CreateAccountRequest : Request<TvCreateAccountDelegate> {
    KeptText email;
    KeptText password;
    KeptText nickname;
    KeptText dateOfBirth;
    KeptText countryCode;
    int32_t newsletter = 0;
    void releaseKept();
};

struct SignInRequest : Request<TvAuthDelegate> {
    KeptText login;
    KeptText password;
    void releaseKept();
};

struct ResetPasswordRequest : Request<TvResetPasswordDelegate> {
    KeptText email;
    void releaseKept();
};

struct LegalDocRequest : Request<TvLegalDocDelegate> {
    KeptText type;
    KeptText language;
    float deadline = 0.0f; ///< Seconds left before a reply counts as late.
    void releaseKept();
};

struct ValidateAgeRequest : Request<TvValidateAgeDelegate> {
    KeptText countryCode;
    KeptText date;
    void releaseKept();
};

struct StorageGetRequest : Request<TvUserStorageGetDelegate> {
    KeptText path;
    void releaseKept();
};

struct StorageUploadRequest : Request<TvUserStorageUploadDelegate> {
    KeptText path;
    KeptText contentType;
    KeptBytes data;
    void releaseKept();
};

struct StorageExistsRequest : Request<TvUserStorageDoesFileExistDelegate> {
    KeptText path;
    void releaseKept();
};

struct Requests {
    CreateAccountRequest createAccount;
    SignInRequest signIn;
    ResetPasswordRequest resetPassword;
    Request<TvAccountInfoDelegate> accountInfo;
    LegalDocRequest legalDoc;
    StorageGetRequest storageGet;
    StorageUploadRequest storageUpload;
    StorageExistsRequest storageExists;
    Request<TvGetCountriesDelegate> countries;
    Request<TvReloadLinkedStatusDelegate> linkedStatus;
    ValidateAgeRequest validateAge;
    Request<TvReloadCloudConfigDelegate> cloudConfig;

    /// Every kind idle, no result calls, kept copies freed.
    void closeAll();
    /// An unstarted request of the receiver goes at once, and the copies of its arguments with it.
    void withdrawReceiver(const void* gone);

private:
    /// Calls `apply` with the record of every kind.
    void forEach(const auto& apply);
};

extern Requests gRequests;

// One step of each kind, in the order the facade's tick runs them.
void stepCreateAccount();
void stepSignIn();
void stepResetPassword();
void stepAccountInfo(std::string& nickname);
void stepLegalDoc(float dt);
void stepStorageGet();
void stepStorageUpload();
void stepStorageExists();
void stepCountries();
void stepLinkedStatus();
void stepValidateAge();
void stepCloudConfig();

/// A module's error as the facade reports it: -2 whenever the network is down.
int32_t reachableCode(int32_t moduleError);

} // namespace tavira
