/*
 * Opens an account-linking address outside the game once it passes the web-address test, and
 * passes the outcome of a link on to the game services before the linking flag is cleared.
 */
#include "tavira/hal/ios/iosLinkAccounts.h"

#include "desktop/System.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/LinkAccountHolder.h"

#include <cctype>

namespace hal {

bool isWebAddress(const std::string& address) {
    std::string scheme = address.substr(0, address.find("://"));
    // Without "://" the search finds nothing and substr returns the whole address, so equal sizes
    // mean there is no scheme.
    if (scheme.size() == address.size()) {
        return false;
    }
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A web address also needs a host after the scheme.
    const size_t hostStart = scheme.size() + 3;
    return (scheme == "http" || scheme == "https") && hostStart < address.size() && address[hostStart] != '/';
}

std::string withoutQuery(const std::string& address) {
    return address.substr(0, address.find_first_of("?#"));
}

} // namespace hal

void iosLinkAccounts::linkAccount(const char*, bool) {
    HAL_ASSERT(false && "error : should be overidden");
}

void iosLinkAccountsImpl::linkAccount(const char* link, bool) {
    const std::string address = link != nullptr ? link : "";
    hal::debugPrint("%s", hal::withoutQuery(address).c_str());
    if (!hal::isWebAddress(address) || !Desktop::OpenUrl(address)) {
        HAL_ASSERT(false && "error : invalid link provided to link accounts?!");
    }
}

void LinkAccountHolder::onLinkComplete(const char* status) {
    TaviraServices::instance().onAccountLinkCallback(status);
    setLinkingAccounts(false);
}
