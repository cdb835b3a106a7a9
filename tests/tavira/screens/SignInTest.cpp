// The sign-in page, as the flow builds it: without hosts, and against the loopback service.

#include "tavira/screens/SignIn.h"

#include "AccountScreens.h"
#include "PageHelpers.h"
#include "support/AccountServiceFixture.h"
#include "support/Paths.h"
#include "tavira/Tavira.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/SecureData.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/common/ToggleButton.h"
#include "tavira/hal/ios/iosDropDownListImpl.h"
#include "tavira/hal/ios/iosViewFactory.h"
#include "tavira/screens/SignUp.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

constexpr const char* kCountries = R"(<Countries><Status>1</Status>
    <Country Code="NO" Name="Norway"/><Country Code="GB" Name="United Kingdom"/></Countries>)";
// Ticks of the 30 s cool-down, with a few to spare.
constexpr int kCooldownTicks = 310;

size_t Count(const std::string& log, const std::string& method) {
    size_t count = 0;
    for (size_t at = log.find(method); at != std::string::npos; at = log.find(method, at + 1)) {
        ++count;
    }
    return count;
}

/// Ticks until the sign-in cool-down is over, noting each caption the button shows on the way.
std::vector<std::string> CountDown(test::AccountScreens& screens) {
    std::vector<std::string> captions;
    for (int tick = 0; tick < kCooldownTicks && !TaviraSignIn::isSignInAllowed(); ++tick) {
        screens.Tick();
        const std::string caption = test::AccountScreens::Caption(*screens.SignIn().getSignInButton());
        if (captions.empty() || captions.back() != caption) {
            captions.push_back(caption);
        }
    }
    return captions;
}

std::vector<std::string> ThirtyDownToOne() {
    std::vector<std::string> seconds;
    for (int second = 30; second >= 1; --second) {
        seconds.push_back(std::to_string(second));
    }
    return seconds;
}

TEST(TaviraSignIn, WithoutHostsSkipStartsTheGame) {
    test::AccountScreens screens;
    screens.Tick(6);
    TaviraSignIn& page = screens.SignIn();
    EXPECT_TRUE(screens.Showing(TAVIRA_SCREEN_SIGN_IN));
    EXPECT_EQ(test::AccountScreens::Caption(*page.getSkipButton()), test::AccountScreens::Text("SkipThisKey"));
    EXPECT_EQ(test::AccountScreens::Caption(*page.getSignUpButton()),
              test::AccountScreens::Text("SignInSignOutButtonKey"));
    EXPECT_EQ(screens.AlertMessage(), "") << "the failed country requests say nothing";

    screens.Tap(*page.getSkipButton());
    EXPECT_EQ(screens.host.startMainGameCalls, 1);
    EXPECT_EQ(screens.host.signedInCalls, 0);
}

// The automatic layout of both pages keeps them whole in every language.
TEST(TaviraSignInLayout, BothPagesLieInsideTheWindowInEveryLanguage) {
    for (const char* language : {"en", "de", "es", "fr", "it", "ja", "ko", "ru"}) {
        SCOPED_TRACE(language);
        test::AccountScreens screens(language);
        test::Settle(screens);
        EXPECT_THAT(test::OutsideWindow(screens.SignIn()), testing::IsEmpty());
        test::ShowPage(screens, TAVIRA_SCREEN_SIGN_UP);
        EXPECT_THAT(test::OutsideWindow(screens.SignUp()), testing::IsEmpty());
    }
}

TEST(TaviraSignInLayout, BothEnglishPagesArePicturedForALook) {
    const std::filesystem::path folder = test::BuildDir() / "account-pages";
    std::filesystem::create_directories(folder);
    test::AccountScreens screens;
    test::PictureWindow window(screens);
    screens.Tick(10);
    EXPECT_TRUE(window.Save((folder / "sign-in.png").string()));
    test::ShowPage(screens, TAVIRA_SCREEN_SIGN_UP);
    EXPECT_TRUE(window.Save((folder / "date-of-birth.png").string()));
}

TEST(TaviraSignIn, AnAttemptWithAnEmptyFieldSaysWhichOneAndStartsNoCooldown) {
    struct Case {
        const char* identifier;
        const char* password;
        const char* message;
    };
    const Case cases[] = {{"", "", "NoEmailOrPasswordEnteredKey"},
                          {"", "pw", "NoEmailEnteredKey"},
                          {"someone", "", "NoPasswordEnteredKey"}};
    test::AccountScreens screens;
    for (const Case& c : cases) {
        screens.SignIn().setCredentials(c.identifier, c.password);
        screens.SignIn().signIn();
        ASSERT_TRUE(screens.WaitForAlert()) << c.message;
        EXPECT_EQ(screens.AlertTitle(), test::AccountScreens::Text("SignInFailed"));
        EXPECT_EQ(screens.AlertMessage(), test::AccountScreens::Text(c.message));
        EXPECT_TRUE(TaviraSignIn::isSignInAllowed());
        EXPECT_EQ(screens.SignIn().getSignInButton()->getAlpha(), 1.0f);
        screens.DismissAlerts();
    }
}

TEST(TaviraSignIn, WithTheNetworkDownAnAttemptStillCoolsDownAndARebuiltPageTakesItOver) {
    test::AccountScreens screens;
    hal::SecureData::setString("email", "someone@example.com");
    hal::SecureData::setString("password", "pw");
    hal::SecureData::setBool("rememberDetails", true);
    screens.Restart();
    TaviraSignIn* page = &screens.SignIn();
    EXPECT_EQ(page->getEmailInput()->getEnteredText(), "someone@example.com");
    EXPECT_TRUE(page->getRememberToggle()->isToggled());
    EXPECT_TRUE(page->autoSignIn(false));

    // Spaces are content.
    page->setCredentials("  ", "pw");
    page->signIn();
    ASSERT_TRUE(screens.WaitForAlert());
    EXPECT_EQ(screens.AlertTitle(), test::AccountScreens::Text("SignInFailed"));
    EXPECT_EQ(screens.AlertMessage(), test::AccountScreens::Text("WIFIDown"));
    EXPECT_FALSE(TaviraSignIn::isSignInAllowed());
    EXPECT_EQ(page->getSignInButton()->getAlpha(), 0.5f);
    page->setCredentials("someone@example.com", "pw");
    EXPECT_FALSE(page->autoSignIn(true)) << "not while cooling down";
    screens.DismissAlerts();
    screens.Tick(50);
    const int remaining = std::stoi(test::AccountScreens::Caption(*page->getSignInButton()));
    EXPECT_LE(remaining, 25);

    screens.Restart();
    page = &screens.SignIn();
    EXPECT_EQ(page->getSignInButton()->getAlpha(), 0.5f);
    std::vector<std::string> captions = CountDown(screens);
    // The new page shows the seconds from the next whole one on.
    if (!captions.empty() && captions.front() == test::AccountScreens::Text("SignInSignInButtonKey")) {
        captions.erase(captions.begin());
    }
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions.front(), std::to_string(remaining - 1)) << "the countdown goes on where it was";
    EXPECT_EQ(captions.back(), test::AccountScreens::Text("SignInSignInButtonKey"));
    EXPECT_EQ(page->getSignInButton()->getAlpha(), 1.0f);
    EXPECT_TRUE(TaviraSignIn::isSignInAllowed());
}

TEST(TaviraSignIn, TheToggleStoresAutomaticSignIn) {
    test::AccountScreens screens;
    hal::ToggleButton& toggle = *screens.SignIn().getRememberToggle();
    ASSERT_FALSE(toggle.isToggled());
    screens.Tick(6);
    toggle.controlEventTouchUpInside();
    EXPECT_TRUE(toggle.isToggled());
    EXPECT_TRUE(hal::SecureData::getBool("rememberDetails"));
}

TEST(TaviraSignIn, CountryFailuresAreRetriedOnceThenReported) {
    test::AccountScreens screens;
    // The sign-up page's own request and its retry fail first.
    ASSERT_TRUE(screens.TickUntil(
        [&] { return screens.SignUp().countriesRetried && !TaviraServices::instance().isGetCountriesPending(); }));
    screens.SignIn().setCredentials("someone", "pw");
    screens.Tap(*screens.SignIn().getSignInButton());
    ASSERT_TRUE(screens.WaitForAlert());
    EXPECT_EQ(screens.AlertTitle(), test::AccountScreens::Text("FailedToGetCountriesTitle"));
    EXPECT_EQ(screens.AlertMessage(), test::AccountScreens::Text("FailedToGetCountriesDescription"));
    EXPECT_TRUE(TaviraSignIn::isSignInAllowed()) << "no attempt was made";
    EXPECT_FALSE(TaviraServices::instance().isGetCountriesPending());
}

// A tap while the sign-in page's own country request is on its way: its next request is refused at once, the retry
// too, and the failure is shown; the request already under way is the last one asked for.
TEST(TaviraSignInCountries, ATapWhileThePagesOwnRequestRunsIsReportedAtOnce) {
    test::AccountServiceFixture service; // serves no country list
    ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
    test::AccountScreens screens;
    ASSERT_TRUE(screens.TickUntil(
        [&] { return screens.SignUp().countriesRetried && !TaviraServices::instance().isGetCountriesPending(); }));
    ASSERT_EQ(Count(service.RequestLog(), "/countries/"), 2u) << "the sign-up page's own request and its retry";

    TaviraSignIn& page = screens.SignIn();
    screens.Tap(*page.getSignInButton());
    ASSERT_TRUE(TaviraServices::instance().isGetCountriesPending()) << "the page asks for the list itself";
    EXPECT_EQ(screens.AlertMessage(), "");
    screens.Tap(*page.getSignUpButton());
    ASSERT_TRUE(screens.WaitForAlert());
    EXPECT_EQ(screens.AlertTitle(), test::AccountScreens::Text("FailedToGetCountriesTitle"));
    screens.TickUntil([] { return false; }, 40);
    EXPECT_EQ(Count(service.RequestLog(), "/countries/"), 3u) << "the retry was spent on the refused request";
    EXPECT_TRUE(screens.Showing(TAVIRA_SCREEN_SIGN_IN));
}

class TaviraSignInService : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Ready()) << "the loopback account service did not start";
        service.WritePublicFile("global/tv/countries/en.xml", kCountries);
    }

    test::AccountServiceFixture service;
};

TEST_F(TaviraSignInService, AWrongPasswordShowsIncorrectLoginDetailsAndTheButtonCountsDown) {
    test::AccountScreens screens;
    ASSERT_TRUE(screens.TickUntil([&] { return screens.SignUp().countriesLoaded; }));
    TaviraSignIn& page = screens.SignIn();
    page.setCredentials("nobody@example.com", "wrong password");
    screens.Tap(*page.getSignInButton());
    EXPECT_EQ(page.getSignInButton()->getAlpha(), 0.5f);
    ASSERT_TRUE(screens.WaitForAlert(200));
    EXPECT_EQ(screens.AlertTitle(), test::AccountScreens::Text("SignInFailed"));
    EXPECT_EQ(screens.AlertMessage(), test::AccountScreens::Text("IncorrectLoginDetails"));
    EXPECT_EQ(screens.host.signInFailedCalls, 1);
    EXPECT_EQ(screens.host.signedInCalls, 0);
    screens.DismissAlerts();

    // A second tap within the 30 s does nothing.
    screens.Tap(*page.getSignInButton());
    screens.Tick(20);
    EXPECT_EQ(Count(service.RequestLog(), "CreateTicketTv3"), 1u);
    EXPECT_EQ(page.getSignInButton()->getAlpha(), 0.5f);

    std::vector<std::string> captions = CountDown(screens);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), test::AccountScreens::Text("SignInSignInButtonKey"));
    captions.pop_back();
    const std::vector<std::string> all = ThirtyDownToOne();
    EXPECT_EQ(captions, std::vector<std::string>(all.end() - static_cast<long>(captions.size()), all.end()))
        << "whole seconds, counting down to 1";
    EXPECT_GE(captions.size(), 20u);
    EXPECT_EQ(page.getSignInButton()->getAlpha(), 1.0f);
}

// A tap while the sign-up page's own country request is on its way is refused with the country alert and then
// dropped; the list still arrives, and the next tap goes through.
TEST_F(TaviraSignInService, ATapWhileTheCountryListIsComingIsRefusedAndTheNextGoesThrough) {
    enum Tapped { SIGN_IN, SIGN_UP };
    for (const Tapped tapped : {SIGN_IN, SIGN_UP}) {
        test::AccountScreens screens;
        ASSERT_TRUE(TaviraServices::instance().isGetCountriesPending());
        TaviraSignIn& page = screens.SignIn();
        page.setCredentials("nobody@example.com", "wrong password");
        const size_t attempts = Count(service.RequestLog(), "CreateTicketTv3");
        hal::Button& button = tapped == SIGN_IN ? *page.getSignInButton() : *page.getSignUpButton();
        screens.Tap(button);
        ASSERT_TRUE(screens.WaitForAlert());
        EXPECT_EQ(screens.AlertTitle(), test::AccountScreens::Text("FailedToGetCountriesTitle"));
        EXPECT_EQ(screens.AlertMessage(), test::AccountScreens::Text("FailedToGetCountriesDescription"));
        ASSERT_TRUE(screens.TickUntil([&] { return screens.SignUp().countriesLoaded; }));
        screens.DismissAlerts();
        screens.Tick(10);
        EXPECT_EQ(Count(service.RequestLog(), "CreateTicketTv3"), attempts) << "the refused tap was dropped";
        EXPECT_TRUE(screens.Showing(TAVIRA_SCREEN_SIGN_IN));
        EXPECT_TRUE(TaviraSignIn::isSignInAllowed());

        const hal::DropDownList& list = *screens.SignUp().getCountryList();
        auto* platform =
            dynamic_cast<iosDropDownListImpl*>(ViewFactoryHolder::GetFactory()->getView(list.getPlatformHandle()));
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->getDataSource().count(), 2);

        screens.Tap(button);
        if (tapped == SIGN_IN) {
            ASSERT_TRUE(screens.TickUntil([&] { return Count(service.RequestLog(), "CreateTicketTv3") > attempts; }));
            ASSERT_TRUE(screens.WaitForAlert(200));
            EXPECT_EQ(screens.AlertMessage(), test::AccountScreens::Text("IncorrectLoginDetails"));
            screens.DismissAlerts();
            CountDown(screens);
        } else {
            ASSERT_TRUE(screens.TickUntil([&] { return screens.Showing(TAVIRA_SCREEN_SIGN_UP); }));
            EXPECT_EQ(screens.AlertMessage(), "");
        }
    }
}

} // namespace
