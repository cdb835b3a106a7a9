/*
 * Runs one request on the desktop HTTP client and passes its outcome to the caller's delegate.
 * HEAD, GET and POST each build a Desktop::HttpRequest and end in startRequest, which records the
 * callback, the url and the connection id. The client then reports through the OnHttp methods,
 * which translate its events for halCallback->delegate. Finish, failure and cancel end in
 * removeConnection, after which the object must not be touched, because leaving the view factory
 * destroys it. The base class bodies assert instead of doing any work.
 */
#include "tavira/hal/ios/iosHttp.h"

#include "base/Log.h"
#include "desktop/Reachability.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The probes' answers, as the network-status sample class gives them.
enum ReachabilityStatus : int32_t {
    NotReachable = 0,
    ReachableViaWiFi = 1,
    ReachableViaWWAN = 2,
};

// The text is joined to false so that it becomes part of the asserted expression while the
// condition still fails.
void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden in derived class!");
}

// Copies the fields one for one, so their order and any repeated names are kept.
std::vector<Desktop::HttpHeader> toDesktopHeaders(const std::vector<iosHeader>& headers) {
    std::vector<Desktop::HttpHeader> converted;
    converted.reserve(headers.size());
    for (const iosHeader& header : headers) {
        converted.push_back({header.header, header.value});
    }
    return converted;
}

ReachabilityStatus probe() {
    // There is no default case: a status outside these three drops out of the switch and counts as
    // not reachable.
    switch (Desktop::GetNetworkStatus()) {
    case Desktop::NetworkStatus::ViaWiFi:
        return ReachableViaWiFi;
    case Desktop::NetworkStatus::ViaMobile:
        return ReachableViaWWAN;
    case Desktop::NetworkStatus::NotReachable:
        break;
    }
    return NotReachable;
}

} // namespace

void iosHttp::HEAD(const std::string&, hal::Http::Callback*) {
    notOverridden();
}

void iosHttp::GET(const std::string&, const std::vector<iosHeader>&, hal::Http::Callback*, size_t) {
    notOverridden();
}

void iosHttp::AsyncGET(const std::string&, const std::vector<iosHeader>&, hal::Http::Callback*, size_t) {
    notOverridden();
}

void iosHttp::POST(const std::string&, const std::vector<iosHeader>&, std::vector<uint8_t>, hal::Http::Callback*, bool,
                   size_t) {
    notOverridden();
}

void iosHttp::cancel() {
    notOverridden();
}

bool iosHttp::IsNetworkReachable() {
    notOverridden();
    return false;
}

// The connection is cancelled first because the client was given this object as its listener.
// removeConnection is not used here, since it would call the factory for an object already being
// destroyed. The request record is reached through halCallback, so it is deleted before it.
iosHttpImpl::~iosHttpImpl() {
    if (connection != 0) {
        Desktop::HttpClient::Get().Cancel(connection);
    }
    if (halCallback != nullptr) {
        delete halCallback->request;
        delete halCallback;
    }
}

void iosHttpImpl::HEAD(const std::string& address, hal::Http::Callback* callback) {
    // A HEAD carries no headers of its own, and receives no body.
    start(Desktop::HttpMethod::Head, address, {}, callback, 0);
}

void iosHttpImpl::GET(const std::string& address, const std::vector<iosHeader>& headers, hal::Http::Callback* callback,
                      size_t replyLimit) {
    start(Desktop::HttpMethod::Get, address, headers, callback, replyLimit);
}

void iosHttpImpl::AsyncGET(const std::string& address, const std::vector<iosHeader>& headers,
                           hal::Http::Callback* callback, size_t replyLimit) {
    GET(address, headers, callback, replyLimit);
}

void iosHttpImpl::POST(const std::string& address, const std::vector<iosHeader>& headers, std::vector<uint8_t> body,
                       hal::Http::Callback* callback, bool longTimeout, size_t replyLimit) {
    Desktop::HttpRequest request{Desktop::HttpMethod::Post, address, toDesktopHeaders(headers), std::move(body)};
    request.longTimeout = longTimeout;
    request.replyLimit = replyLimit;
    startRequest(std::move(request), callback);
}

void iosHttpImpl::start(Desktop::HttpMethod method, const std::string& address, const std::vector<iosHeader>& headers,
                        hal::Http::Callback* callback, size_t replyLimit) {
    Desktop::HttpRequest request;
    request.method = method;
    request.url = address;
    request.headers = toDesktopHeaders(headers);
    request.replyLimit = replyLimit;
    startRequest(std::move(request), callback);
}

// Expects an object without a request, since halCallback and connection are replaced without a
// look at their old values. The callback and url are stored before Start because the OnHttp
// methods read them and the request is moved away in that call.
void iosHttpImpl::startRequest(Desktop::HttpRequest request, hal::Http::Callback* callback) {
    halCallback = callback;
    url = request.url;
    connection = Desktop::HttpClient::Get().Start(std::move(request), *this);
}

void iosHttpImpl::cancel() {
    removeConnection();
}

bool iosHttpImpl::IsNetworkReachable() {
    const ReachabilityStatus internet = probe();
    const ReachabilityStatus localWiFi = probe();
    return localWiFi == ReachableViaWiFi || internet == ReachableViaWWAN;
}

void iosHttpImpl::removeConnection() {
    if (connection != 0) {
        Desktop::HttpClient::Get().Cancel(connection);
        // Zeroed before the factory call below, which destroys this object: the destructor tests
        // the id and would otherwise cancel a second time.
        connection = 0;
    }
    if (const auto& factory = ViewFactoryHolder::GetFactory()) {
        factory->removeHttp(static_cast<uint32_t>(platform_handle));
    }
}

// halCallback and its delegate are used unchecked here and in the other OnHttp methods, so a
// request must be started with both set.
void iosHttpImpl::OnHttpResponse(int32_t status, const std::string& statusText,
                                 const std::vector<Desktop::HttpHeader>& headers) {
    hal::Http::HeaderList fields;
    fields.reserve(headers.size());
    for (const Desktop::HttpHeader& header : headers) {
        fields.emplace_back(header.name, header.value);
    }
    halCallback->delegate->didReceiveResponse(halCallback->request, status, statusText, fields);
}

// The delegate takes its count as int32_t, so larger blocks are split. With 3,000,000,000 bytes it
// gets 2,147,483,647 and then 852,516,353; with zero bytes it is not called.
void iosHttpImpl::OnHttpData(const uint8_t* bytes, size_t count) {
    constexpr size_t kLargestPiece = std::numeric_limits<int32_t>::max();
    for (size_t sent = 0; sent < count;) {
        const size_t piece = std::min(count - sent, kLargestPiece);
        halCallback->delegate->didReceiveData(halCallback->request, bytes + sent, static_cast<int32_t>(piece));
        sent += piece;
    }
}

void iosHttpImpl::OnHttpFinished() {
    // The client has already ended this connection, so the id is cleared to keep removeConnection
    // and the destructor from cancelling it.
    connection = 0;
    halCallback->delegate->didFinishLoading(halCallback->request);
    // Nothing refers to the request any more.
    removeConnection();
}

// Logs the address up to the first ? or #, so /a/b?c=1 appears as /a/b, and one with neither
// appears whole.
void iosHttpImpl::OnHttpFailed(int32_t failure) {
    connection = 0;
    // The query may carry a ticket, so the address stays out of the log from there on.
    LogError("%s: %s", url.substr(0, url.find_first_of("?#")).c_str(), Desktop::DescribeHttpFailure(failure));
    halCallback->delegate->didFailWithError(halCallback->request, failure);
    removeConnection();
}
