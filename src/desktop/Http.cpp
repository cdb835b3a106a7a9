#include "desktop/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "base/Log.h"

namespace Desktop {
namespace {

constexpr long kMaxRedirects = 16;
constexpr const char* kWebSchemes = "http,https";
constexpr const char* kSecureSchemes = "https";
// Loopback never goes through a proxy that the environment names.
constexpr const char* kLoopbackHosts = "localhost,127.0.0.1,::1";
// Names a file of certificates to trust besides the system's, such as a test server's.
constexpr const char* kExtraCaFileVariable = "HALDEN_CA_FILE";
// Where Debian keeps the hashed system certificates, should libcurl not say.
constexpr const char* kSystemCaFolder = "/etc/ssl/certs";
constexpr std::string_view kStatusLinePrefix = "HTTP/";
constexpr std::string_view kSchemeSeparator = "://";
// libcurl reads a null body pointer as "read the body from stdin".
constexpr char kEmptyBody[] = "";
// Status lines and header lines of every response of a transfer, redirects included. Real heads are a few
// kilobytes; this bounds a server that sends header lines without end.
constexpr size_t kHeadLimit = 256u << 10;

struct StatusText {
    int32_t status;
    const char* text;
};

// For protocols that send no reason phrase.
constexpr StatusText kStatusTexts[] = {
    {200, "OK"},
    {201, "Created"},
    {204, "No Content"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {304, "Not Modified"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {500, "Internal Server Error"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
};

std::string gExtraCaFile;
long gDefaultDeadlineSeconds = HttpClient::kDefaultDeadlineSeconds;
long gLongDeadlineSeconds = HttpClient::kLongDeadlineSeconds;

struct FailureText {
    HttpFailure failure;
    const char* text;
};

constexpr FailureText kFailureTexts[] = {
    {HttpFailure::BadAddress, "the address is not usable"},
    {HttpFailure::UnsupportedScheme, "the address is not http or https"},
    {HttpFailure::HostNotFound, "the host was not found"},
    {HttpFailure::CannotConnect, "the connection was refused"},
    {HttpFailure::ConnectionLost, "the connection was lost"},
    {HttpFailure::TimedOut, "timed out"},
    {HttpFailure::RefusedRedirect, "a redirect was refused"},
    {HttpFailure::BadReply, "bad reply"},
    {HttpFailure::TooLarge, "the reply is too large"},
    {HttpFailure::SecureConnectionFailed, "the secure connection failed"},
    {HttpFailure::UntrustedCertificate, "the certificate is not trusted"},
};

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// "content-type" becomes "Content-Type", as most servers and every caller write it.
std::string UsualSpelling(std::string_view name) {
    std::string spelled(name);
    bool wordStart = true;
    for (char& c : spelled) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        wordStart = c == '-';
    }
    return spelled;
}

std::string DefaultStatusText(int32_t status) {
    for (const StatusText& row : kStatusTexts) {
        if (row.status == status) {
            return row.text;
        }
    }
    return {};
}

/// In lower case; empty when the address names none.
std::string SchemeOf(const std::string& url) {
    const size_t separator = url.find(kSchemeSeparator);
    std::string scheme = separator == std::string::npos ? std::string() : url.substr(0, separator);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

/// Zero when libcurl may try the address.
HttpFailure CheckAddress(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        return HttpFailure::BadAddress;
    }
    return scheme == "http" || scheme == "https" ? HttpFailure{} : HttpFailure::UnsupportedScheme;
}

HttpFailure MapTransportError(CURLcode code, long redirects) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
        // The first address's scheme was checked before it went out, so without a redirect the server's answer was
        // not HTTP at all.
        return redirects > 0 || code == CURLE_TOO_MANY_REDIRECTS ? HttpFailure::RefusedRedirect : HttpFailure::BadReply;
    case CURLE_URL_MALFORMAT:
        return HttpFailure::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpFailure::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
        return HttpFailure::UntrustedCertificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpFailure::SecureConnectionFailed;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return HttpFailure::ConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_RANGE_ERROR:
        return HttpFailure::BadReply;
    default:
        return HttpFailure::Unknown;
    }
}

struct Transfer {
    HttpRequestId id = 0;
    IHttpListener* listener = nullptr;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    int32_t status = 0;
    std::string statusText;
    std::vector<HttpHeader> headers; ///< Of the latest response head; a redirect's are dropped.
    bool headReady = false;          ///< The final response's head is complete.
    bool headDelivered = false;
    std::vector<std::vector<uint8_t>> chunks; ///< Body bytes not yet told.
    size_t bodyBytes = 0;                     ///< Of the final response, after decompression.
    size_t headBytes = 0;                     ///< Of every response head so far.
    bool tooLarge = false;                    ///< The body or the heads went past their limit.
    bool done = false;
    HttpFailure failure{};         ///< Zero for a complete response.
    bool wentSecure = false;       ///< Some request on the way to the final response went over https.
    bool refusedDowngrade = false; ///< A redirect led from https back to http and was stopped before it went out.

    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

void ReadStatusLine(Transfer& transfer, std::string_view line) {
    transfer.headers.clear();
    transfer.status = 0;
    transfer.statusText.clear();
    const size_t codeStart = line.find(' ');
    if (codeStart == std::string_view::npos) {
        return;
    }
    const std::string_view rest = line.substr(codeStart + 1);
    std::from_chars(rest.data(), rest.data() + rest.size(), transfer.status);
    const size_t textStart = rest.find(' ');
    if (textStart != std::string_view::npos) {
        transfer.statusText = Trim(rest.substr(textStart + 1));
    }
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.headBytes += size * count;
    if (transfer.headBytes > kHeadLimit) {
        // Any count but the one given stops the transfer.
        transfer.tooLarge = true;
        return 0;
    }
    const std::string_view line = Trim(std::string_view(data, size * count));
    if (line.starts_with(kStatusLinePrefix)) {
        ReadStatusLine(transfer, line);
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        transfer.headers.push_back(
            {UsualSpelling(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    }
    return size * count;
}

/// Called with the body as it is decompressed, so a small compressed reply that grows without end stops here too. The
/// bytes up to the limit are still told, so that a caller may show as much of a long page as it takes.
size_t OnBodyBytes(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    const size_t room = transfer.request.replyLimit - transfer.bodyBytes;
    const size_t taken = std::min(size * count, room);
    if (taken > 0) {
        transfer.chunks.emplace_back(bytes, bytes + taken);
        transfer.bodyBytes += taken;
    }
    transfer.headReady = true;
    if (taken < size * count) {
        transfer.tooLarge = true;
        return 0;
    }
    return taken;
}

/// Before each request of a transfer, redirects included. Once a step has gone over https, none may go back to
/// http; libcurl checks a redirect's scheme only against the first address's.
int OnRequestReady(void* user, char*, char*, int, int) {
    auto& transfer = *static_cast<Transfer*>(user);
    char* address = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &address);
    const bool secure = address != nullptr && SchemeOf(address) == "https";
    if (!secure && transfer.wentSecure) {
        transfer.refusedDowngrade = true;
        return CURL_PREREQFUNC_ABORT;
    }
    transfer.wentSecure = transfer.wentSecure || secure;
    return CURL_PREREQFUNC_OK;
}

void SetTimeouts(CURL* easy, bool longTimeout) {
    const long seconds = longTimeout ? HttpClient::kLongTimeoutSeconds : HttpClient::kDefaultTimeoutSeconds;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    // A request times out when nothing moves for that long, as a slow but live download must not.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    // ... and when it takes longer than its deadline in all, as a server that trickles a byte at a time must.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, longTimeout ? gLongDeadlineSeconds : gDefaultDeadlineSeconds);
}

void SetSecurity(CURL* easy, const std::string& url) {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebSchemes);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, SchemeOf(url) == "https" ? kSecureSchemes : kWebSchemes);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!gExtraCaFile.empty()) {
        // The file replaces libcurl's bundle, so the system's certificates come from their folder.
        const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
        curl_easy_setopt(easy, CURLOPT_CAINFO, gExtraCaFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, version->capath != nullptr ? version->capath : kSystemCaFolder);
    }
}

void SetHeaders(Transfer& transfer) {
    for (const HttpHeader& header : transfer.request.headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    }
    if (transfer.request.method == HttpMethod::Post) {
        // Some servers never answer "Expect: 100-continue"; send the body at once.
        transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
    }
    curl_easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, transfer.headerList);
}

void SetMethod(Transfer& transfer) {
    CURL* easy = transfer.easy;
    const std::vector<uint8_t>& body = transfer.request.body;
    switch (transfer.request.method) {
    case HttpMethod::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::Head:
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        break;
    case HttpMethod::Post:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                         body.empty() ? kEmptyBody : reinterpret_cast<const char*>(body.data()));
        break;
    }
}

CURL* MakeEasy(Transfer& transfer) {
    CURL* easy = curl_easy_init();
    transfer.easy = easy;
    if (easy == nullptr) {
        return nullptr;
    }
    const std::string& url = transfer.request.url;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, transfer.request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, kLoopbackHosts);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, OnRequestReady);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    SetTimeouts(easy, transfer.request.longTimeout);
    SetSecurity(easy, url);
    SetHeaders(transfer);
    SetMethod(transfer);
    return easy;
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    HttpRequestId nextId = 1;

    Transfer* Find(HttpRequestId id) {
        const auto found = transfers.find(id);
        return found != transfers.end() ? found->second.get() : nullptr;
    }

    void Remove(HttpRequestId id) {
        const auto found = transfers.find(id);
        if (found == transfers.end()) {
            return;
        }
        if (found->second->easy != nullptr) {
            curl_multi_remove_handle(multi, found->second->easy);
        }
        transfers.erase(found);
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            Finish(*transfer, message->data.result);
        }
    }

    static void Finish(Transfer& transfer, CURLcode result) {
        transfer.done = true;
        if (transfer.tooLarge) {
            transfer.failure = HttpFailure::TooLarge;
            return;
        }
        if (result != CURLE_OK) {
            long redirects = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_COUNT, &redirects);
            transfer.failure =
                transfer.refusedDowngrade ? HttpFailure::RefusedRedirect : MapTransportError(result, redirects);
            return;
        }
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.status = static_cast<int32_t>(status);
        transfer.headReady = true;
    }

    // Each call into a listener may cancel this transfer, or start others: look it up again after each.
    void Deliver(HttpRequestId id) {
        Transfer* transfer = Find(id);
        if (transfer->headReady && !transfer->headDelivered) {
            transfer->headDelivered = true;
            if (transfer->statusText.empty()) {
                transfer->statusText = DefaultStatusText(transfer->status);
            }
            transfer->listener->OnHttpResponse(transfer->status, transfer->statusText, transfer->headers);
        }
        for (transfer = Find(id); transfer != nullptr && !transfer->chunks.empty(); transfer = Find(id)) {
            const std::vector<uint8_t> chunk = std::move(transfer->chunks.front());
            transfer->chunks.erase(transfer->chunks.begin());
            transfer->listener->OnHttpData(chunk.data(), chunk.size());
        }
        if (transfer == nullptr || !transfer->done) {
            return;
        }
        IHttpListener* listener = transfer->listener;
        const HttpFailure failure = transfer->failure;
        Remove(id);
        if (failure != HttpFailure{}) {
            listener->OnHttpFailed(static_cast<int32_t>(failure));
        } else {
            listener->OnHttpFinished();
        }
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {
    InitialiseCurlOnce();
    impl->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    impl->transfers.clear();
    curl_multi_cleanup(impl->multi);
}

HttpClient& HttpClient::Get() {
    // Never destroyed: listeners of static objects may still cancel during exit.
    static auto* client = [] {
        if (const char* caFile = std::getenv(kExtraCaFileVariable); caFile != nullptr && *caFile != '\0') {
            SetExtraCaFile(caFile);
        }
        return new HttpClient;
    }();
    return *client;
}

void HttpClient::SetExtraCaFile(std::string path) {
    gExtraCaFile = std::move(path);
}

void HttpClient::SetDeadlines(long defaultSeconds, long longSeconds) {
    gDefaultDeadlineSeconds = defaultSeconds;
    gLongDeadlineSeconds = longSeconds;
}

const char* DescribeHttpFailure(int32_t failure) {
    for (const FailureText& row : kFailureTexts) {
        if (static_cast<int32_t>(row.failure) == failure) {
            return row.text;
        }
    }
    return "failed";
}

HttpRequestId HttpClient::Start(HttpRequest request, IHttpListener& listener) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = impl->nextId++;
    transfer->listener = &listener;
    transfer->request = std::move(request);
    transfer->failure = CheckAddress(transfer->request.url);
    if (transfer->failure == HttpFailure{} &&
        (MakeEasy(*transfer) == nullptr || curl_multi_add_handle(impl->multi, transfer->easy) != CURLM_OK)) {
        // The query may carry a ticket, so it stays out of the log.
        const std::string& url = transfer->request.url;
        LogError("%s: the request could not be set up", url.substr(0, url.find('?')).c_str());
        transfer->failure = HttpFailure::Unknown;
    }
    // A request that cannot go out fails on the next pump, as one that fails on the way does.
    transfer->done = transfer->failure != HttpFailure{};
    const HttpRequestId id = transfer->id;
    impl->transfers.emplace(id, std::move(transfer));
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    impl->Remove(id);
}

void HttpClient::Pump() {
    if (impl->transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(impl->multi, &running);
    impl->CollectFinished();
    std::vector<HttpRequestId> ids;
    ids.reserve(impl->transfers.size());
    for (const auto& [id, transfer] : impl->transfers) {
        ids.push_back(id);
    }
    for (const HttpRequestId id : ids) {
        if (impl->Find(id) != nullptr) {
            impl->Deliver(id);
        }
    }
}

size_t HttpClient::GetActiveCount() const {
    return impl->transfers.size();
}

} // namespace Desktop
