// The back end's only way onto the network: four request slots over hal::Http. A module starts a request in one tick
// and polls it in later ones; a slot stays held, after success or failure, until its owner calls `httpRelease`.
#pragma once

#include "tavira/hal/common/Http.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

/// Who uses which slot.
enum TvHttpSlot : int32_t {
    kTvHttpSlotBackEnd = 0, ///< Every back-end module; one request at a time.
    kTvHttpSlotSpare = 1,
    kTvHttpSlotEvents = 2, ///< Push events (wait kind).
    kTvHttpSlotWeb = 3,    ///< Analytics hits and the facade's own GET.
    kTvHttpSlotCount = 4,
};

enum TvHttpKind : int32_t {
    kTvHttpGet = 0,
    kTvHttpPost = 1,
    kTvHttpHead = 2,
    kTvHttpWait = 3, ///< Long-lived; each chunk is one event.
};

/// Statuses of a slot that are no HTTP status. Transport failures of the platform are negative too (-1000 and below).
enum TvHttpStatus : int32_t {
    kTvHttpWaitGaveUp = -1,
    kTvHttpWaitRetry = -2,
    kTvHttpNotSent = -800,       ///< No address for the service, or a protected request without a title secret.
    kTvHttpUnsealedReply = -801, ///< A 2xx reply to a protected request that did not decode.
    kTvHttpNoMemory = -802,      ///< The reply arrived but could not be kept.
};

/// The most reply bytes that each kind of request takes, counted after the transfer's compression is undone; each is
/// many times the largest real reply. A longer reply fails its request while it arrives, as a lost connection does.
constexpr size_t kTvReplyLimitService = 256u << 10;     ///< A ticket, an account, a status or an error document.
constexpr size_t kTvReplyLimitManifest = 256u << 10;    ///< The cloud files of one account, a few lines each.
constexpr size_t kTvReplyLimitSaveSlot = 2u << 20;      ///< A save file, which is at most 100 KB.
constexpr size_t kTvReplyLimitCountryList = 1u << 20;   ///< About 250 countries of a line each.
constexpr size_t kTvReplyLimitLegalDocument = 4u << 20; ///< A policy of some ten pages.
constexpr size_t kTvReplyLimitMemberFile = 1u << 20;    ///< The per-user store of accepted documents.

void httpInit();

/// 1 when started, 0 when the slot is in flight or holds an unreleased result. A length of 0 sends strlen(body).
/// A request that cannot go out (no host configured, no secret for a protected body) still starts, and fails on the
/// owner's next poll: no socket is opened for it.
int32_t httpStartPost(const char* url, const uint8_t* body, const char* headers, int32_t length, int32_t slot,
                      bool protect, size_t replyLimit = kTvReplyLimitService);
int32_t httpStartGet(const char* url, const char* headers, int32_t slot, size_t replyLimit = kTvReplyLimitService);
int32_t httpStartHead(const char* url, int32_t slot);

/// Null while in flight. Otherwise fills the status and gives the body (zero-terminated, `length` not counting the
/// zero), or "error" with length 6 after a failure.
const char* httpGetResult(int32_t slot, int32_t* length, int32_t* status);
/// Frees the result and lets the slot be taken again.
void httpRelease(int32_t slot);
/// "Location" and "Last-Modified" of the slot's last response; empty when absent.
const char* httpGetLocation(int32_t slot);
const char* httpGetLastModified(int32_t slot);
/// Only a wait-kind slot queues events; the caller frees the text with `tvmemFree`.
char* httpPopEvent(int32_t slot);

/// Server clock minus local clock, in seconds, from the last "Date" header.
int32_t httpGetServerTimeOffset();
/// Seconds since 1970 UTC of an HTTP date such as "Sun, 06 Nov 1994 08:49:37 GMT"; 0 when it does not parse.
time_t tvParseHttpDate(const char* text);

/// False while no service host is configured; otherwise the platform's answer.
bool tvIsNetworkReachable();
bool tvIsStatusOk(int32_t status);

/// scheme://<environment>.<service domain>/<title directory>/<version>/gameservices/<service>/<method>; empty while no
/// service domain is configured.
std::string tvBuildServiceUrl(const char* service, const char* method, bool secure);
/// A member file address, or for a "titles:" path the title's public cloud file; empty while the needed domain is not
/// configured. The caller appends "?ticket=" where one is needed.
std::string tvBuildMemberUrl(const char* accountId, const char* area, const char* path);
/// http://<environment>.<file domain> followed by the path; empty while no file domain is configured.
std::string tvBuildFileUrl(const char* path);

/// Whether a server-given account id may name a local file and a path part: letters, digits, "-" and "_" only.
bool tvIsSafeAccountId(const char* id);

// The request frame under the slots: default headers, the protected body and the security header. Each hands the
// layer's one response delegate to hal::Http. A protected POST gives null, and sends nothing, without a title secret.
hal::Http::Request* halHttpPost(const char* url, const uint8_t* body, const char* headerText, int32_t length,
                                bool protect, bool longTimeout, size_t replyLimit);
hal::Http::Request* halHttpGet(const char* url, const char* headerText, size_t replyLimit);
hal::Http::Request* halHttpHead(const char* url);
void halHttpInit();
/// A protected reply opened with the title secret; null when it does not decode or there is no secret.
struct TvProtectedData;
TvProtectedData* tvUnsealWithTitleSecret(const uint8_t* bytes, size_t count);

/// Reports the four callbacks of hal::Http to the slot that holds the request.
class TvHttpResponseDelegate final : public hal::Http::HttpResponseDelegate {
public:
    void didReceiveResponse(hal::Http::Request* request, int32_t status, const std::string& statusText,
                            const hal::Http::HeaderList& headers) override;
    void didReceiveData(hal::Http::Request* request, const uint8_t* bytes, int32_t count) override;
    void didFinishLoading(hal::Http::Request* request) override;
    void didFailWithError(hal::Http::Request* request, int32_t code) override;
};

TvHttpResponseDelegate& tvHttpResponseDelegate();

void httpConnectionDidReceieveResponse(hal::Http::Request* request, int32_t status,
                                       const hal::Http::HeaderList& headers);
void httpConnectionDidReceiveData(hal::Http::Request* request, const uint8_t* bytes, int32_t count);
void httpConnectionDidFinishLoading(hal::Http::Request* request);
void httpConnectionDidFailWithError(hal::Http::Request* request, int32_t code);
