#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class TvTitleSecretProvider;

// Result interfaces of the facade's requests. Each request ends in exactly one call of its receiver, on a later
// tick; a receiver that goes away first withdraws (TaviraServices::withdraw) and the result is dropped. The failure
// of each interface has a name of its own, so that one class can receive several kinds.

class TvAuthDelegate {
public:
    virtual ~TvAuthDelegate() = default;
    virtual void authFailed(int32_t code) = 0;
    virtual void authSucceeded(const std::string& accountId, const std::string& ticket) = 0;
};

class TvAccountInfoDelegate {
public:
    virtual ~TvAccountInfoDelegate() = default;
    virtual void accountInfoFailed(int32_t code) = 0;
    virtual void accountInfoReceived(const std::string& nickname, const std::string& avatarUrl) = 0;
};

class TvCreateAccountDelegate {
public:
    virtual ~TvCreateAccountDelegate() = default;
    virtual void createAccountFailed(int32_t code) = 0;
    virtual void createAccountSucceeded() = 0;
};

class TvResetPasswordDelegate {
public:
    virtual ~TvResetPasswordDelegate() = default;
    virtual void resetPasswordFailed(int32_t code) = 0;
    virtual void resetPasswordSucceeded() = 0;
};

class TvLegalDocDelegate {
public:
    virtual ~TvLegalDocDelegate() = default;
    virtual void legalDocFailed(int32_t code) = 0;
    virtual void legalDocReceived(const std::string& type, const std::string& text, int32_t version) = 0;
};

class TvGetCountriesDelegate {
public:
    virtual ~TvGetCountriesDelegate() = default;
    virtual void countriesFailed(int32_t code) = 0;
    /// Both lists have one entry a country, in the service's order.
    virtual void countriesReceived(const std::vector<std::string>& codes, const std::vector<std::string>& names) = 0;
    /// The language the names are asked for in, such as "en" or "es-mx".
    virtual std::string getLanguage() = 0;
};

class TvValidateAgeDelegate {
public:
    virtual ~TvValidateAgeDelegate() = default;
    /// 3 the check could not be made, 4 it failed, other values the service's verdict.
    virtual void validateAgeFailed(int32_t code) = 0;
    virtual void validateAgeSucceeded() = 0;
};

class TvReloadLinkedStatusDelegate {
public:
    virtual ~TvReloadLinkedStatusDelegate() = default;
    virtual void linkedStatusFailed(int32_t code) = 0;
    virtual void linkedStatusReceived() = 0;
};

class TvReloadCloudConfigDelegate {
public:
    virtual ~TvReloadCloudConfigDelegate() = default;
    virtual void cloudConfigReloaded(int32_t code) = 0;
};

/// Results of a user-storage get.
class TvUserStorageGetDelegate {
public:
    virtual ~TvUserStorageGetDelegate() = default;
    virtual void failed(int32_t code) = 0;
    /// Never called: the storage hands the file over whole.
    virtual void getStarted() {}
    virtual void dataReceived(const std::vector<uint8_t>& data) = 0;
};

/// Results of a user-storage existence check.
class TvUserStorageDoesFileExistDelegate {
public:
    virtual ~TvUserStorageDoesFileExistDelegate() = default;
    virtual void result(int32_t exists) = 0;
    virtual void failed(int32_t code) = 0;
};

/// Results of a user-storage upload.
class TvUserStorageUploadDelegate {
public:
    virtual ~TvUserStorageUploadDelegate() = default;
    virtual void failed(int32_t code) = 0;
    virtual void uploaded() = 0;
};

/// Crew results; nothing in the game asks for crews.
class TvGetCrewDelegate {
public:
    virtual ~TvGetCrewDelegate() = default;
    virtual void crewReceived() = 0;
    virtual void crewFailed(int32_t code) = 0;
};

/// The one door to the account service's back end. A request is kept with copies of its arguments; the following
/// ticks start the back-end module, poll it and deliver one result. One request of each kind at a time: a second
/// is refused at once through its own receiver.
class TaviraServices : public TvGetCrewDelegate {
public:
    /// What a request that finds one of its kind pending is told.
    static constexpr int32_t kRefusedCode = -1;
    static constexpr int32_t kLegalDocFailedCode = -6;
    static constexpr int32_t kCountriesFailedCode = 1;
    static constexpr int32_t kAgeCheckNotMadeCode = 3;
    static constexpr int32_t kAgeCheckFailedCode = 4;
    static constexpr int32_t kConnectionFailureCode = -2;
    static constexpr int32_t kNoSuchFileCode = -100;
    /// Seconds a legal document may take.
    static constexpr float kLegalDocDeadline = 30.0f;

    static TaviraServices& instance();

    // Requests; a null receiver makes the call do nothing, except for an upload, which needs one.
    void createAccount(const std::string& email, const std::string& password, const std::string& nickname,
                       const std::string& dateOfBirth, const std::string& countryCode, int newsletter,
                       TvCreateAccountDelegate* delegate);
    void signIn(const std::string& login, const std::string& password, TvAuthDelegate* delegate);
    void resetPassword(const std::string& email, TvResetPasswordDelegate* delegate);
    void requestAccountInfo(TvAccountInfoDelegate* delegate);
    /// "pp" or "tos".
    void requestLegalDoc(const std::string& type, const std::string& language, TvLegalDocDelegate* delegate);
    void getCountries(TvGetCountriesDelegate* delegate);
    /// Drops the pending country request of this receiver, so that a new one may be made.
    void cancelGetCountries(TvGetCountriesDelegate* delegate);
    bool isGetCountriesPending() const;
    void validateAge(const std::string& countryCode, const std::string& date, TvValidateAgeDelegate* delegate);
    void requestReloadLinkedStatus(TvReloadLinkedStatusDelegate* delegate);
    /// Completes on the next tick.
    void requestReloadCloudConfig(TvReloadCloudConfigDelegate* delegate);

    // Files in the signed-in player's cloud storage.
    void userStorageGet(const std::string& path, TvUserStorageGetDelegate* delegate);
    void userStorageUpload(const std::string& path, const std::string& contentType, const std::vector<uint8_t>& data,
                           TvUserStorageUploadDelegate* delegate);
    void userStorageDoesFileExist(const std::string& path, TvUserStorageDoesFileExistDelegate* delegate);
    bool isUserStorageUploadPending() const;

    void submitTelemetry(const std::string& name, const std::string& json, int32_t type);
    /// The companion application's answer to an account link; null when the player gave up.
    void onAccountLinkCallback(const char* status);
    /// Server clock minus local clock, in seconds.
    int32_t getServerTimeOffset() const;

    /// Every request back to idle, without results, and signed out.
    void reset();
    /// Seconds since the last tick; runs first in every tick.
    void update(float dt);

    /// Forgets every receiver that the object is, of every kind: its requests run on and their results are
    /// dropped. Receivers call it from their destructors.
    template <typename Receiver>
    void withdraw(Receiver* receiver);
    void withdrawReceiver(const void* receiver);

    /// The provider that the back end's protected requests take the title secret from; not owned.
    static void setTitleSecretProvider(TvTitleSecretProvider* provider);
    static TvTitleSecretProvider* getTitleSecretProvider();

    void crewReceived() override {}
    void crewFailed(int32_t) override {}

    bool signedIn = false;
    std::string nickname; ///< The ticket's "Nickname", kept by the account-information request.

private:
    TaviraServices() = default;
};

template <typename Receiver>
void TaviraServices::withdraw(Receiver* receiver) {
    // Each interface is compared at its own address within the receiver.
    auto forget = [this, receiver]<typename Interface>(Interface*) {
        if constexpr (std::is_base_of_v<Interface, Receiver>) {
            withdrawReceiver(static_cast<const void*>(static_cast<Interface*>(receiver)));
        }
    };
    forget(static_cast<TvAuthDelegate*>(nullptr));
    forget(static_cast<TvAccountInfoDelegate*>(nullptr));
    forget(static_cast<TvCreateAccountDelegate*>(nullptr));
    forget(static_cast<TvResetPasswordDelegate*>(nullptr));
    forget(static_cast<TvLegalDocDelegate*>(nullptr));
    forget(static_cast<TvGetCountriesDelegate*>(nullptr));
    forget(static_cast<TvValidateAgeDelegate*>(nullptr));
    forget(static_cast<TvReloadLinkedStatusDelegate*>(nullptr));
    forget(static_cast<TvReloadCloudConfigDelegate*>(nullptr));
    forget(static_cast<TvUserStorageGetDelegate*>(nullptr));
    forget(static_cast<TvUserStorageDoesFileExistDelegate*>(nullptr));
    forget(static_cast<TvUserStorageUploadDelegate*>(nullptr));
}
