/*
 * Stores flags, texts and numbers through the static hal::SecureData calls and through
 * iosSecureDataImpl, then looks at the raw bytes that reach an in-memory credential store. The
 * fixture places the implementation in SecureDataHolder before each test and takes it out
 * afterwards, so both routes work on the same items. The last test runs with an empty holder.
 */
#include "tavira/hal/common/SecureData.h"

#include "desktop/Keychain.h"
#include "tavira/hal/ios/iosSecureData.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class SecureDataStore : public testing::Test {
protected:
    void SetUp() override { SecureDataHolder::Set(platform); }
    // The holder is global, so it is emptied to keep this test's store out of the tests that
    // follow.
    void TearDown() override { SecureDataHolder::Set(nullptr); }

    // Goes past the secure data classes to the store itself. A missing key fails the test but does
    // not end it, and gives no bytes.
    std::vector<uint8_t> Stored(const char* key) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(memory->Read(key, bytes)) << key;
        return bytes;
    }

    // Must stay declared above platform, whose initialiser uses it.
    std::shared_ptr<Desktop::MemoryCredentialStore> memory = std::make_shared<Desktop::MemoryCredentialStore>();
    std::shared_ptr<iosSecureDataImpl> platform = std::make_shared<iosSecureDataImpl>(memory);
};

TEST_F(SecureDataStore, ValuesAreStoredAsTheirBytes) {
    hal::SecureData::setBool("rememberDetails", false);
    hal::SecureData::setString("email", "O'Neil@example.com");
    platform->setInt("count", -2);
    hal::SecureData::save();

    EXPECT_THAT(Stored("rememberDetails"), ElementsAre(0));
    EXPECT_EQ(hal::SecureData::getString("email"), "O'Neil@example.com");
    // -2 is 0xFFFFFFFE as 32 bits, stored with the lowest byte first.
    EXPECT_THAT(Stored("count"), ElementsAre(0xFE, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(platform->getInt("count"), -2);
    EXPECT_FALSE(hal::SecureData::getBool("rememberDetails"));
}

TEST_F(SecureDataStore, KeysShareOneSpaceAndMissingOnesGiveTheDefaults) {
    EXPECT_FALSE(hal::SecureData::getBool("never"));
    EXPECT_EQ(hal::SecureData::getString("never"), "");
    EXPECT_EQ(platform->getInt("never"), -1);
    EXPECT_FALSE(platform->deleteString("never"));

    hal::SecureData::setBool("key", true);
    // The literal is split because "\x02bc" would be read as one long hexadecimal escape.
    hal::SecureData::setString("key", "\x02"
                                      "bc");
    // One item, replaced: read as a boolean it is the text's first byte.
    EXPECT_TRUE(hal::SecureData::getBool("key"));
    // The bytes 02 62 63 are read lowest first and the absent fourth counts as zero, giving
    // 0x00636202.
    EXPECT_EQ(platform->getInt("key"), 0x636202);
    hal::SecureData::setString("key", "");
    EXPECT_TRUE(Stored("key").empty());
    EXPECT_EQ(hal::SecureData::getString("key"), "");
    EXPECT_FALSE(hal::SecureData::getBool("key"));
    // An item with no bytes still exists, so the first delete succeeds. The second finds nothing.
    EXPECT_TRUE(platform->deleteBool("key"));
    EXPECT_FALSE(platform->deleteBool("key"));
}

TEST_F(SecureDataStore, BytesThatAreNoTextReadAsAnEmptyText) {
    // 0xC3 opens a two-byte UTF-8 sequence that never gets its second byte.
    const uint8_t broken[] = {'a', 0xC3};
    memory->Write("TVLanguage", broken);
    EXPECT_EQ(hal::SecureData::getString("TVLanguage"), "");
    hal::SecureData::setString("TVLanguage", "日本");
    EXPECT_EQ(hal::SecureData::getString("TVLanguage"), "日本");
}

TEST(SecureDataWithoutStore, ReadsGiveTheDefaults) {
    SecureDataHolder::Set(nullptr);
    hal::SecureData::setBool("rememberDetails", true);
    EXPECT_FALSE(hal::SecureData::getBool("rememberDetails"));
    EXPECT_EQ(hal::SecureData::getString("email"), "");
}

} // namespace
