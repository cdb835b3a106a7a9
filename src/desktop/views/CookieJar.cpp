/*
 * Keeps the cookies that responses set and builds the Cookie header for later requests. Both
 * directions split the address into scheme, host and path and scope cookies by these. For storing,
 * StoreOne starts from defaults taken from the request, ApplyAttribute changes them or refuses the
 * cookie, and Replace adds, overwrites or erases. Time passing removes nothing: HeaderFor skips an
 * expired cookie, but it stays in the list until a matching one replaces or erases it.
 */
#include "desktop/views/CookieJar.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Desktop {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

/// The folder of the request's path, which a cookie without its own path is scoped to.
std::string DefaultPath(const std::string& requestPath) {
    // "/shop/cart" gives "/shop"; "/cart" has its last slash at 0 and gives "/".
    const size_t lastSlash = requestPath.rfind('/');
    return lastSlash == 0 || lastSlash == std::string::npos ? "/" : requestPath.substr(0, lastSlash);
}

/// An IPv4 or IPv6 address rather than a name: it has no parent domain to share cookies with.
bool IsAddressLiteral(const std::string& host) {
    // SplitWebAddress leaves the brackets on an IPv6 host, so its first character is enough to
    // tell.
    return host.starts_with('[') || host.find_first_not_of("0123456789.") == std::string::npos;
}

bool DomainMatches(const std::string& host, const std::string& domain) {
    return host == domain || (!IsAddressLiteral(host) && host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

// The prefix has to end where a path segment ends: "/shop" covers "/shop/cart" but not
// "/shopping".
bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (!requestPath.starts_with(cookiePath)) {
        return false;
    }
    return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
           requestPath[cookiePath.size()] == '/';
}

/// Seconds from now, saturated so that no sum overflows.
std::time_t ExpiryAfter(std::string_view maxAge, std::time_t now, bool& valid) {
    long long seconds = 0;
    const char* end = maxAge.data() + maxAge.size();
    const auto [stop, error] = std::from_chars(maxAge.data(), end, seconds);
    // Text after the digits, as in "60s", stops the parse short of the end and makes the value
    // invalid.
    valid = stop == end && !maxAge.empty();
    // A number too large to parse leaves `seconds` at 0, so the sign decides here: already
    // expired, or about 68 years ahead.
    if (error == std::errc::result_out_of_range) {
        valid = true;
        seconds = maxAge.starts_with('-') ? -1 : std::numeric_limits<int32_t>::max();
    }
    // An age of zero or less becomes the epoch itself, which StoreOne takes as expired; this is
    // how a server deletes a cookie.
    if (seconds <= 0) {
        return 0;
    }
    const long long limit = std::numeric_limits<std::time_t>::max() - now;
    return now + static_cast<std::time_t>(std::min(seconds, limit));
}

} // namespace

bool SplitWebAddress(std::string_view address, WebAddressParts& parts) {
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        return false;
    }
    parts.scheme = Lower(address.substr(0, schemeEnd));
    std::string_view rest = address.substr(schemeEnd + 3);
    const size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    // Has to precede the search for the port, because "user:word@host" has a colon before the
    // host.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.starts_with('[')) {
        // Without a closing bracket, npos + 1 wraps to 0, the host comes out empty and the address
        // is refused.
        authority = authority.substr(0, authority.find(']') + 1);
    } else {
        authority = authority.substr(0, authority.find(':'));
    }
    parts.host = Lower(authority);
    std::string_view path = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    path = path.substr(0, path.find_first_of("?#"));
    parts.path = path.empty() ? "/" : std::string(path);
    // `parts` has been overwritten by now, even when the result is false.
    return !parts.host.empty();
}

void CookieJar::Store(std::string_view address, const std::vector<HttpHeader>& headers, std::time_t now) {
    WebAddressParts from;
    if (!SplitWebAddress(address, from)) {
        return;
    }
    for (const HttpHeader& header : headers) {
        if (SameLetters(header.name, "Set-Cookie")) {
            StoreOne(from, header.value, now);
        }
    }
}

void CookieJar::StoreOne(const WebAddressParts& from, std::string_view line, std::time_t now) {
    const std::string_view pair = line.substr(0, line.find(';'));
    const size_t equals = pair.find('=');
    // A cookie needs a name, but its value may be empty.
    if (equals == std::string_view::npos || Trim(pair.substr(0, equals)).empty()) {
        return;
    }
    Cookie cookie;
    cookie.name = Trim(pair.substr(0, equals));
    cookie.value = Trim(pair.substr(equals + 1));
    cookie.domain = from.host;
    cookie.path = DefaultPath(from.path);
    bool hasMaxAge = false;
    // `start` stays on a ';' and the attribute begins one past it. For "a=1; Secure", start is 3
    // and end is 11, so the 7 characters from 4 on are trimmed to "Secure". A line without ';'
    // skips the loop.
    for (size_t start = pair.size(); start < line.size();) {
        const size_t end = std::min(line.find(';', start + 1), line.size());
        if (!ApplyAttribute(cookie, from, Trim(line.substr(start + 1, end - start - 1)), now, hasMaxAge)) {
            return;
        }
        start = end;
    }
    // Only https may set a cookie that is kept for https.
    if (cookie.secure && from.scheme != "https") {
        return;
    }
    // The -1 of a session cookie would otherwise compare as long expired.
    const bool expired = cookie.expires != -1 && cookie.expires <= now;
    Replace(std::move(cookie), expired);
}

bool CookieJar::ApplyAttribute(Cookie& cookie, const WebAddressParts& from, std::string_view attribute, std::time_t now,
                               bool& hasMaxAge) {
    const size_t equals = attribute.find('=');
    const std::string key = Lower(Trim(attribute.substr(0, equals)));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : Trim(attribute.substr(equals + 1));
    if (key == "secure") {
        cookie.secure = true;
    } else if (key == "path" && value.starts_with('/')) {
        cookie.path = value;
    } else if (key == "domain" && !value.empty()) {
        std::string domain = Lower(value.starts_with('.') ? value.substr(1) : value);
        // A cookie for another site, or for a whole top-level domain, is refused.
        if (!DomainMatches(from.host, domain) || (domain != from.host && domain.find('.') == std::string::npos)) {
            return false;
        }
        // Naming a domain, even the host itself, opens the cookie to the subdomains too.
        cookie.domain = std::move(domain);
        cookie.hostOnly = false;
    } else if (key == "max-age") {
        bool valid = false;
        const std::time_t expiry = ExpiryAfter(value, now, valid);
        if (valid) {
            // Max-Age wins in either order: it overwrites an earlier Expires, and the flag blocks
            // a later one. An invalid Max-Age leaves Expires in force.
            hasMaxAge = true;
            cookie.expires = expiry;
        }
    } else if (key == "expires" && !hasMaxAge) {
        const std::string date(value);
        // A date that curl cannot read gives -1 and leaves the expiry as it was.
        if (const std::time_t expiry = curl_getdate(date.c_str(), nullptr); expiry != -1) {
            cookie.expires = expiry;
        }
    }
    // Unknown attributes, and values that do not parse, are passed over without refusing the
    // cookie.
    return true;
}

// Name, domain and path together identify a cookie. Overwriting in place keeps its position, on
// which the sending order rests.
void CookieJar::Replace(Cookie cookie, bool expired) {
    const auto same = std::find_if(cookies.begin(), cookies.end(), [&](const Cookie& held) {
        return held.name == cookie.name && held.domain == cookie.domain && held.path == cookie.path;
    });
    if (expired) {
        if (same != cookies.end()) {
            cookies.erase(same);
        }
    } else if (same != cookies.end()) {
        *same = std::move(cookie);
    } else {
        cookies.push_back(std::move(cookie));
    }
}

std::string CookieJar::HeaderFor(std::string_view address, std::time_t now) const {
    WebAddressParts to;
    if (!SplitWebAddress(address, to)) {
        return {};
    }
    std::string header;
    for (const Cookie& cookie : cookies) {
        const bool domainApplies = cookie.hostOnly ? to.host == cookie.domain : DomainMatches(to.host, cookie.domain);
        // Expiry at exactly `now` counts as over, in step with the test in StoreOne.
        const bool live = cookie.expires == -1 || cookie.expires > now;
        if (!domainApplies || !live || !PathMatches(to.path, cookie.path) || (cookie.secure && to.scheme != "https")) {
            continue;
        }
        header += header.empty() ? "" : "; ";
        header += cookie.name + "=" + cookie.value;
    }
    return header;
}

} // namespace Desktop
