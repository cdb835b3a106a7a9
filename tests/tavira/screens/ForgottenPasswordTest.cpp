// The forgotten-password page: what it sends, and how each answer of the service reads to the player.
#include "PageHelpers.h"

#include "support/AccountServiceFixture.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/screens/ForgottenPassword.h"

#include <gmock/gmock.h>

namespace {

using test::AccountScreens;
using namespace test;
using test::AccountServiceFixture;
using testing::HasSubstr;
using testing::Not;

struct ResetPage {
    AccountServiceFixture service;
    AccountScreens pages;
    TaviraForgottenPassword& page = PageOf<TaviraForgottenPassword>(pages, TAVIRA_SCREEN_FORGOTTEN_PASSWORD);

    ResetPage() { ShowPage(pages, TAVIRA_SCREEN_FORGOTTEN_PASSWORD); }

    /// Types the address and taps reset; answers the alert that follows.
    std::pair<std::string, std::string> Request(const std::string& email) {
        Type(*page.getEmailInput(), email);
        pages.Tap(*page.getResetButton());
        pages.TickUntil([] { return hal::AlertBox::instance()->isShowing(); });
        return Alert(pages);
    }
};

TEST(ForgottenPasswordPage, AnEmptyFieldIsRefusedAndAnyOtherAddressGoesOutAsTyped) {
    ResetPage reset;
    ASSERT_TRUE(reset.service.Ready());
    EXPECT_EQ(reset.Request(""), Texts("PasswordRequestFailedKey", "NoEmailEnteredKey"));
    CloseAlert(reset.pages);
    EXPECT_THAT(reset.service.RequestLog(), Not(HasSubstr("RequestResetPassword")));

    // No account has the address: the answer reads as sent all the same, so that it does not tell which exist.
    EXPECT_EQ(reset.Request(" no at sign "), Texts("PasswordRequestSentKey", "PasswordRequestSentDesKey"));
    EXPECT_THAT(reset.service.RequestLog(), HasSubstr(R"("email": " no at sign ")"));
}

// A reset that the service carried out and one for an address without an account read the same. Closing the sent
// alert leads back to sign-in; closing the failure's alert, which the flow screen receives, leaves the page open.
TEST(ForgottenPasswordPage, BothAnswersReadAsSentAndOnlyACarriedOutResetLeadsBackToSignIn) {
    ResetPage reset;
    ASSERT_TRUE(reset.service.Ready());
    ASSERT_TRUE(CreateAccountOnService(reset.pages, "someone@example.com", "tide", "Someone"));
    struct Case {
        const char* email;
        int32_t screenAfterClose;
    };
    const Case cases[] = {
        {"nobody@example.com", TAVIRA_SCREEN_FORGOTTEN_PASSWORD},
        {"someone@example.com", TAVIRA_SCREEN_SIGN_IN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        ShowPage(reset.pages, TAVIRA_SCREEN_FORGOTTEN_PASSWORD);
        reset.page.getEmailInput()->setText("");
        reset.pages.Tick(40); // past the account module's pause of 32 ticks after each request
        EXPECT_EQ(reset.Request(c.email), Texts("PasswordRequestSentKey", "PasswordRequestSentDesKey"));
        CloseAlert(reset.pages);
        Settle(reset.pages);
        EXPECT_EQ(reset.pages.Flow().getCurrentScreenId(), c.screenAfterClose);
    }
}

TEST(ForgottenPasswordPage, ALostConnectionSaysNotSentAndOtherFailuresReadAsSent) {
    struct Case {
        int32_t code;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {-2, "ConnectionFailure", "PresenceFailure"},
        {-200, "PasswordRequestSentKey", "PasswordRequestSentDesKey"},
        {-34, "PasswordRequestSentKey", "PasswordRequestSentDesKey"},
        {-15, "PasswordRequestSentKey", "PasswordRequestSentDesKey"},
        {-1, "PasswordRequestSentKey", "PasswordRequestSentDesKey"},
    };
    AccountScreens pages;
    auto& page = PageOf<TaviraForgottenPassword>(pages, TAVIRA_SCREEN_FORGOTTEN_PASSWORD);
    ShowPage(pages, TAVIRA_SCREEN_FORGOTTEN_PASSWORD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        page.resetPasswordFailed(c.code);
        EXPECT_EQ(Alert(pages), Texts(c.title, c.message));
        CloseAlert(pages);
    }
}

TEST(ForgottenPasswordPage, AServiceThatNeverAnswersIsALostConnection) {
    ResetPage reset;
    ASSERT_TRUE(reset.service.Ready());
    reset.service.SetFaults(R"({"drop": true})");
    EXPECT_EQ(reset.Request("someone@example.com"), Texts("ConnectionFailure", "PresenceFailure"));
}

} // namespace
