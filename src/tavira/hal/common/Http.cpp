#include "tavira/hal/common/Http.h"

#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosHttp.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {
namespace {

/// A platform object from the view factory, under a new id; null without a factory or when it makes none.
iosHttp* createPlatformRequest(int32_t& handle) {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    if (!factory) {
        handle = -1;
        return nullptr;
    }
    handle = static_cast<int32_t>(factory->createHttp(id));
    return factory->getHttp(static_cast<uint32_t>(handle));
}

/// The records of a request. Without a platform object nobody takes them, and the request stays silent.
Http::Callback* makeCallback(Http::HttpResponseDelegate* delegate, int32_t handle) {
    auto* request = new Http::Request{delegate, handle};
    return new Http::Callback{delegate, request};
}

std::vector<iosHeader> toPlatformHeaders(const Http::HeaderList& headers) {
    std::vector<iosHeader> converted;
    converted.reserve(headers.size());
    for (const auto& [name, value] : headers) {
        iosHeader header;
        header.value = value;
        header.header = name;
        converted.push_back(std::move(header));
    }
    return converted;
}

} // namespace

Http::Request* Http::head(const std::string& url, HttpResponseDelegate* delegate) {
    int32_t handle = -1;
    iosHttp* platform = createPlatformRequest(handle);
    Callback* callback = makeCallback(delegate, handle);
    Request* request = callback->request;
    if (platform != nullptr) {
        platform->HEAD(url, callback);
    }
    return request;
}

Http::Request* Http::get(const std::string& url, const HeaderList& headers, HttpResponseDelegate* delegate,
                         size_t replyLimit) {
    int32_t handle = -1;
    iosHttp* platform = createPlatformRequest(handle);
    Callback* callback = makeCallback(delegate, handle);
    Request* request = callback->request;
    const std::vector<iosHeader> fields = toPlatformHeaders(headers);
    if (platform != nullptr) {
        platform->GET(url, fields, callback, replyLimit);
    }
    return request;
}

Http::Request* Http::post(const std::string& url, const uint8_t* body, int32_t length, const HeaderList& headers,
                          HttpResponseDelegate* delegate, bool longTimeout, size_t replyLimit) {
    int32_t handle = -1;
    iosHttp* platform = createPlatformRequest(handle);
    Callback* callback = makeCallback(delegate, handle);
    Request* request = callback->request;
    const std::vector<iosHeader> fields = toPlatformHeaders(headers);
    std::vector<uint8_t> bytes;
    if (body != nullptr && length > 0) {
        bytes.assign(body, body + length);
    }
    if (platform != nullptr) {
        platform->POST(url, fields, std::move(bytes), callback, longTimeout, replyLimit);
    }
    return request;
}

bool Http::isNetworkReachable() {
    int32_t handle = -1;
    iosHttp* platform = createPlatformRequest(handle);
    if (platform == nullptr) {
        return false;
    }
    const bool reachable = platform->IsNetworkReachable();
    ViewFactoryHolder::GetFactory()->removeHttp(static_cast<uint32_t>(handle));
    return reachable;
}

} // namespace hal
