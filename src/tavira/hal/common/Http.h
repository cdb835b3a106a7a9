// The toolkit's HTTP client: requests started through a platform object and reported to a delegate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hal {

class Http {
public:
    class HttpResponseDelegate;

    /// Names one request; every callback of it passes the same pointer. Owned by its platform object, which drops it
    /// after the last callback.
    struct Request {
        HttpResponseDelegate* delegate = nullptr;
        int32_t platformHandle = -1; ///< The view factory's key of the platform object.
    };

    /// What the platform object calls back through.
    struct Callback {
        HttpResponseDelegate* delegate = nullptr;
        Request* request = nullptr;
    };

    /// {name, value}, sent in list order.
    using HeaderList = std::vector<std::pair<std::string, std::string>>;

    /// Calls come later, on the main thread, never inside the call that started the request. After
    /// `didFinishLoading` or `didFailWithError` nothing more comes and the record is gone.
    class HttpResponseDelegate {
    public:
        /// Also for error statuses such as 404; names keep their usual capitals ("Last-Modified").
        virtual void didReceiveResponse(Request* request, int32_t status, const std::string& statusText,
                                        const HeaderList& headers) = 0;
        /// Once per chunk, in arrival order.
        virtual void didReceiveData(Request* request, const uint8_t* bytes, int32_t count) = 0;
        virtual void didFinishLoading(Request* request) = 0;
        /// A transport failure, such as a time-out, a refused connection or an untrusted certificate; always negative.
        virtual void didFailWithError(Request* request, int32_t code) = 0;

    protected:
        ~HttpResponseDelegate() = default;
    };

    /// The most body bytes that a request takes unless it says otherwise; a longer body fails it.
    static constexpr size_t kDefaultReplyLimit = size_t{1} << 20;

    static Request* head(const std::string& url, HttpResponseDelegate* delegate);
    /// `replyLimit` bounds the body as it arrives, after any compression of the transfer is undone: past it the
    /// request fails.
    static Request* get(const std::string& url, const HeaderList& headers, HttpResponseDelegate* delegate,
                        size_t replyLimit = kDefaultReplyLimit);
    /// The long time-out waits 180 s for progress instead of 60 s.
    static Request* post(const std::string& url, const uint8_t* body, int32_t length, const HeaderList& headers,
                         HttpResponseDelegate* delegate, bool longTimeout, size_t replyLimit = kDefaultReplyLimit);

    /// Asks a platform object made for the question, which then leaves the view factory.
    static bool isNetworkReachable();
};

} // namespace hal
