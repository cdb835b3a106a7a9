#include "tavira/tvbackend/Protection.h"

#include "tavira/tvbackend/Util.h"

#include <nettle/arcfour.h>
#include <nettle/sha1.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kBlockSizeBytes = 4;
constexpr size_t kDigestBytes = SHA1_DIGEST_SIZE;
constexpr size_t kMaskBytes = 16;
constexpr size_t kTitleKeyBytes = 32;
constexpr size_t kSecretBytes = 66;
constexpr size_t kSecretBufferBytes = 72;
// Where the pieces of the decoded secret lie.
constexpr size_t kTitleKeyOffset = 0;
constexpr size_t kFirstMaskSourceOffset = 32;
constexpr size_t kSecondMaskSourceOffset = 48;

constexpr size_t kHeaderMaskBytes = 4;
constexpr size_t kHeaderTextMax = 255;
constexpr const char* kSecurityHeaderPrefix = "vos ";

using Digest = std::array<uint8_t, kDigestBytes>;

/// Built from the secret for one call, scrubbed when it ends. Key material is wiped with explicit_bzero: a plain
/// memset of memory that is about to die may be dropped by the compiler.
struct TitleKeys {
    uint8_t titleKey[kTitleKeyBytes] = {};
    uint8_t firstMask[kMaskBytes] = {};
    uint8_t secondMask[kMaskBytes] = {};

    TitleKeys() = default;
    TitleKeys(const TitleKeys&) = delete;
    TitleKeys& operator=(const TitleKeys&) = delete;
    ~TitleKeys() {
        if (!tvRandomBytes(reinterpret_cast<uint8_t*>(this), sizeof(*this))) {
            explicit_bzero(this, sizeof(*this));
        }
    }
};

/// A mask is its source encrypted under the title key, each with a fresh key schedule.
void BuildMask(const uint8_t* titleKey, const uint8_t* source, uint8_t* mask) {
    arcfour_ctx cipher;
    arcfour_set_key(&cipher, kTitleKeyBytes, titleKey);
    arcfour_crypt(&cipher, kMaskBytes, mask, source);
    explicit_bzero(&cipher, sizeof(cipher));
}

bool DeriveKeys(const char* secret, TitleKeys& keys) {
    uint8_t decoded[kSecretBufferBytes] = {};
    size_t length = 0;
    const bool usable =
        secret != nullptr && tvBase64Decode(secret, sizeof(decoded), decoded, &length) && length == kSecretBytes;
    if (usable) {
        std::memcpy(keys.titleKey, decoded + kTitleKeyOffset, kTitleKeyBytes);
        BuildMask(keys.titleKey, decoded + kFirstMaskSourceOffset, keys.firstMask);
        BuildMask(keys.titleKey, decoded + kSecondMaskSourceOffset, keys.secondMask);
    }
    explicit_bzero(decoded, sizeof(decoded));
    return usable;
}

/// One message's cipher: the header bytes XOR the first mask as its key.
void StartBodyCipher(const TitleKeys& keys, const uint8_t* header, arcfour_ctx& cipher) {
    uint8_t bodyKey[kMaskBytes] = {};
    for (size_t i = 0; i < kMaskBytes; ++i) {
        bodyKey[i] = header[i] ^ keys.firstMask[i];
    }
    arcfour_set_key(&cipher, kMaskBytes, bodyKey);
    explicit_bzero(bodyKey, sizeof(bodyKey));
}

Digest SealDigest(const uint8_t* header, const uint8_t* bytes, size_t count, const uint8_t* mask) {
    sha1_ctx context;
    sha1_init(&context);
    if (header != nullptr) {
        sha1_update(&context, kHeaderBytes, header);
    }
    sha1_update(&context, count, bytes);
    sha1_update(&context, kMaskBytes, mask);
    Digest digest{};
    sha1_digest(&context, kDigestBytes, digest.data());
    return digest;
}

struct ReplyLayout {
    uint32_t blockSize = 0;
    size_t plainLength = 0;
};

/// The plain length that the reply's blocks give, or nothing when the last block is too short for its digest. A last
/// block of a digest alone carries no data but is still sealed, and is checked like the others.
bool MeasureReply(size_t count, uint32_t blockSize, ReplyLayout& layout) {
    const size_t rest = count - kHeaderBytes - kBlockSizeBytes;
    const size_t blockSpan = size_t{blockSize} + kDigestBytes;
    const size_t remainder = rest % blockSpan;
    if (remainder != 0 && remainder < kDigestBytes) {
        return false;
    }
    layout.blockSize = blockSize;
    layout.plainLength = rest / blockSpan * blockSize + (remainder != 0 ? remainder - kDigestBytes : 0);
    return layout.plainLength > 0;
}

bool OpenBlocks(const TitleKeys& keys, arcfour_ctx& cipher, const uint8_t* bytes, size_t count,
                const ReplyLayout& layout, std::vector<uint8_t>& plain) {
    plain.resize(layout.plainLength);
    size_t at = kHeaderBytes + kBlockSizeBytes;
    size_t written = 0;
    while (at < count) {
        const size_t dataBytes = std::min<size_t>(layout.blockSize, count - at - kDigestBytes);
        const Digest expected = SealDigest(nullptr, bytes + at, dataBytes, keys.secondMask);
        if (written + dataBytes > plain.size() ||
            std::memcmp(expected.data(), bytes + at + dataBytes, kDigestBytes) != 0) {
            return false;
        }
        arcfour_crypt(&cipher, dataBytes, plain.data() + written, bytes + at);
        written += dataBytes;
        at += dataBytes + kDigestBytes;
    }
    return written == plain.size();
}

} // namespace

size_t tvProtectedDataLength(const TvProtectedData* data) {
    return data != nullptr ? data->bytes.size() : 0;
}

const uint8_t* tvProtectedDataBytes(const TvProtectedData* data) {
    return data != nullptr ? data->bytes.data() : nullptr;
}

void tvProtectedDataRelease(TvProtectedData* data) {
    delete data;
}

bool tvRandomBytes(uint8_t* out, size_t count) {
    size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

bool tvBuildSecurityHeader(char* out, size_t outSize, const char* titleName, const char* platform,
                           const char* version) {
    if (out == nullptr || outSize == 0) {
        return false;
    }
    char text[kHeaderTextMax + 1] = {};
    const int written = std::snprintf(text, sizeof(text), "e=1,t=%s,p=%s,v=%s", titleName, platform, version);
    const size_t textLength = std::min<size_t>(written > 0 ? size_t(written) : 0, kHeaderTextMax);
    uint8_t masked[kHeaderMaskBytes + kHeaderTextMax] = {};
    if (!tvRandomBytes(masked, kHeaderMaskBytes)) {
        return false;
    }
    for (size_t i = 0; i < textLength; ++i) {
        masked[kHeaderMaskBytes + i] = static_cast<uint8_t>(text[i]) ^ masked[i % kHeaderMaskBytes];
    }
    char encoded[((kHeaderMaskBytes + kHeaderTextMax + 2) / 3) * 4 + 1] = {};
    size_t encodedLength = 0;
    if (!tvBase64Encode(masked, kHeaderMaskBytes + textLength, sizeof(encoded), encoded, &encodedLength) ||
        outSize < encodedLength + std::strlen(kSecurityHeaderPrefix) + 1) {
        return false;
    }
    std::snprintf(out, outSize, "%s%s", kSecurityHeaderPrefix, encoded);
    return true;
}

TvProtectedData* tvProtectBody(const char* secret, const uint8_t* body, size_t length) {
    TitleKeys keys;
    if (body == nullptr || !DeriveKeys(secret, keys)) {
        return nullptr;
    }
    auto* data = new TvProtectedData;
    data->bytes.resize(kHeaderBytes + length + kDigestBytes);
    uint8_t* header = data->bytes.data();
    if (!tvRandomBytes(header, kHeaderBytes)) {
        delete data;
        return nullptr;
    }
    arcfour_ctx cipher;
    StartBodyCipher(keys, header, cipher);
    arcfour_crypt(&cipher, length, header + kHeaderBytes, body);
    explicit_bzero(&cipher, sizeof(cipher));
    const Digest digest = SealDigest(header, header + kHeaderBytes, length, keys.secondMask);
    std::memcpy(header + kHeaderBytes + length, digest.data(), kDigestBytes);
    return data;
}

TvProtectedData* tvUnprotectReply(const char* secret, const uint8_t* bytes, size_t count) {
    TitleKeys keys;
    if (bytes == nullptr || count <= kHeaderBytes + kBlockSizeBytes || !DeriveKeys(secret, keys)) {
        return nullptr;
    }
    arcfour_ctx cipher;
    StartBodyCipher(keys, bytes, cipher);
    uint8_t sizeBytes[kBlockSizeBytes] = {};
    arcfour_crypt(&cipher, kBlockSizeBytes, sizeBytes, bytes + kHeaderBytes);
    const uint32_t blockSize = uint32_t{sizeBytes[0]} << 24 | uint32_t{sizeBytes[1]} << 16 |
                               uint32_t{sizeBytes[2]} << 8 | uint32_t{sizeBytes[3]};
    ReplyLayout layout;
    auto* plain = new TvProtectedData;
    const bool opened = blockSize > 0 && blockSize <= kTvMaxReplyBlock && MeasureReply(count, blockSize, layout) &&
                        OpenBlocks(keys, cipher, bytes, count, layout, plain->bytes);
    explicit_bzero(&cipher, sizeof(cipher));
    if (!opened) {
        delete plain;
        return nullptr;
    }
    return plain;
}
