// The account-details page: its own checks, the account request, and the way back to signing in.
#include "PageHelpers.h"

#include "support/AccountServiceFixture.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/common/ToggleButton.h"
#include "tavira/screens/AccountDetails.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/SignIn.h"

#include <gmock/gmock.h>

namespace {

using test::AccountScreens;
using namespace test;
using test::AccountServiceFixture;
using testing::HasSubstr;
using testing::Not;

struct DetailsPage {
    AccountScreens pages;
    TaviraAccountDetails& page = PageOf<TaviraAccountDetails>(pages, TAVIRA_SCREEN_ACCOUNT_DETAILS);

    DetailsPage() { ShowPage(pages, TAVIRA_SCREEN_ACCOUNT_DETAILS); }

    void Fill(const std::string& nickname, const std::string& email, const std::string& password,
              const std::string& confirmation) {
        Type(*page.getNicknameInput(), nickname);
        Type(*page.getEmailInput(), email);
        Type(*page.getPasswordInput(), password);
        Type(*page.getConfirmInput(), confirmation);
    }
    void Submit() { pages.Tap(*page.getSubmitButton()); }
};

/// Seconds of ticks after which the sign-up cool-down is over.
constexpr int kCooldownTicks = 310;

TEST(AccountDetailsPage, SpacesInTheAddressAndPasswordsThatDifferAreRefusedHere) {
    struct Case {
        const char* email;
        const char* password;
        const char* confirmation;
        const char* title;
        const char* message;
        const char* emailAfter;
        bool reachesService;
    };
    const Case cases[] = {
        {"two words@example.com", "tide", "tide", "SignUpFailed", "InvalidEmailAddressEntered", "", false},
        {"a@example.com", "Tide", "tide", "SignUpFailed", "PasswordsDoNotMatch", "a@example.com", false},
        // Empty passwords pass here; the account module wants one before it asks the service.
        {"b@example.com", "", "", "FailedCreatingAccountKey", "InvalidLoginDetails", "b@example.com", false},
        // No at sign is the service's to judge; this one takes it, and the page is emptied after the alert.
        {"no-at-sign", "tide", "tide", "SignUpSuccessful", "SignInToUseApp", "", true},
    };
    AccountServiceFixture service;
    ASSERT_TRUE(service.Ready());
    DetailsPage d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        ShowPage(d.pages, TAVIRA_SCREEN_ACCOUNT_DETAILS);
        d.page.reset();
        d.Fill("Harbourmaster", c.email, c.password, c.confirmation);
        d.Submit();
        d.pages.TickUntil([&] { return d.page.canGoBack(); });
        EXPECT_EQ(Alert(d.pages), Texts(c.title, c.message));
        CloseAlert(d.pages);
        EXPECT_EQ(d.page.getEmailInput()->getEnteredText(), c.emailAfter);
        const bool sent = service.RequestLog().find("CreateAccount") != std::string::npos;
        EXPECT_EQ(sent, c.reachesService);
        d.pages.Tick(kCooldownTicks);
    }
}

TEST(AccountDetailsPage, ANewAccountGoesToTheSignInPageAndTheSignUpPagesStartEmpty) {
    AccountServiceFixture service;
    ASSERT_TRUE(service.Ready());
    DetailsPage d;
    auto& policies = PageOf<TaviraOnlinePolicies>(d.pages, TAVIRA_SCREEN_ONLINE_POLICIES);
    policies.privacyAccepted = policies.tosAccepted = true;
    d.Fill("Harbourmaster", "harbour@example.com", "tide", "tide");
    d.page.getNewsletterToggle()->setToggled(true);
    d.Submit();
    ASSERT_TRUE(d.pages.TickUntil([&] { return d.page.canGoBack(); }));
    EXPECT_EQ(Alert(d.pages), Texts("SignUpSuccessful", "SignInToUseApp"));
    EXPECT_THAT(service.RequestLog(), HasSubstr(R"("nickname": "Harbourmaster")"));
    EXPECT_THAT(service.RequestLog(), Not(HasSubstr("tide")));

    CloseAlert(d.pages);
    Settle(d.pages);
    EXPECT_EQ(d.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_SIGN_IN);
    auto& signIn = PageOf<TaviraSignIn>(d.pages, TAVIRA_SCREEN_SIGN_IN);
    EXPECT_EQ(signIn.getEmailInput()->getKeptText(), "harbour@example.com");
    EXPECT_EQ(d.page.getEmailInput()->getEnteredText(), "");
    EXPECT_EQ(d.page.getNicknameInput()->getEnteredText(), "");
    EXPECT_FALSE(d.page.getNewsletterToggle()->isToggled());
    EXPECT_FALSE(policies.privacyAccepted || policies.tosAccepted);
}

TEST(AccountDetailsPage, TheServiceRefusalIsShownWithItsOwnTextAndTheEntriesStay) {
    AccountServiceFixture service;
    ASSERT_TRUE(service.Ready());
    DetailsPage d;
    ASSERT_TRUE(CreateAccountOnService(d.pages, "harbour@example.com", "tide", "Someone"));
    d.pages.Tick(kCooldownTicks);
    d.Fill("Harbourmaster", "harbour@example.com", "tide", "tide");
    d.Submit();
    ASSERT_TRUE(d.pages.TickUntil([&] { return d.page.canGoBack(); }));
    EXPECT_EQ(Alert(d.pages), Texts("FailedCreatingAccountKey", "AccountEmailExists"));
    CloseAlert(d.pages);
    EXPECT_EQ(d.page.getEmailInput()->getEnteredText(), "harbour@example.com");
    EXPECT_EQ(d.page.getNicknameInput()->getEnteredText(), "Harbourmaster");
}

// The 30 s cool-down after a submit: the button counts down at half alpha and takes no taps until it is over.
TEST(AccountDetailsPage, ASubmitWithinTheCooldownDoesNothing) {
    DetailsPage d;
    d.Fill("Harbourmaster", "harbour@example.com", "tide", "tide");
    d.Submit();
    d.pages.Tick(20);
    ASSERT_TRUE(d.page.canGoBack()); // no hosts: the request failed
    CloseAlert(d.pages);
    EXPECT_EQ(d.page.getSubmitButton()->getAlpha(), 0.5f);
    d.Submit();
    EXPECT_TRUE(d.page.canGoBack());
    d.pages.Tick(kCooldownTicks);
    EXPECT_EQ(d.page.getSubmitButton()->getAlpha(), 1.0f);
    d.Submit();
    EXPECT_FALSE(d.page.canGoBack());
}

TEST(AccountDetailsPage, BackWaitsForAnOutstandingRequestEvenAfterARefusedOne) {
    {
        DetailsPage d;
        d.Fill("Harbourmaster", "harbour@example.com", "tide", "tide");
        d.Submit();
        d.pages.Tap(*d.page.getBackButton());
        d.pages.Tick();
        EXPECT_EQ(d.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_ACCOUNT_DETAILS);
    }
    // An earlier creation of the page is still outstanding, so the facade refuses this one at once. The earlier one
    // keeps the page from going back until it ends, as it does here with no hosts set.
    DetailsPage d;
    d.pages.Tick(kCooldownTicks); // the first page's submit started the sign-up cool-down
    TaviraServices::instance().createAccount("x@example.com", "p", "x", "1/1/1990", "GB", 0, &d.page);
    d.Fill("Harbourmaster", "harbour@example.com", "tide", "tide");
    d.Submit();
    EXPECT_FALSE(d.page.canGoBack());
    d.pages.Tap(*d.page.getBackButton());
    EXPECT_EQ(d.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_ACCOUNT_DETAILS);

    ASSERT_TRUE(d.pages.TickUntil([&] { return d.page.canGoBack(); }));
    d.pages.DismissAlerts();
    d.pages.Tap(*d.page.getBackButton());
    Settle(d.pages);
    EXPECT_EQ(d.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_ONLINE_POLICIES);
}

TEST(AccountDetailsPage, TheNicknameTakesSixteenCharacters) {
    DetailsPage d;
    for (const char letter : std::string("abcdefghijklmnopqrstu")) {
        Type(*d.page.getNicknameInput(), std::string(1, letter));
    }
    EXPECT_EQ(d.page.getNicknameInput()->getEnteredText(), "abcdefghijklmnop");
}

} // namespace
