#pragma once

#include <cstdint>
#include <string>

class TvTitleSecretProvider;

/// The one door to the account service's back end.
class TaviraServices {
public:
    static TaviraServices& instance();

    void submitTelemetry(const std::string& name, const std::string& json, int32_t type);
    /// The companion application's answer to an account link; null when the player gave up.
    void onAccountLinkCallback(const char* status);

    /// The provider that the back end's protected requests take the title secret from; not owned.
    static void setTitleSecretProvider(TvTitleSecretProvider* provider);
    static TvTitleSecretProvider* getTitleSecretProvider();

    bool signedIn = false;
};
