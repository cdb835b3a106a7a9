#include "base/Log.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Protection.h"
#include "tavira/tvbackend/Util.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kHeaderCopyMax = 255;
constexpr int32_t kWaitRetryLimit = 1;
constexpr int32_t kStatusResetsRetries = 200;
constexpr char kErrorText[] = "error";

struct HttpSlot {
    int32_t busy = 0; ///< 1 while in flight.
    int32_t kind = kTvHttpGet;
    int32_t status = 0; ///< HTTP status, or a negative failure code.
    char* response = nullptr;
    int32_t responseLength = 0;
    char errorText[sizeof(kErrorText)] = {};
    char location[kHeaderCopyMax + 1] = {};
    char lastModified[kHeaderCopyMax + 1] = {};
    TvQueue events;
    bool isProtected = false;
    int32_t retries = 0;
    std::vector<uint8_t> body;
    bool hasBody = false;
    hal::Http::Request* request = nullptr;
    /// Finished or failed and not yet released; no new request may take the slot.
    bool held = false;
    std::string address; ///< Of the request in flight, up to its query, which may hold a ticket; for the log.
};

struct HttpTable {
    HttpSlot slots[kTvHttpSlotCount];
    int32_t serverTimeOffset = 0;
    bool serverTimeKnown = false;
};

HttpTable* gTable = nullptr;

HttpSlot* SlotAt(int32_t slot) {
    return gTable != nullptr && slot >= 0 && slot < kTvHttpSlotCount ? &gTable->slots[slot] : nullptr;
}

int32_t IndexOf(const HttpSlot& slot) {
    return static_cast<int32_t>(&slot - gTable->slots);
}

HttpSlot* SlotOf(const hal::Http::Request* request) {
    if (gTable == nullptr || request == nullptr) {
        return nullptr;
    }
    for (HttpSlot& slot : gTable->slots) {
        if (slot.request == request) {
            return &slot;
        }
    }
    return nullptr;
}

bool IsFree(const HttpSlot* slot) {
    return slot != nullptr && slot->busy == 0 && !slot->held && slot->response == nullptr;
}

void Begin(HttpSlot& slot, int32_t kind, bool isProtected, const char* url) {
    const std::string_view address = url != nullptr ? url : "";
    slot.address = address.substr(0, address.find_first_of("?#"));
    slot.busy = 1;
    slot.kind = kind;
    slot.isProtected = isProtected;
    slot.status = 0;
    slot.hasBody = false;
    slot.body.clear();
}

/// A request that never left: it is reported as failed when its owner polls.
void FailUnsent(HttpSlot& slot) {
    slot.request = nullptr;
    slot.status = kTvHttpNotSent;
    slot.busy = 0;
    slot.held = true;
}

void Launch(HttpSlot& slot, hal::Http::Request* request) {
    if (request == nullptr) {
        FailUnsent(slot);
        return;
    }
    slot.request = request;
}

void CopyHeader(const hal::Http::HeaderList& headers, const char* name, char (&out)[kHeaderCopyMax + 1]) {
    out[0] = '\0';
    for (const auto& [field, value] : headers) {
        if (field == name) {
            std::snprintf(out, sizeof(out), "%s", value.c_str());
            return;
        }
    }
}

void ReadServerTime(const hal::Http::HeaderList& headers) {
    for (const auto& [field, value] : headers) {
        if (field != "Date") {
            continue;
        }
        if (const time_t serverTime = tvParseHttpDate(value.c_str()); serverTime != 0) {
            gTable->serverTimeOffset = static_cast<int32_t>(serverTime - tvTimeNow());
            gTable->serverTimeKnown = true;
        }
        return;
    }
}

void StoreResponse(HttpSlot& slot, const uint8_t* bytes, size_t count) {
    slot.response = static_cast<char*>(tvmemAlloc(count + 1));
    if (slot.response == nullptr) {
        // Without its bytes a 200 would hand "error" on as the reply.
        slot.responseLength = 0;
        slot.status = kTvHttpNoMemory;
        return;
    }
    if (count > 0) {
        std::memcpy(slot.response, bytes, count);
    }
    slot.response[count] = '\0';
    slot.responseLength = static_cast<int32_t>(count);
}

/// A sealed reply is opened once, whole, whatever its status, so that an error page keeps its error pair. A 2xx reply
/// that does not open is a failed request, never raw text; any other is kept as it came.
void StoreProtectedResponse(HttpSlot& slot) {
    TvProtectedData* plain = tvUnsealWithTitleSecret(slot.body.data(), slot.body.size());
    if (plain == nullptr && !tvIsStatusOk(slot.status)) {
        StoreResponse(slot, slot.body.data(), slot.body.size());
        return;
    }
    if (plain == nullptr) {
        LogError("%s: bad reply (it does not open with the title secret)", slot.address.c_str());
        slot.status = kTvHttpUnsealedReply;
        return;
    }
    StoreResponse(slot, tvProtectedDataBytes(plain), tvProtectedDataLength(plain));
    tvProtectedDataRelease(plain);
}

void EndBody(HttpSlot& slot) {
    slot.body.clear();
    slot.body.shrink_to_fit();
    slot.hasBody = false;
}

void PushEvent(HttpSlot& slot, const uint8_t* bytes, size_t count) {
    if (!tvQueuePush(slot.events, bytes, count)) {
        tvLog("*** http%d: Message queue full.\n", IndexOf(slot));
    }
}

void ApplyWaitRetry(HttpSlot& slot) {
    if (slot.retries <= kWaitRetryLimit && tvIsNetworkReachable()) {
        tvLog("*** http%d: Attempt Retry, %i", IndexOf(slot), slot.retries);
        slot.status = kTvHttpWaitRetry;
        ++slot.retries;
    } else {
        tvLog("*** http%d: Error recieved, Bailing!, retry count%i", IndexOf(slot), slot.retries);
        slot.status = kTvHttpWaitGaveUp;
    }
}

} // namespace

void httpInit() {
    if (gTable != nullptr) {
        return;
    }
    gTable = new HttpTable{};
    for (HttpSlot& slot : gTable->slots) {
        std::memcpy(slot.errorText, kErrorText, sizeof(kErrorText));
        tvQueueInit(slot.events);
    }
    halHttpInit();
}

int32_t httpStartPost(const char* url, const uint8_t* body, const char* headers, int32_t length, int32_t slotIndex,
                      bool protect, size_t replyLimit) {
    HttpSlot* slot = SlotAt(slotIndex);
    if (!IsFree(slot)) {
        return 0;
    }
    if (length == 0 && body != nullptr) {
        length = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(body)));
    }
    Begin(*slot, kTvHttpPost, protect, url);
    if (url == nullptr || *url == '\0') {
        FailUnsent(*slot);
        return 1;
    }
    Launch(*slot, halHttpPost(url, body, headers, length, protect, false, replyLimit));
    return 1;
}

int32_t httpStartGet(const char* url, const char* headers, int32_t slotIndex, size_t replyLimit) {
    HttpSlot* slot = SlotAt(slotIndex);
    if (!IsFree(slot)) {
        return 0;
    }
    Begin(*slot, kTvHttpGet, false, url);
    if (url == nullptr || *url == '\0') {
        FailUnsent(*slot);
        return 1;
    }
    Launch(*slot, halHttpGet(url, headers, replyLimit));
    return 1;
}

int32_t httpStartHead(const char* url, int32_t slotIndex) {
    HttpSlot* slot = SlotAt(slotIndex);
    if (!IsFree(slot)) {
        return 0;
    }
    Begin(*slot, kTvHttpHead, false, url);
    if (url == nullptr || *url == '\0') {
        FailUnsent(*slot);
        return 1;
    }
    Launch(*slot, halHttpHead(url));
    return 1;
}

const char* httpGetResult(int32_t slotIndex, int32_t* length, int32_t* status) {
    HttpSlot* slot = SlotAt(slotIndex);
    if (slot == nullptr || slot->busy != 0) {
        return nullptr;
    }
    if (status != nullptr) {
        *status = slot->status;
    }
    if (slot->response != nullptr) {
        if (length != nullptr) {
            *length = slot->responseLength;
        }
        return slot->response;
    }
    if (length != nullptr) {
        *length = static_cast<int32_t>(sizeof(kErrorText));
    }
    return slot->errorText;
}

void httpRelease(int32_t slotIndex) {
    HttpSlot* slot = SlotAt(slotIndex);
    if (slot == nullptr || slot->busy != 0) {
        return;
    }
    tvmemFree(slot->response);
    slot->response = nullptr;
    slot->responseLength = 0;
    slot->held = false;
    if (slot->status == kStatusResetsRetries || slot->status == kTvHttpWaitGaveUp) {
        slot->retries = 0;
        slot->status = 0;
    }
    if (slot->kind == kTvHttpWait) {
        tvQueueDestroy(slot->events);
    }
}

const char* httpGetLocation(int32_t slotIndex) {
    const HttpSlot* slot = SlotAt(slotIndex);
    return slot != nullptr ? slot->location : "";
}

const char* httpGetLastModified(int32_t slotIndex) {
    const HttpSlot* slot = SlotAt(slotIndex);
    return slot != nullptr ? slot->lastModified : "";
}

char* httpPopEvent(int32_t slotIndex) {
    HttpSlot* slot = SlotAt(slotIndex);
    return slot != nullptr && slot->kind == kTvHttpWait ? tvQueuePop(slot->events) : nullptr;
}

int32_t httpGetServerTimeOffset() {
    return gTable != nullptr ? gTable->serverTimeOffset : 0;
}

void httpConnectionDidReceieveResponse(hal::Http::Request* request, int32_t status,
                                       const hal::Http::HeaderList& headers) {
    HttpSlot* slot = SlotOf(request);
    if (slot == nullptr) {
        tvLog("*** http: httpConnectionDidReceieveResponse = connection not found!\n");
        return;
    }
    slot->status = status;
    CopyHeader(headers, "Location", slot->location);
    CopyHeader(headers, "Last-Modified", slot->lastModified);
    slot->body.clear();
    slot->hasBody = true;
    ReadServerTime(headers);
}

void httpConnectionDidReceiveData(hal::Http::Request* request, const uint8_t* bytes, int32_t count) {
    HttpSlot* slot = SlotOf(request);
    if (slot == nullptr) {
        tvLog("*** http: httpConnectionDidReceiveData = connection not found!\n");
        return;
    }
    if (count <= 0) {
        return;
    }
    if (slot->kind == kTvHttpWait) {
        PushEvent(*slot, bytes, static_cast<size_t>(count));
        return;
    }
    tvLog("*** http%d: Buffer length %i.\n", IndexOf(*slot), count);
    slot->body.insert(slot->body.end(), bytes, bytes + count);
    slot->hasBody = true;
}

void httpConnectionDidFinishLoading(hal::Http::Request* request) {
    HttpSlot* slot = SlotOf(request);
    if (slot == nullptr) {
        tvLog("*** http: httpConnectionDidFinishLoading = connection not found!\n");
        return;
    }
    if (slot->hasBody) {
        if (slot->isProtected) {
            StoreProtectedResponse(*slot);
        } else {
            StoreResponse(*slot, slot->body.data(), slot->body.size());
        }
        EndBody(*slot);
    }
    slot->request = nullptr;
    if (slot->kind == kTvHttpWait && slot->response != nullptr) {
        PushEvent(*slot, reinterpret_cast<const uint8_t*>(slot->response), size_t(slot->responseLength));
    }
    slot->busy = 0;
    slot->held = true;
}

void httpConnectionDidFailWithError(hal::Http::Request* request, int32_t code) {
    HttpSlot* slot = SlotOf(request);
    if (slot == nullptr) {
        tvLog("*** httpConnectionDidFailWithError = http: connection not found!\n");
        return;
    }
    slot->status = code;
    if (slot->kind == kTvHttpWait) {
        ApplyWaitRetry(*slot);
    }
    EndBody(*slot);
    slot->request = nullptr;
    slot->busy = 0;
    slot->held = true;
}

void TvHttpResponseDelegate::didReceiveResponse(hal::Http::Request* request, int32_t status, const std::string&,
                                                const hal::Http::HeaderList& headers) {
    httpConnectionDidReceieveResponse(request, status, headers);
}

void TvHttpResponseDelegate::didReceiveData(hal::Http::Request* request, const uint8_t* bytes, int32_t count) {
    httpConnectionDidReceiveData(request, bytes, count);
}

void TvHttpResponseDelegate::didFinishLoading(hal::Http::Request* request) {
    httpConnectionDidFinishLoading(request);
}

void TvHttpResponseDelegate::didFailWithError(hal::Http::Request* request, int32_t code) {
    httpConnectionDidFailWithError(request, code);
}

TvHttpResponseDelegate& tvHttpResponseDelegate() {
    static TvHttpResponseDelegate delegate;
    return delegate;
}
