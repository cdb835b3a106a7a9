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
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_THAT(log.lines[0], testing::HasSubstr("memory"));

    const uint8_t falseValue[] = {0};
    const uint8_t text[] = {'O', '\'', 'N', 'e', 'i', 'l'};
    std::vector<uint8_t> read = {9};
    EXPECT_FALSE(store->Read("email", read));
    EXPECT_THAT(read, testing::ElementsAre(9));
    store->Write("rememberDetails", falseValue);
    store->Write("email", falseValue);
    store->Write("email", text);
    store->Write("empty", {});
    ASSERT_TRUE(store->Read("email", read));
    EXPECT_EQ(std::string(read.begin(), read.end()), "O'Neil");
    ASSERT_TRUE(store->Read("rememberDetails", read));
    EXPECT_THAT(read, testing::ElementsAre(0));
    ASSERT_TRUE(store->Read("empty", read));
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(store->Remove("email"));
    EXPECT_FALSE(store->Remove("email"));
    EXPECT_FALSE(store->Read("email", read));
    EXPECT_EQ(log.lines.size(), 1);
}

} // namespace
} // namespace Desktop
