// The platform object behind one request of hal::Http, on the desktop's HTTP client.
#pragma once

#include "desktop/Http.h"
#include "tavira/hal/common/Http.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct iosHeader {
    std::string header; ///< The field name.
    std::string value;
};

/// Every message here reports that it should have been overridden and does nothing else.
class iosHttp {
public:
    virtual ~iosHttp() = default;

    virtual void HEAD(const std::string& url, hal::Http::Callback* callback);
    /// `replyLimit` is the most body bytes taken; a longer body fails the request.
    virtual void GET(const std::string& url, const std::vector<iosHeader>& headers, hal::Http::Callback* callback,
                     size_t replyLimit);
    /// The same as GET.
    virtual void AsyncGET(const std::string& url, const std::vector<iosHeader>& headers, hal::Http::Callback* callback,
                          size_t replyLimit);
    virtual void POST(const std::string& url, const std::vector<iosHeader>& headers, std::vector<uint8_t> body,
                      hal::Http::Callback* callback, bool longTimeout, size_t replyLimit);
    /// Stops the request and leaves the view factory.
    virtual void cancel();
    virtual bool IsNetworkReachable();
};

/// Owns the callback and request records that it is given. It leaves the view factory, and so is destroyed, after
/// its request finishes or fails.
class iosHttpImpl final : public iosHttp, private Desktop::IHttpListener {
public:
    ~iosHttpImpl() override;

    void HEAD(const std::string& url, hal::Http::Callback* callback) override;
    void GET(const std::string& url, const std::vector<iosHeader>& headers, hal::Http::Callback* callback,
             size_t replyLimit) override;
    void AsyncGET(const std::string& url, const std::vector<iosHeader>& headers, hal::Http::Callback* callback,
                  size_t replyLimit) override;
    void POST(const std::string& url, const std::vector<iosHeader>& headers, std::vector<uint8_t> body,
              hal::Http::Callback* callback, bool longTimeout, size_t replyLimit) override;
    void cancel() override;
    /// Reachable when the local network probe answers Wi-Fi, or else the internet probe answers mobile.
    bool IsNetworkReachable() override;

    void setIndependent_handle(int32_t id) { independent_handle = id; }
    void setPlatform_handle(int32_t handle) { platform_handle = handle; }

    std::string url;
    hal::Http::Callback* halCallback = nullptr;
    Desktop::HttpRequestId connection = 0; ///< 0 while none runs.
    int32_t platform_handle = -1;          ///< The view factory's key of this object.
    int32_t independent_handle = -1;       ///< The view id that it was created for.

private:
    void start(Desktop::HttpMethod method, const std::string& address, const std::vector<iosHeader>& headers,
               hal::Http::Callback* callback, size_t replyLimit);
    void startRequest(Desktop::HttpRequest request, hal::Http::Callback* callback);
    /// Stops the connection and leaves the factory; this object is gone afterwards.
    void removeConnection();

    void OnHttpResponse(int32_t status, const std::string& statusText,
                        const std::vector<Desktop::HttpHeader>& headers) override;
    void OnHttpData(const uint8_t* bytes, size_t count) override;
    void OnHttpFinished() override;
    void OnHttpFailed(int32_t failure) override;
};
