#include "tavira/tvbackend/Http.h"

#include "tavira/TaviraServices.h"
#include "tavira/TvTitleSecretProvider.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Http.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Protection.h"
#include "tavira/tvbackend/Util.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kContentType = "Content-Type";
constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
constexpr const char* kUserAgent = "user-agent";
constexpr const char* kAccept = "Accept";
constexpr const char* kAcceptHtml = "text/html";
constexpr size_t kSecurityHeaderSize = 512;
// More zero bytes than this share of a protected body is worth a note.
constexpr size_t kZeroByteShare = 16;

/// "Name:value+Name:value"; the value keeps its spaces and runs to the next "+".
hal::Http::HeaderList ParseHeaderText(const char* text) {
    hal::Http::HeaderList headers;
    if (text == nullptr) {
        return headers;
    }
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t plus = rest.find('+');
        const std::string_view item = rest.substr(0, plus);
        if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
            headers.emplace_back(std::string(item.substr(0, colon)), std::string(item.substr(colon + 1)));
        }
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
    }
    return headers;
}

bool HasHeader(const hal::Http::HeaderList& headers, const char* name) {
    for (const auto& [field, value] : headers) {
        if (field == name) {
            return true;
        }
    }
    return false;
}

void NoteZeroBytes(const TvProtectedData* sealed) {
    const size_t length = tvProtectedDataLength(sealed);
    const uint8_t* bytes = tvProtectedDataBytes(sealed);
    size_t zeros = 0;
    for (size_t i = 0; i < length; ++i) {
        zeros += bytes[i] == 0 ? 1 : 0;
    }
    if (zeros > length / kZeroByteShare) {
        tvLog("Lots of NULs detected!");
    }
}

void AddFrameHeaders(hal::Http::HeaderList& headers, bool protect) {
    const bool hasContentType = HasHeader(headers, kContentType);
    if (!protect) {
        headers.emplace_back(kAccept, kAcceptHtml);
        if (!hasContentType) {
            headers.emplace_back(kContentType, kFormContentType);
        }
        return;
    }
    TvTitleSecretProvider* provider = TaviraServices::getTitleSecretProvider();
    char security[kSecurityHeaderSize] = {};
    if (provider != nullptr) {
        tvBuildSecurityHeader(security, sizeof(security), provider->getTitleName(), provider->getPlatform(),
                              provider->getTitleVersion());
    }
    if (!hasContentType) {
        headers.emplace_back(kContentType, kFormContentType);
    }
    headers.emplace_back(kUserAgent, security);
}

} // namespace

namespace {

/// The secret lent for one use; empty without a provider or a secret.
class BorrowedSecret {
public:
    BorrowedSecret() : provider(TaviraServices::getTitleSecretProvider()) {
        cell = provider != nullptr ? provider->getTitleSecret() : nullptr;
    }
    ~BorrowedSecret() {
        if (provider != nullptr) {
            provider->releaseTitleSecret(cell);
        }
    }
    BorrowedSecret(const BorrowedSecret&) = delete;
    BorrowedSecret& operator=(const BorrowedSecret&) = delete;

    const char* text() const { return cell != nullptr && *cell != nullptr && **cell != '\0' ? *cell : nullptr; }

private:
    TvTitleSecretProvider* provider = nullptr;
    const char** cell = nullptr;
};

} // namespace

hal::Http::Request* halHttpPost(const char* url, const uint8_t* body, const char* headerText, int32_t length,
                                bool protect, bool longTimeout, size_t replyLimit) {
    TvProtectedData* sealed = nullptr;
    if (protect) {
        const BorrowedSecret secret;
        if (secret.text() == nullptr) {
            return nullptr;
        }
        if (length > 0) {
            sealed = tvProtectBody(secret.text(), body, static_cast<size_t>(length));
            if (sealed == nullptr) {
                return nullptr;
            }
            NoteZeroBytes(sealed);
            body = tvProtectedDataBytes(sealed);
            length = static_cast<int32_t>(tvProtectedDataLength(sealed));
        }
    }
    if (sealed == nullptr) {
        tvLog("URL: %s", url);
    }
    hal::Http::HeaderList headers = ParseHeaderText(headerText);
    AddFrameHeaders(headers, protect);
    hal::Http::Request* request =
        hal::Http::post(url, body, length, headers, &tvHttpResponseDelegate(), longTimeout, replyLimit);
    tvProtectedDataRelease(sealed);
    return request;
}

TvProtectedData* tvUnsealWithTitleSecret(const uint8_t* bytes, size_t count) {
    const BorrowedSecret secret;
    return secret.text() != nullptr ? tvUnprotectReply(secret.text(), bytes, count) : nullptr;
}

hal::Http::Request* halHttpGet(const char* url, const char* headerText, size_t replyLimit) {
    return hal::Http::get(url, ParseHeaderText(headerText), &tvHttpResponseDelegate(), replyLimit);
}

hal::Http::Request* halHttpHead(const char* url) {
    return hal::Http::head(url, &tvHttpResponseDelegate());
}

// The toolkit's transport needs no set-up of its own; the service still announces that at start-up, in its own words.
void halHttpInit() {
    hal::debugPrint("WARNING: halHttpInit not implemented.");
}
