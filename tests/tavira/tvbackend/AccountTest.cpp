// Signing in, renewing the ticket and the account's other requests against the loopback service.

#include "tavira/tvbackend/Account.h"

#include "platform/Paths.h"
#include "support/AccountServiceFixture.h"
#include "support/TempDir.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/SaveData.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

int64_t gNow = 1'000'000;

int64_t FakeClock() {
    return gNow;
}

class TvAccount : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        tvSetClockSource(FakeClock);
        // The module is one per process: start each case signed out and idle.
        Settle();
        accountClearLogin();
        accountFreeTicket();
        accountClearErrors();
    }
    void TearDown() override { tvSetClockSource(nullptr); }

    /// Steps the module until it is idle and its cool-down is over.
    static void Settle() {
        ASSERT_TRUE(test::AccountServiceFixture::PumpUntil([] { return !accountIsBusy(); }, accountUpdate));
        for (int tick = 0; tick < 40; ++tick) {
            accountUpdate();
        }
    }

    /// Asks for the ticket until it comes or the sign-in fails.
    static const TvTicket* SignIn(bool& failed) {
        const TvTicket* ticket = nullptr;
        EXPECT_TRUE(test::AccountServiceFixture::PumpUntil(
            [&] { return (ticket = accountGetTicket(&failed)) != nullptr || failed; }, accountUpdate));
        return ticket;
    }

    static void Create(const char* email, const char* nickname) {
        ASSERT_EQ(accountCreate(email, "secret-pw-1", nickname, "1990/05/17", 0, "GB"), 1);
        ASSERT_TRUE(test::AccountServiceFixture::PumpUntil([] { return !accountIsBusy(); }, accountUpdate));
        // Nothing starts during the cool-down that follows a creation or sign-in.
        EXPECT_EQ(accountCreate(email, "secret-pw-1", nickname, "1990/05/17", 0, "GB"), 0);
        Settle();
        ASSERT_EQ(accountGetError(), kTvOk);
    }

    test::AccountServiceFixture service;
};

TEST_F(TvAccount, ANicknameSignsInAndTheTicketIsRenewedAMinuteBeforeItRunsOut) {
    Create("ana@example.net", "ana");
    accountSetCredentials("ana", "secret-pw-1");
    bool failed = false;
    const TvTicket* ticket = SignIn(failed);
    ASSERT_NE(ticket, nullptr);
    EXPECT_STREQ(ticket->fields[kTvTicketNickname], "ana");
    EXPECT_STREQ(ticket->fields[kTvTicketEmail], "ana@example.net");
    EXPECT_EQ(ticket->fields[kTvTicketAvatarUrl], nullptr); // the service sends no avatar element
    const std::string first = ticket->fields[kTvTicketText];
    EXPECT_THAT(service.RequestLog(), HasSubstr(R"("email": "", "nickname": "ana", "password": "<11>")"));

    Settle();
    gNow += 3539;
    ASSERT_NE(accountGetTicket(&failed), nullptr);
    EXPECT_FALSE(accountIsBusy());
    gNow += 1;
    ASSERT_NE(accountGetTicket(&failed), nullptr); // still handed out while it is renewed
    EXPECT_TRUE(accountIsBusy());
    Settle();
    ticket = accountGetTicket(&failed);
    ASSERT_NE(ticket, nullptr);
    EXPECT_NE(first, ticket->fields[kTvTicketText]);
    EXPECT_STREQ(accountGetAccountId(), ticket->fields[kTvTicketVorlanId]);
}

TEST_F(TvAccount, AShortOrMissingExpiryIsRenewedAfterItsOwnTime) {
    Create("abe@example.net", "abe");
    accountSetCredentials("abe", "secret-pw-1");
    struct Case {
        const char* faults;
        int64_t renewAfter;
    };
    const Case cases[] = {
        {R"({"secsUntilExpiration": 45})", 45},
        {R"({"secsUntilExpiration": 60})", 60},
        {R"({"secsUntilExpiration": null})", 30},
    };
    for (const Case& c : cases) {
        service.SetFaults(c.faults);
        accountFreeTicket();
        bool failed = false;
        ASSERT_NE(SignIn(failed), nullptr) << c.faults;
        Settle();
        gNow += c.renewAfter - 1;
        ASSERT_NE(accountGetTicket(&failed), nullptr);
        EXPECT_FALSE(accountIsBusy()) << c.faults;
        gNow += 1;
        ASSERT_NE(accountGetTicket(&failed), nullptr);
        EXPECT_TRUE(accountIsBusy()) << c.faults;
        Settle();
    }

    // A life below zero, -1 included, is a ticket already due: the first ask renews it.
    service.SetFaults(R"({"secsUntilExpiration": -1})");
    accountFreeTicket();
    bool failed = false;
    ASSERT_NE(SignIn(failed), nullptr);
    Settle();
    ASSERT_NE(accountGetTicket(&failed), nullptr);
    EXPECT_TRUE(accountIsBusy());
    Settle();
}

TEST_F(TvAccount, AWrongPasswordFailsAndBacksOffLongerEachTime) {
    Create("ben@example.net", "ben");
    accountSetCredentials("ben@example.net", "not-the-password");
    bool failed = false;
    EXPECT_EQ(SignIn(failed), nullptr);
    EXPECT_TRUE(failed);
    EXPECT_EQ(accountGetError(), kTvBadPassword); // AuthenticationFailed / InvalidCredentials
    EXPECT_THAT(service.RequestLog(), HasSubstr(R"("email": "ben@example.net", "nickname": "")"));
    Settle();
    // The refusal stands until it is cleared; then the back-off timer holds further tries.
    EXPECT_EQ(accountGetTicket(&failed), nullptr);
    EXPECT_EQ(accountGetError(), kTvBadPassword);
    accountClearErrors();
    EXPECT_EQ(accountGetTicket(&failed), nullptr);
    EXPECT_TRUE(failed);
    EXPECT_EQ(accountGetError(), kTvFailed);

    // The second failure waits 10 s: the first back-off was 5 s.
    gNow += 5;
    accountClearErrors();
    EXPECT_EQ(SignIn(failed), nullptr);
    Settle();
    accountClearErrors();
    gNow += 9;
    EXPECT_EQ(accountGetTicket(&failed), nullptr);
    EXPECT_TRUE(failed);
    gNow += 1;
    EXPECT_EQ(accountGetTicket(&failed), nullptr);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(accountIsBusy());
    Settle();

    // New credentials try at once, whatever the back-off.
    accountSetCredentials("ben", "secret-pw-1");
    EXPECT_NE(SignIn(failed), nullptr);
}

TEST_F(TvAccount, TheSamePairAgainKeepsTheBackOffButALoginOverTheLimitIsAlwaysNew) {
    bool failed = false;
    const auto failOnce = [&](const char* login) {
        accountSetCredentials(login, "not-the-password");
        EXPECT_EQ(SignIn(failed), nullptr);
        EXPECT_TRUE(failed);
        Settle();
        accountClearErrors();
        // The 5 s back-off now runs; only a pair unlike the stored one gets past it.
        accountSetCredentials(login, "not-the-password");
        return accountGetTicket(&failed) == nullptr && !failed && accountIsBusy();
    };
    EXPECT_FALSE(failOnce("dee@example.net"));
    EXPECT_EQ(accountGetError(), kTvFailed);

    // Stored cut to 63 characters, so the 70 given never equal what is held.
    const std::string longLogin(70, 'd');
    EXPECT_TRUE(failOnce(longLogin.c_str()));
    Settle();
}

TEST_F(TvAccount, AnAccountIdThatIsNoPlainNameFailsTheSignIn) {
    service.SetFaults(R"({"vorlanId": "../x"})");
    Create("cy@example.net", "cy");
    accountSetCredentials("cy", "secret-pw-1");
    bool failed = false;
    EXPECT_EQ(SignIn(failed), nullptr);
    EXPECT_TRUE(failed);
    EXPECT_EQ(accountGetError(), kTvFailed);
    EXPECT_EQ(accountGetAccountId(), nullptr);
    EXPECT_EQ(accountTicketField(kTvTicketVorlanId), nullptr);

    // The store's local copy, named after the account, is not written either, inside the user folder or beside it.
    test::TempDir folder;
    Platform::SetRootFolders(folder.Path("bundle/"), folder.Path("user/"));
    std::filesystem::create_directories(folder.Path("user"));
    TvSaveData& store = TvSaveData::instance();
    store.reset();
    const std::string cloud = R"({"saveData":{}})";
    store.onReceived({cloud.begin(), cloud.end()});
    store.setInt("pp_version", 1);
    store.update(1.5f);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("user")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x.dat")));
    store.reset();
    Platform::SetRootFolders("", "");
}

TEST_F(TvAccount, CreationAndResetReportTheServiceAnswer) {
    Create("dee@example.net", "dee");
    EXPECT_EQ(accountCreate("dee@example.net", "pw", "dee2", "1990/05/17", 1, "GB"), 1);
    EXPECT_EQ(accountCreate("x@example.net", "pw", "x", "1990/05/17", 1, "GB"), 0); // busy
    Settle();
    EXPECT_EQ(accountGetError(), kTvEmailTaken);
    // An error page of another status is sealed too, and is opened for its error pair.
    service.SetFaults(R"({"errorStatus": 409})");
    EXPECT_EQ(accountCreate("dee@example.net", "pw", "dee2", "1990/05/17", 1, "GB"), 1);
    Settle();
    EXPECT_EQ(accountGetError(), kTvEmailTaken);
    service.SetFaults("{}");
    EXPECT_EQ(accountCreate("x@example.net", "", "x", "1990/05/17", 1, "GB"), 1);
    Settle();
    EXPECT_EQ(accountGetError(), kTvMissingArguments);

    struct Case {
        const char* email;
        const char* faults;
        int32_t error;
    };
    const Case cases[] = {
        {"dee@example.net", "{}", kTvOk},
        {"nobody@example.net", "{}", kTvNoSuchEmail},
        {"nobody@example.net", R"({"errorStatus": 404})", kTvNoSuchEmail},
        // A reply that never arrives is a lost connection; one without an error pair is an unknown error.
        {"dee@example.net", R"({"drop": true})", kTvNoTicketOrStatus},
        {"dee@example.net", R"({"status": 503})", kTvFailed},
    };
    for (const Case& c : cases) {
        service.SetFaults(c.faults);
        ASSERT_EQ(accountRequestResetPassword(c.email), 1);
        ASSERT_TRUE(test::AccountServiceFixture::PumpUntil([] { return !accountIsBusy(); }, accountUpdate));
        EXPECT_EQ(accountGetError(), c.error) << c.email << " " << c.faults;
    }
    EXPECT_THAT(service.RequestLog(), Not(HasSubstr("secret-pw-1")));
}

} // namespace
