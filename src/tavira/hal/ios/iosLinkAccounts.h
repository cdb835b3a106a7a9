// Opens the account web site's linking page in the user's browser.
#pragma once

#include <string>

class iosLinkAccounts {
public:
    virtual ~iosLinkAccounts() = default;
    /// The flag is not used. Reports that it should have been overridden and does nothing else.
    virtual void linkAccount(const char* link, bool flag);
};

class iosLinkAccountsImpl final : public iosLinkAccounts {
public:
    /// Logs the address without its query, which carries the player's token, and opens only http and https
    /// addresses, through the desktop and never a shell. Anything else is reported and dropped.
    void linkAccount(const char* link, bool flag) override;
};

namespace hal {

/// Only web addresses may leave the game: true for http and https, whatever the case of the scheme.
bool isWebAddress(const std::string& address);
/// The address up to its query or fragment, fit for a log.
std::string withoutQuery(const std::string& address);

} // namespace hal
