#include "tavira/tvbackend/LinkedAccounts.h"

#include "tavira/tvbackend/BackEnd.h"

#include <cstring>

namespace {

enum LinkedState : int32_t { kLinkedIdle = 0, kLinkedReload = 1 };

constexpr int32_t kLinkSlots = 16;
constexpr int32_t kLinkWords = 8;
constexpr int32_t kWordInUse = 0; ///< Non-null while the entry holds a link.
constexpr int32_t kWordNetwork = 1;

struct LinkEntry {
    const void* words[kLinkWords] = {};
};

struct LinkedAccountsRecord {
    int32_t state = kLinkedIdle;
    int32_t error = kTvOk;
    uint8_t requestType = 0;
    bool statusReceived = false;
    LinkEntry links[kLinkSlots];
};

LinkedAccountsRecord* gLinked = nullptr;

} // namespace

void linkedAccountsInit() {
    if (gLinked == nullptr) {
        gLinked = new LinkedAccountsRecord{};
    }
}

void linkedAccountsUpdate() {
    if (gLinked == nullptr || gLinked->state != kLinkedReload) {
        return;
    }
    for (LinkEntry& entry : gLinked->links) {
        entry = LinkEntry{};
    }
    gLinked->statusReceived = true;
    gLinked->error = kTvOk;
    gLinked->state = kLinkedIdle;
}

int32_t linkedAccountsStart(int32_t requestType) {
    if (gLinked == nullptr || gLinked->state != kLinkedIdle) {
        return 0;
    }
    gLinked->requestType = static_cast<uint8_t>(requestType);
    gLinked->state = kLinkedReload;
    gLinked->error = kTvOk;
    return 1;
}

bool linkedAccountsIsBusy() {
    return gLinked != nullptr && gLinked->state != kLinkedIdle;
}

int32_t linkedAccountsGetError() {
    return gLinked != nullptr ? gLinked->error : kTvOk;
}

bool linkedAccountsReceived() {
    return gLinked != nullptr && gLinked->statusReceived;
}

const void* linkedAccountsFind(const char* network, int32_t index) {
    if (gLinked == nullptr || network == nullptr || index < 0 || index >= kLinkWords) {
        return nullptr;
    }
    for (const LinkEntry& entry : gLinked->links) {
        const auto* name = static_cast<const char*>(entry.words[kWordNetwork]);
        if (entry.words[kWordInUse] != nullptr && name != nullptr && std::strcmp(name, network) == 0) {
            return entry.words[index];
        }
    }
    return nullptr;
}
