#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TvTitleSecretProvider;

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

/// The one door to the account service's back end.
class TaviraServices {
public:
    static TaviraServices& instance();

    void submitTelemetry(const std::string& name, const std::string& json, int32_t type);
    /// The companion application's answer to an account link; null when the player gave up.
    void onAccountLinkCallback(const char* status);

    // Files in the signed-in player's cloud storage; each result arrives on a later tick.
    void userStorageGet(const std::string& path, TvUserStorageGetDelegate* delegate);
    void userStorageUpload(const std::string& path, const std::string& contentType, const std::vector<uint8_t>& data,
                           TvUserStorageUploadDelegate* delegate);
    void userStorageDoesFileExist(const std::string& path, TvUserStorageDoesFileExistDelegate* delegate);
    bool isUserStorageUploadPending() const;
    /// Server clock minus local clock, in seconds.
    int32_t getServerTimeOffset() const;

    /// The provider that the back end's protected requests take the title secret from; not owned.
    static void setTitleSecretProvider(TvTitleSecretProvider* provider);
    static TvTitleSecretProvider* getTitleSecretProvider();

    bool signedIn = false;
    std::string nickname; ///< The ticket's "Nickname", kept by the account-information request.
};
