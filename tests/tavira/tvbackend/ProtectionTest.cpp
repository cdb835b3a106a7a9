#include "tavira/tvbackend/Protection.h"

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

    char small[40];
    EXPECT_FALSE(tvBuildSecurityHeader(small, sizeof(small), "zrkntr", "ios", "11"));
    EXPECT_STREQ(small, "");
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
