#pragma once

// HTTP and HTTPS requests, run without blocking and reported on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Desktop {

struct HttpHeader {
    std::string name;  ///< As written on the wire by us; in the usual capitals when received.
    std::string value; ///< Without the surrounding blanks.
};

enum class HttpMethod : uint8_t { Get = 0, Head = 1, Post = 2 };

/// Why a request ended without a complete response. All are negative; any HTTP status, 404 or 500 included, arrives
/// as a response instead.
enum class HttpFailure : int32_t {
    Unknown = -1000,
    BadAddress = -1001,
    UnsupportedScheme = -1002, ///< Only http and https are spoken, redirects included.
    HostNotFound = -1003,
    CannotConnect = -1004,
    ConnectionLost = -1005,
    TimedOut = -1006,
    RefusedRedirect = -1007, ///< Too many, to another scheme, or from https down to http.
    BadReply = -1011,        ///< The response was not well-formed HTTP, or its compression did not decode.
    TooLarge = -1103,        ///< The body, after any compression is undone, or the head went past its limit.
    SecureConnectionFailed = -1200,
    UntrustedCertificate = -1202, ///< The peer's certificate or host name did not verify.
};

/// Told about one request, always from `HttpClient::Pump`, never from inside `Start`. After `OnHttpFinished` or
/// `OnHttpFailed` nothing more comes.
class IHttpListener {
public:
    virtual ~IHttpListener() = default;
    virtual void OnHttpResponse(int32_t status, const std::string& statusText,
                                const std::vector<HttpHeader>& headers) = 0;
    virtual void OnHttpData(const uint8_t* bytes, size_t count) = 0;
    virtual void OnHttpFinished() = 0;
    /// `failure` is an `HttpFailure`.
    virtual void OnHttpFailed(int32_t failure) = 0;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers; ///< Sent in this order.
    std::vector<uint8_t> body;       ///< Only a POST sends one, empty or not.
    bool longTimeout = false;        ///< 180 s without progress instead of 60 s, and the long deadline.
    bool followRedirects = true;     ///< False: a redirect arrives as a response of its own.
    /// The most body bytes taken, counted after any compression of the transfer is undone. A body that goes past it
    /// fails the request as soon as it does, with the bytes up to the limit told first.
    size_t replyLimit = size_t{1} << 20;
};

/// A few words for the failure, such as "timed out", to follow the request's address in a line of the log.
const char* DescribeHttpFailure(int32_t failure);

using HttpRequestId = uint32_t;

/// Requests in flight. Certificates and host names are always verified.
class HttpClient {
public:
    static constexpr long kDefaultTimeoutSeconds = 60;
    static constexpr long kLongTimeoutSeconds = 180;
    /// From start to the last byte, however the bytes come; a request that takes longer fails as timed out.
    static constexpr long kDefaultDeadlineSeconds = 120;
    static constexpr long kLongDeadlineSeconds = 600;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The one that the frame loop pumps. It trusts the certificates of the file that HALDEN_CA_FILE names, if any.
    static HttpClient& Get();

    /// Certificates of this file are trusted besides the system's. Applies to requests started afterwards; empty for
    /// none.
    static void SetExtraCaFile(std::string path);
    /// Replaces the two deadlines above for requests started afterwards, as a test or a slow link may want.
    static void SetDeadlines(long defaultSeconds, long longSeconds);

    /// The listener must live until the request ends or is cancelled. Never fails at once: a bad address is
    /// reported by the next `Pump`.
    HttpRequestId Start(HttpRequest request, IHttpListener& listener);
    /// Stops the request; its listener hears nothing more. An unknown or finished id is ignored.
    void Cancel(HttpRequestId id);

    /// Moves every request on without waiting, then tells the listeners. Listeners may start and cancel requests.
    void Pump();

    /// Requests neither finished nor cancelled.
    size_t GetActiveCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Desktop
