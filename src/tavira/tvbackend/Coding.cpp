#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Util.h"

#include <nettle/base64.h>
#include <nettle/sha1.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMinBase64Text = 2;

/// Copies the part [from, to) within `max`; an empty output when it does not fit.
void CopyPart(char* out, size_t max, const char* from, const char* to) {
    const auto count = static_cast<size_t>(to - from);
    if (count > max) {
        out[0] = '\0';
        return;
    }
    std::memcpy(out, from, count);
    out[count] = '\0';
}

} // namespace

bool tvBase64Encode(const uint8_t* bytes, size_t count, size_t outSize, char* out, size_t* length) {
    if (bytes == nullptr || count == 0 || outSize == 0 || out == nullptr || length == nullptr) {
        return false;
    }
    std::memset(out, 0, outSize);
    const size_t encoded = BASE64_ENCODE_RAW_LENGTH(count);
    if (outSize < encoded + 1) {
        return false;
    }
    base64_encode_raw(out, count, bytes);
    *length = encoded;
    return true;
}

bool tvBase64Decode(const char* text, size_t outSize, uint8_t* out, size_t* length) {
    if (text == nullptr || out == nullptr || length == nullptr) {
        return false;
    }
    const size_t textLength = std::strlen(text);
    if (textLength < kMinBase64Text || outSize < textLength * 3 / 4) {
        return false;
    }
    const char* padding = std::strchr(text, '=');
    const size_t used = padding != nullptr ? static_cast<size_t>(padding - text) : textLength;
    std::vector<uint8_t> decoded(BASE64_DECODE_LENGTH(used) + 1);
    base64_decode_ctx context;
    base64_decode_init(&context);
    size_t decodedLength = 0;
    // Padding is not needed: the bits after the last whole byte are dropped.
    const bool fits =
        base64_decode_update(&context, &decodedLength, decoded.data(), used, text) != 0 && decodedLength <= outSize;
    if (fits) {
        std::memcpy(out, decoded.data(), decodedLength);
        *length = decodedLength;
    }
    // The title secret passes through here: leave no copy of it on the heap.
    explicit_bzero(decoded.data(), decoded.size());
    return fits;
}

char* tvSha1Hex(const uint8_t* bytes, size_t count, std::array<char, 41>& out) {
    out.fill('\0');
    if (bytes == nullptr) {
        return out.data();
    }
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, count, bytes);
    uint8_t digest[SHA1_DIGEST_SIZE] = {};
    sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
    for (size_t i = 0; i < SHA1_DIGEST_SIZE; ++i) {
        std::snprintf(out.data() + 2 * i, 3, "%02x", digest[i]);
    }
    return out.data() + 2 * SHA1_DIGEST_SIZE;
}

void tvPathBaseName(const char* path, char* out, size_t max) {
    const char* slash = std::strrchr(path, '/');
    const char* start = slash != nullptr ? slash + 1 : path;
    CopyPart(out, max, start, start + std::strlen(start));
}

void tvPathDirectory(const char* path, char* out, size_t max) {
    const char* slash = std::strrchr(path, '/');
    CopyPart(out, max, path, slash != nullptr ? slash + 1 : path);
}

bool tvSplitPrefixedPath(const char* text, const char* prefix, char* first, size_t firstMax, char* rest,
                         size_t restMax) {
    first[0] = '\0';
    rest[0] = '\0';
    const size_t prefixLength = std::strlen(prefix);
    if (text == nullptr || std::strncmp(text, prefix, prefixLength) != 0) {
        return false;
    }
    const char* start = text + prefixLength;
    const char* slash = std::strchr(start, '/');
    const char* firstEnd = slash != nullptr ? slash : start + std::strlen(start);
    const char* restStart = slash != nullptr ? slash + 1 : firstEnd;
    const size_t restLength = std::strlen(restStart);
    if (static_cast<size_t>(firstEnd - start) > firstMax || restLength > restMax) {
        return false;
    }
    CopyPart(first, firstMax, start, firstEnd);
    CopyPart(rest, restMax, restStart, restStart + restLength);
    return true;
}

void tvQueueInit(TvQueue& queue) {
    queue = TvQueue{};
}

bool tvQueuePush(TvQueue& queue, const uint8_t* bytes, size_t count) {
    if (bytes == nullptr || queue.queued >= TvQueue::kCapacity) {
        return false;
    }
    auto* copy = static_cast<char*>(tvmemAlloc(count + 1));
    if (copy == nullptr) {
        return false;
    }
    std::memcpy(copy, bytes, count);
    copy[count] = '\0';
    queue.entries[queue.writeCount % TvQueue::kCapacity] = copy;
    ++queue.writeCount;
    ++queue.queued;
    return true;
}

bool tvQueuePush(TvQueue& queue, const char* text) {
    return text != nullptr && tvQueuePush(queue, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

char* tvQueuePop(TvQueue& queue) {
    if (queue.queued == 0) {
        return nullptr;
    }
    char*& entry = queue.entries[queue.readCount % TvQueue::kCapacity];
    char* text = entry;
    entry = nullptr;
    ++queue.readCount;
    --queue.queued;
    return text;
}

void tvQueueDrain(TvQueue& queue) {
    while (char* text = tvQueuePop(queue)) {
        tvmemFree(text);
    }
}

void tvQueueDestroy(TvQueue& queue) {
    tvQueueDrain(queue);
    tvQueueInit(queue);
}
