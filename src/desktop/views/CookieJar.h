#pragma once

// The cookies of one web view: kept from the responses it loads and sent back with its next requests.

#include "desktop/Http.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace Desktop {

/// The parts of a web address that cookies are scoped by.
struct WebAddressParts {
    std::string scheme; ///< Lower case.
    std::string host;   ///< Lower case, without the port.
    std::string path;   ///< From the first '/' up to the query; "/" when there is none.
};

/// False when the address has no "scheme://host".
bool SplitWebAddress(std::string_view address, WebAddressParts& parts);

class CookieJar {
public:
    /// Takes every "Set-Cookie" of a response to a request for `address`. `now` is seconds since the epoch.
    void Store(std::string_view address, const std::vector<HttpHeader>& headers, std::time_t now);
    /// The "Cookie" value for a request to `address`; empty when no cookie applies.
    std::string HeaderFor(std::string_view address, std::time_t now) const;

    size_t Count() const { return cookies.size(); }
    void Clear() { cookies.clear(); }

private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string domain;       ///< Lower case.
        bool hostOnly = true;     ///< Sent only to `domain` itself, not to its subdomains.
        std::string path = "/";   ///< Sent for this path and the paths below it.
        bool secure = false;      ///< Sent only over https.
        std::time_t expires = -1; ///< Seconds since the epoch; -1 for a cookie that lasts the session.
    };

    void StoreOne(const WebAddressParts& from, std::string_view line, std::time_t now);
    /// Reads one attribute after the name and value; false refuses the whole cookie.
    static bool ApplyAttribute(Cookie& cookie, const WebAddressParts& from, std::string_view attribute, std::time_t now,
                               bool& hasMaxAge);
    void Replace(Cookie cookie, bool expired);

    std::vector<Cookie> cookies; ///< In the order they were first set, which is the order they are sent in.
};

} // namespace Desktop
