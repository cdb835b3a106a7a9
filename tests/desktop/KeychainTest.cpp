/*
 * Checks that a credential store keeps byte values under string keys, both when it falls back to
 * memory and when a real keyring holds them. The first test removes the session bus from the
 * environment and goes through write, overwrite, read and remove on one store. The other two form
 * a pair across two processes: the first leaves values behind and the second must find them, so
 * their order matters.
 */
#include "desktop/Keychain.h"

#include "support/LogCapture.h"

#include <cstdlib>

#include <gmock/gmock.h>

namespace Desktop {
namespace {

TEST(Keychain, WithoutASessionBusValuesStayInMemoryAndOneLineSaysSo) {
    const char* variables[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    for (const char* variable : variables) {
        unsetenv(variable);
    }
    LogCapture log;
    const std::unique_ptr<ICredentialStore> store = OpenCredentialStore("halden.test");
    // The fallback is announced once, on opening. The same count at the end of the test shows that
    // reads and writes add no further lines.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_THAT(log.lines[0], testing::HasSubstr("memory"));

    const uint8_t falseValue[] = {0};
    const uint8_t text[] = {'O', '\'', 'N', 'e', 'i', 'l'};
    // Starts with a marker value, so that the failed read below can be seen to leave the caller's
    // buffer alone.
    std::vector<uint8_t> read = {9};
    EXPECT_FALSE(store->Read("email", read));
    EXPECT_THAT(read, testing::ElementsAre(9));
    store->Write("rememberDetails", falseValue);
    store->Write("email", falseValue);
    // Writes the same key a second time; the read below must give the later value.
    store->Write("email", text);
    store->Write("empty", {});
    ASSERT_TRUE(store->Read("email", read));
    EXPECT_EQ(std::string(read.begin(), read.end()), "O'Neil");
    ASSERT_TRUE(store->Read("rememberDetails", read));
    // A single zero byte is a complete value and must not be taken for an end marker or for
    // nothing.
    EXPECT_THAT(read, testing::ElementsAre(0));
    // A stored empty value differs from a missing key: Read returns true and clears the byte left
    // from the previous read.
    ASSERT_TRUE(store->Read("empty", read));
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(store->Remove("email"));
    EXPECT_FALSE(store->Remove("email"));
    EXPECT_FALSE(store->Read("email", read));
    EXPECT_EQ(log.lines.size(), 1);
}

// These two run one after the other, each in a process of its own, in one session with an unlocked keyring; see
// KeyringRestart.sh. Anywhere else they have nothing to do.
bool InKeyringSession() {
    // The variable's presence is enough; its value does not matter.
    return std::getenv("HALDEN_KEYRING_SESSION") != nullptr;
}

TEST(KeyringRestart, WritesATextAndABoolean) {
    if (!InKeyringSession()) {
        GTEST_SKIP() << "needs the keyring session";
    }
    LogCapture log;
    const std::unique_ptr<ICredentialStore> store = OpenCredentialStore("halden.test");
    // A log line here would point to the memory store, whose values would be gone before the next
    // process could read them.
    EXPECT_TRUE(log.lines.empty());
    const uint8_t text[] = {'O', '\'', 'N', 'e', 'i', 'l'};
    const uint8_t falseValue[] = {0};
    store->Write("email", text);
    store->Write("rememberDetails", falseValue);
}

TEST(KeyringRestart, ReadsThemBackInTheNextRun) {
    if (!InKeyringSession()) {
        GTEST_SKIP() << "needs the keyring session";
    }
    // A new store in a new process, so the values can only come from the keyring itself.
    const std::unique_ptr<ICredentialStore> store = OpenCredentialStore("halden.test");
    std::vector<uint8_t> value;
    ASSERT_TRUE(store->Read("email", value));
    EXPECT_EQ(std::string(value.begin(), value.end()), "O'Neil");
    ASSERT_TRUE(store->Read("rememberDetails", value));
    EXPECT_THAT(value, testing::ElementsAre(0));
    EXPECT_TRUE(store->Remove("email"));
    EXPECT_FALSE(store->Read("email", value));
}

} // namespace
} // namespace Desktop
