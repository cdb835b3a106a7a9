#include "tavira/tvbackend/Protection.h"

#include <nettle/sha1.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The 66 bytes 0, 1, ... 65 in Base64.
constexpr const char* kSecret =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BB";

std::vector<uint8_t> DecodeBase64(const std::string& text) {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* at = std::strchr(alphabet, c);
        if (c == '=' || at == nullptr) {
            break;
        }
        bits = bits << 6 | static_cast<uint32_t>(at - alphabet);
        if ((count += 6) >= 8) {
            count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return bytes;
}

/// RC4, written out here so that the test does not share the client's cipher.
class Rc4 {
public:
    explicit Rc4(const std::vector<uint8_t>& key) {
        for (int i = 0; i < 256; ++i) {
            state[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        }
        uint8_t j = 0;
        for (size_t i = 0; i < 256; ++i) {
            j = static_cast<uint8_t>(j + state[i] + key[i % key.size()]);
            std::swap(state[i], state[j]);
        }
    }
    std::vector<uint8_t> Crypt(const std::vector<uint8_t>& in) {
        std::vector<uint8_t> out;
        for (const uint8_t byte : in) {
            i = static_cast<uint8_t>(i + 1);
            j = static_cast<uint8_t>(j + state[i]);
            std::swap(state[i], state[j]);
            out.push_back(byte ^ state[static_cast<uint8_t>(state[i] + state[j])]);
        }
        return out;
    }

private:
    std::array<uint8_t, 256> state{};
    uint8_t i = 0;
    uint8_t j = 0;
};

/// The service's side: the secret's bytes 0-31 are the title key, 32-47 and 48-63 the mask sources.
struct ServiceKeys {
    std::vector<uint8_t> firstMask;
    std::vector<uint8_t> secondMask;

    ServiceKeys() {
        std::vector<uint8_t> secret(66);
        for (size_t i = 0; i < secret.size(); ++i) {
            secret[i] = static_cast<uint8_t>(i);
        }
        const std::vector<uint8_t> titleKey(secret.begin(), secret.begin() + 32);
        firstMask = Rc4(titleKey).Crypt({secret.begin() + 32, secret.begin() + 48});
        secondMask = Rc4(titleKey).Crypt({secret.begin() + 48, secret.begin() + 64});
    }
};

std::vector<uint8_t> SealedDigest(const std::vector<uint8_t>& encrypted, const std::vector<uint8_t>& mask) {
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, encrypted.size(), encrypted.data());
    sha1_update(&context, mask.size(), mask.data());
    std::vector<uint8_t> digest(SHA1_DIGEST_SIZE);
    sha1_digest(&context, digest.size(), digest.data());
    return digest;
}

/// Header, encrypted block size, then blocks of at most `blockSize` bytes each with its digest; a block with no data
/// at the end when `digestOnlyLast` says so.
std::vector<uint8_t> SealReply(const std::string& plain, uint32_t blockSize, bool digestOnlyLast) {
    const ServiceKeys keys;
    std::vector<uint8_t> reply(16);
    std::vector<uint8_t> bodyKey(16);
    for (size_t i = 0; i < 16; ++i) {
        reply[i] = static_cast<uint8_t>(0xA0 + i);
        bodyKey[i] = reply[i] ^ keys.firstMask[i];
    }
    Rc4 stream(bodyKey);
    const std::vector<uint8_t> size =
        stream.Crypt({static_cast<uint8_t>(blockSize >> 24), static_cast<uint8_t>(blockSize >> 16),
                      static_cast<uint8_t>(blockSize >> 8), static_cast<uint8_t>(blockSize)});
    reply.insert(reply.end(), size.begin(), size.end());
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t at = 0; at < plain.size(); at += blockSize) {
        const std::string piece = plain.substr(at, blockSize);
        blocks.push_back(stream.Crypt({piece.begin(), piece.end()}));
    }
    if (digestOnlyLast) {
        blocks.emplace_back();
    }
    for (const std::vector<uint8_t>& block : blocks) {
        const std::vector<uint8_t> digest = SealedDigest(block, keys.secondMask);
        reply.insert(reply.end(), block.begin(), block.end());
        reply.insert(reply.end(), digest.begin(), digest.end());
    }
    return reply;
}

std::string Opened(const std::vector<uint8_t>& reply) {
    TvProtectedData* plain = tvUnprotectReply(kSecret, reply.data(), reply.size());
    if (plain == nullptr) {
        return "(refused)";
    }
    const std::string text(reinterpret_cast<const char*>(tvProtectedDataBytes(plain)), tvProtectedDataLength(plain));
    tvProtectedDataRelease(plain);
    return text;
}

TEST(TvProtection, AReplyOpensBlockByBlockAndADigestOnlyLastBlockIsChecked) {
    EXPECT_EQ(Opened(SealReply("abcdefghij", 4, false)), "abcdefghij");
    EXPECT_EQ(Opened(SealReply("abcdefgh", 4, false)), "abcdefgh");
    // A last block of a digest alone adds nothing, but it is sealed like the rest.
    EXPECT_EQ(Opened(SealReply("abcdefgh", 4, true)), "abcdefgh");
    std::vector<uint8_t> forged = SealReply("abcdefgh", 4, true);
    forged.back() ^= 0x01;
    EXPECT_EQ(Opened(forged), "(refused)");

    std::vector<uint8_t> flipped = SealReply("abcdefghij", 4, false);
    flipped[21] ^= 0x01; // inside the first block
    EXPECT_EQ(Opened(flipped), "(refused)");
    std::vector<uint8_t> shortLast = SealReply("abcdefgh", 4, false);
    shortLast.insert(shortLast.end(), 19, 0x00);
    EXPECT_EQ(Opened(shortLast), "(refused)");
    EXPECT_EQ(Opened(SealReply("abcdefgh", 1048577, false)), "(refused)");
    EXPECT_EQ(Opened(SealReply("abcdefgh", 1048576, false)), "abcdefgh");
}

TEST(TvProtection, TheSecurityHeaderMasksTheTitleWithItsOwnFourBytes) {
    char header[512];
    ASSERT_TRUE(tvBuildSecurityHeader(header, sizeof(header), "zrkntr", "ios", "11"));
    const std::string value = header;
    ASSERT_EQ(value.size(), 40u);
    ASSERT_EQ(value.substr(0, 4), "vos ");
    const std::vector<uint8_t> raw = DecodeBase64(value.substr(4));
    ASSERT_EQ(raw.size(), 27u);
    std::string text;
    for (size_t i = 4; i < raw.size(); ++i) {
        text.push_back(static_cast<char>(raw[i] ^ raw[(i - 4) % 4]));
    }
    EXPECT_EQ(text, "e=1,t=zrkntr,p=ios,v=11");

    // 40 characters and the terminator do not fit in 40 bytes; the buffer is left as it was.
    char small[40];
    std::memset(small, 'x', sizeof(small));
    EXPECT_FALSE(tvBuildSecurityHeader(small, sizeof(small), "zrkntr", "ios", "11"));
    EXPECT_EQ(std::string(small, sizeof(small)), std::string(sizeof(small), 'x'));
}

TEST(TvProtection, ABodyGrowsByThirtySixBytesUnderAFreshHeader) {
    const uint8_t body[] = "ticket=abc&platformName=ios";
    TvProtectedData* first = tvProtectBody(kSecret, body, sizeof(body) - 1);
    TvProtectedData* second = tvProtectBody(kSecret, body, sizeof(body) - 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tvProtectedDataLength(first), sizeof(body) - 1 + kTvProtectedOverhead);
    EXPECT_NE(std::memcmp(tvProtectedDataBytes(first), tvProtectedDataBytes(second), 16), 0);
    EXPECT_NE(std::memcmp(tvProtectedDataBytes(first) + 16, body, sizeof(body) - 1), 0);
    tvProtectedDataRelease(first);
    tvProtectedDataRelease(second);

    EXPECT_EQ(tvProtectBody(kSecret, nullptr, 0), nullptr);
    EXPECT_EQ(tvProtectBody("AAEC", body, 4), nullptr);
    EXPECT_EQ(tvProtectBody("", body, 4), nullptr);
}

TEST(TvProtection, RepliesOfTwentyBytesOrFewerAreRefused) {
    const std::vector<uint8_t> bytes(64, 0x5A);
    for (const size_t count : {0u, 19u, 20u}) {
        EXPECT_EQ(tvUnprotectReply(kSecret, bytes.data(), count), nullptr) << count;
    }
    EXPECT_EQ(tvUnprotectReply(kSecret, bytes.data(), bytes.size()), nullptr);
}

} // namespace
