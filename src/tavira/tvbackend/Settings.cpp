/*
 * Reads the hosts, the account sites and the title secret from environment variables; an unset
 * variable reads the same as an empty one. The plain getters share one lookup, and the host list
 * is built from two of them with the ports cut off. The secret also goes out through one shared
 * provider as an allocated cell, so a caller takes the cell, uses it and releases it before asking
 * for the next.
 */
#include "tavira/tvbackend/Settings.h"

#include "tavira/TvTitleSecretProvider.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* kServiceDomainVariable = "HALDEN_SERVICE_DOMAIN";
constexpr const char* kFileDomainVariable = "HALDEN_FILE_DOMAIN";
constexpr const char* kAccountSiteVariable = "HALDEN_ACCOUNT_SITE";
constexpr const char* kAccountSiteDevVariable = "HALDEN_ACCOUNT_SITE_DEV";
constexpr const char* kTitleSecretVariable = "HALDEN_TITLE_SECRET";

constexpr const char* kTitleName = "zrkntr";
constexpr const char* kPlatform = "ios";
constexpr const char* kTitleVersion = "11";

// Read at each use, so that a changed environment (a test's server) takes effect at once.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // Copied at once, because a later change to the environment may invalidate the pointer from
    // getenv.
    return value != nullptr ? std::string(value) : std::string();
}

/// "host:port" becomes "host"; a bracketed IPv6 address keeps its brackets.
std::string HostOf(const std::string& domain) {
    const size_t close = domain.rfind(']');
    const size_t colon = domain.rfind(':');
    // A colon counts as the port's only after the closing bracket: "[::1]:8443" gives "[::1]",
    // while in "[::1]" the last colon lies inside and the text stays whole.
    if (colon == std::string::npos || (close != std::string::npos && colon < close)) {
        return domain;
    }
    return domain.substr(0, colon);
}

/// Keeps the secret's text alive while a cell points at it.
class SettingsTitleSecretProvider final : public TvTitleSecretProvider {
public:
    const char** getTitleSecret() override {
        // Replaces the text that an earlier cell points at, so only one cell may be in use at a
        // time.
        secret = tvSettingTitleSecret();
        if (secret.empty()) {
            return nullptr;
        }
        auto** cell = static_cast<const char**>(std::malloc(sizeof(const char*)));
        if (cell != nullptr) {
            *cell = secret.c_str();
        }
        return cell;
    }
    void releaseTitleSecret(const char** cell) override {
        if (cell != nullptr) {
            std::free(cell);
        }
        // Overwrites the characters before clearing, since clear() alone would leave them in the
        // string's buffer. The cell's text is gone after this.
        secret.assign(secret.size(), '\0');
        secret.clear();
    }
    const char* getTitleName() override { return kTitleName; }
    const char* getPlatform() override { return kPlatform; }
    const char* getTitleVersion() override { return kTitleVersion; }

private:
    std::string secret;
};

} // namespace

std::string tvSettingServiceDomain() {
    return Variable(kServiceDomainVariable);
}

std::string tvSettingFileDomain() {
    return Variable(kFileDomainVariable);
}

std::string tvSettingAccountSite() {
    return Variable(kAccountSiteVariable);
}

std::string tvSettingAccountSiteDev() {
    return Variable(kAccountSiteDevVariable);
}

std::string tvSettingTitleSecret() {
    return Variable(kTitleSecretVariable);
}

std::vector<std::string> tvSettingHosts(const char* environment) {
    // With "dev", "example.net:8443" becomes "dev.example.net"; a null or empty environment adds
    // no dot.
    const std::string prefix = environment != nullptr && *environment != '\0' ? std::string(environment) + "." : "";
    std::vector<std::string> hosts;
    for (const std::string& domain : {tvSettingServiceDomain(), tvSettingFileDomain()}) {
        if (!domain.empty()) {
            hosts.push_back(prefix + HostOf(domain));
        }
    }
    return hosts;
}

TvTitleSecretProvider& tvSettingsTitleSecretProvider() {
    static SettingsTitleSecretProvider provider;
    return provider;
}
