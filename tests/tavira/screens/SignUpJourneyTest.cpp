// A player who has no account signs up through every page, by taps and typing, and then signs in with it.
#include "AccountScreens.h"
#include "PageHelpers.h"

#include "support/AccountServiceFixture.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/screens/AccountDetails.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/PolicyScreen.h"
#include "tavira/screens/SignIn.h"
#include "tavira/screens/SignUp.h"

#include <gmock/gmock.h>

namespace {

using namespace test;
using testing::HasSubstr;

// Walks a new player from the sign-in page to a saved game in the cloud, with a loopback service
// and the real pages. Journey publishes the country list and both legal documents, builds the
// pages and supplies the tap-and-wait steps; the test then follows the pages in order, since each
// one opens the next. The service is told to give out this account id, so the cloud path is known
// beforehand: members/tvharbour1/Shared/zrkntr/savedata.json.
constexpr const char* kAccountId = "tvharbour1";

// The service is declared before the screens so that it is destroyed after them, and the pages
// never outlive the server they talk to.
struct Journey {
    AccountServiceFixture service;
    std::unique_ptr<AccountScreens> screens;

    // Gives false when the service is not up or the country list never arrives. The files are
    // published before the screens are built, so the first requests already find them.
    bool Start() {
        if (!service.Ready()) {
            return false;
        }
        service.SetFaults(std::string(R"({"vorlanId": ")") + kAccountId + R"("})");
        service.WritePublicFile("global/tv/countries/en.xml",
                                R"(<Countries><Status>1</Status><Country Code="GB" Name="United Kingdom"/>
                                   <Country Code="AD" Name="Andorra"/></Countries>)");
        service.WritePublicFile("titles/zrkntr/ios/legal/pp/pp_en.xml",
                                "<Doc><Version>3</Version><Text>The privacy policy.</Text></Doc>");
        service.WritePublicFile("titles/zrkntr/ios/legal/tos/tos_en.xml",
                                "<Doc><Version>7</Version><Text>The terms of service.</Text></Doc>");
        screens = std::make_unique<AccountScreens>();
        Settle(*screens);
        // The sign-in page refuses its buttons until the country list is in.
        return screens->TickUntil([this] { return screens->SignUp().countriesLoaded; });
    }
    // The result is taken before settling, so it tells whether the page came up within the wait
    // and not what is shown afterwards.
    bool TapUntil(hal::Button& button, int page) {
        screens->Tap(button);
        const bool reached = screens->TickUntil([&] { return screens->Showing(page); });
        Settle(*screens);
        return reached;
    }
    /// Opens the document from the policies page, waits for it and closes it again.
    bool Read(hal::Button& documentButton) {
        auto& viewer = PageOf<TaviraPolicyScreen>(*screens, TAVIRA_SCREEN_POLICY);
        // The conditions run left to right and stop at the first failure, so the viewer is closed
        // only once its document has loaded.
        return TapUntil(documentButton, TAVIRA_SCREEN_POLICY) &&
               screens->TickUntil([&] { return viewer.isDocumentLoaded(); }) &&
               TapUntil(*viewer.getCloseButton(), TAVIRA_SCREEN_ONLINE_POLICIES);
    }
};

TEST(AccountJourney, ASignUpThroughEveryPageThenASignInReachTheHostOnceAndTheReadVersionsReachTheCloud) {
    Journey j;
    ASSERT_TRUE(j.Start());
    AccountScreens& screens = *j.screens;
    ASSERT_TRUE(j.TapUntil(*screens.SignIn().getSignUpButton(), TAVIRA_SCREEN_SIGN_UP));

    TaviraSignUp& birth = screens.SignUp();
    Type(*birth.getDayInput(), "5");
    Type(*birth.getMonthInput(), "6");
    Type(*birth.getYearInput(), "1990");
    ASSERT_TRUE(j.TapUntil(*birth.getSubmitButton(), TAVIRA_SCREEN_ONLINE_POLICIES));

    auto& policies = PageOf<TaviraOnlinePolicies>(screens, TAVIRA_SCREEN_ONLINE_POLICIES);
    ASSERT_TRUE(j.Read(*policies.getPrivacyButton()));
    // There is no agree button until both documents have been read. Checking between the two reads
    // shows that the privacy policy alone is not enough.
    EXPECT_FALSE(policies.getAgreeButton());
    ASSERT_TRUE(j.Read(*policies.getTosButton()));
    ASSERT_TRUE(policies.getAgreeButton());
    ASSERT_TRUE(j.TapUntil(*policies.getAgreeButton(), TAVIRA_SCREEN_ACCOUNT_DETAILS));

    auto& details = PageOf<TaviraAccountDetails>(screens, TAVIRA_SCREEN_ACCOUNT_DETAILS);
    Type(*details.getNicknameInput(), "Harbourmaster");
    Type(*details.getEmailInput(), "harbour@example.com");
    Type(*details.getPasswordInput(), "tide and time");
    Type(*details.getConfirmInput(), "tide and time");
    // A plain tap, because an alert comes before the next page: the sign-in page is awaited only
    // after that alert is closed.
    screens.Tap(*details.getSubmitButton());
    EXPECT_EQ(Alert(screens), Texts("SignUpSuccessful", "SignInToUseApp"));
    CloseAlert(screens);
    ASSERT_TRUE(screens.TickUntil([&] { return screens.Showing(TAVIRA_SCREEN_SIGN_IN); }));
    // Day 5 and month 6 appear month first here, while the age check in SignUpTest sends the year
    // first, as in 1990/2/31.
    EXPECT_THAT(j.service.RequestLog(), HasSubstr(R"("dob": "6/5/1990")"));

    // The new login waits in the sign-in page's fields.
    Settle(screens);
    screens.Tap(*screens.SignIn().getSignInButton());
    ASSERT_TRUE(screens.TickUntil([&] { return screens.host.signedInCalls > 0; }));
    const std::string cloud = "members/" + std::string(kAccountId) + "/Shared/zrkntr/savedata.json";
    // The result of this wait is not checked: if the file never comes, its text is empty and the
    // last expectation fails.
    screens.TickUntil([&] { return !j.service.ServerFile(cloud).empty(); });
    // Read after the wait for the cloud file, so a second sign-in call made during those ticks
    // would be caught too.
    EXPECT_EQ(screens.host.signedInCalls, 1);
    EXPECT_THAT(j.service.ServerFile(cloud), testing::AllOf(HasSubstr("pp_version"), HasSubstr("tos_version")));
}

} // namespace
