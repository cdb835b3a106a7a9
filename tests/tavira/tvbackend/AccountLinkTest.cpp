// The auth token and the account link's run through the linking page, against the loopback service.

#include "tavira/tvbackend/AccountLink.h"

#include "support/AccountServiceFixture.h"
#include "tavira/tvbackend/Account.h"
#include "tavira/tvbackend/AuthToken.h"
#include "tavira/tvbackend/BackEnd.h"

#include <cstdlib>
#include <string>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Checks the auth token and the account link against a loopback service, with a freshly created
// and signed-in account for each test. A link run fetches a token, offers an address, waits for
// the page's answer through accountLinkCallback and then goes idle with its result in
// accountLinkGetError. All of this state belongs to the process and not to the fixture, so SetUp
// clears what an earlier test left, and nothing advances unless Pump steps the back end.
class TvAccountLink : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        // This host ends up in the linking addresses that the tests compare. The variable belongs
        // to the whole process, so TearDown removes it.
        setenv("HALDEN_ACCOUNT_SITE", "site.example.net", 1);
        // The account is one per process: sign in afresh against this server.
        ASSERT_TRUE(Pump([] { return accountCreate("", "", "", "", 0, "") == 1; }));
        // The blank creation above is taken only when the module is idle and past its cool-down,
        // so it waits out an earlier test's work. This line waits for the blank request itself to
        // end.
        ASSERT_TRUE(Pump([] { return !accountIsBusy(); }));
        // Drops the old login and ticket and the error left by the blank creation, so that none of
        // them affects the sign-in below.
        accountClearLogin();
        accountFreeTicket();
        accountClearErrors();
        ASSERT_TRUE(
            Pump([] { return accountCreate("eve@example.net", "secret-pw-1", "eve", "1990/05/17", 0, "GB") == 1; }));
        ASSERT_TRUE(Pump([] { return !accountIsBusy(); }));
        accountSetCredentials("eve", "secret-pw-1");
        bool failed = false;
        // Stops on failure as well as on a ticket, so a refused sign-in ends the wait at once and
        // is reported by the next line.
        ASSERT_TRUE(Pump([&] { return accountGetTicket(&failed) != nullptr || failed; }));
        ASSERT_FALSE(failed);
    }
    void TearDown() override { unsetenv("HALDEN_ACCOUNT_SITE"); }

    static bool Pump(const std::function<bool()>& done) {
        return test::AccountServiceFixture::PumpUntil(done, tvBackEndUpdate);
    }

    /// Runs an "np" link up to the page, answers it and lets the run end.
    static int32_t LinkAnswered(const char* answer) {
        // EXPECT is used throughout because gtest's fatal ASSERT forms cannot be used in a
        // function that returns a value.
        EXPECT_EQ(accountLinkStart(kTvLinkPlayNetwork), 1);
        EXPECT_TRUE(Pump(accountLinkHasAddress));
        accountLinkClearAddress();
        EXPECT_EQ(accountLinkCallback(answer), 1);
        EXPECT_TRUE(Pump([] { return !accountLinkIsBusy(); }));
        return accountLinkGetError();
    }

    test::AccountServiceFixture service;
};

TEST_F(TvAccountLink, AFailedTokenRequestKeepsTheEarlierToken) {
    ASSERT_EQ(authTokenStart(), 1);
    ASSERT_TRUE(Pump([] { return !authTokenIsBusy(); }));
    ASSERT_NE(authTokenGet(), nullptr);
    EXPECT_EQ(std::string(authTokenGet()).size(), 16u);
    EXPECT_EQ(authTokenGetError(), kTvOk);
    EXPECT_THAT(service.RequestLog(), HasSubstr(R"("path": "/zrkntr/11/gameservices/tavira.asmx/GetTvAuthToken")"));

    // Copied into a string, because the pointer may lead to the same storage after the next
    // request and would then be compared with itself.
    const std::string earlier = authTokenGet();
    service.SetFaults(R"({"status": 503})");
    ASSERT_EQ(authTokenStart(), 1);
    ASSERT_TRUE(Pump([] { return !authTokenIsBusy(); }));
    ASSERT_NE(authTokenGet(), nullptr);
    EXPECT_EQ(authTokenGet(), earlier);
    // With an earlier token in hand, the failed request is not reported as an error either.
    EXPECT_EQ(authTokenGetError(), kTvOk);
}

TEST_F(TvAccountLink, TheLinkingPageCarriesTheTokenAndTheAnswerSettlesTheResult) {
    ASSERT_EQ(accountLinkStart(kTvLinkPlayNetwork), 1);
    ASSERT_TRUE(Pump(accountLinkHasAddress));
    const std::string address = accountLinkGetAddress();
    accountLinkClearAddress();
    EXPECT_THAT(address, StartsWith("https://site.example.net/mobile/link/np?tvAuthToken="));
    EXPECT_THAT(address, HasSubstr("&returnUrl=zrkntrappaccountlink%3A%2F%2F"));
    // The 1 does not carry the outcome: the run still has to finish, and only then is the error
    // read.
    EXPECT_EQ(accountLinkCallback("CANCEL"), 1);
    EXPECT_TRUE(Pump([] { return !accountLinkIsBusy(); }));
    EXPECT_EQ(accountLinkGetError(), kTvRemoteCancel);

    // The links are read again after the page; the service reports none, so even "SUCCESS" ends as failed.
    struct Case {
        const char* answer;
        int32_t error;
    };
    // Only "CANCEL" and a null answer count as the player backing out; an unknown word such as
    // "maybe" ends as a failed link.
    const Case cases[] = {
        {"SUCCESS", kTvLinkFailed}, {nullptr, kTvRemoteCancel}, {"FAILED", kTvLinkFailed}, {"maybe", kTvLinkFailed}};
    for (const Case& c : cases) {
        EXPECT_EQ(LinkAnswered(c.answer), c.error) << (c.answer != nullptr ? c.answer : "(null)");
    }
    // An answer that nothing waits for changes nothing.
    EXPECT_EQ(accountLinkCallback("SUCCESS"), 1);
    EXPECT_EQ(accountLinkGetError(), kTvLinkFailed);
    EXPECT_FALSE(accountLinkIsLinked(kTvLinkPlayNetwork));
    // Starting this kind of link is accepted but begins no run, so the module is idle straight
    // away.
    EXPECT_EQ(accountLinkStart(kTvLinkTavira), 1);
    EXPECT_FALSE(accountLinkIsBusy());
}

TEST_F(TvAccountLink, ALongestTokenTriplesInTheAddressAndIsKeptWhole) {
    // Every slash is escaped to three characters, so a token of 1023 slashes takes up 3069
    // characters in the address, and none may be cut off.
    service.SetFaults(R"({"authToken": ")" + std::string(1023, '/') + R"("})");
    ASSERT_EQ(accountLinkStart(kTvLinkLiveNetwork), 1);
    ASSERT_TRUE(Pump(accountLinkHasAddress));
    accountLinkClearAddress();
    std::string encoded;
    for (int i = 0; i < 1023; ++i) {
        encoded += "%2F";
    }
    // The address was cleared before this read and is still expected in full, so clearing does not
    // wipe the text.
    EXPECT_EQ(accountLinkGetAddress(), "https://site.example.net/mobile/link/xbl/auth?tvAuthToken=" + encoded +
                                           "&returnUrl=zrkntrappaccountlink%3A%2F%2F");
    EXPECT_EQ(accountLinkCallback("CANCEL"), 1);
    EXPECT_TRUE(Pump([] { return !accountLinkIsBusy(); }));
}

} // namespace
