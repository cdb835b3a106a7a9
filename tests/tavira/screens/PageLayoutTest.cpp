// The forgotten-password, account-details and both policy pages keep every element inside the window in every
// language; the English pages are also kept as pictures to look at.
#include "PageHelpers.h"

#include "support/Paths.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/screens/AccountDetails.h"
#include "tavira/screens/ForgottenPassword.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/PolicyScreen.h"
#include "tavira/screens/ScreenLayout.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using test::AccountScreens;
using namespace test;

constexpr const char* kLanguages[] = {"en", "de", "es", "fr", "it", "ja", "ko", "ru"};

/// Each page as the player sees it at its fullest.
void ShowAtItsFullest(AccountScreens& pages, TaviraScreenId id) {
    if (id == TAVIRA_SCREEN_ONLINE_POLICIES) {
        auto& policies = PageOf<TaviraOnlinePolicies>(pages, id);
        policies.privacyAccepted = policies.tosAccepted = true;
        policies.refresh();
    }
    ShowPage(pages, id);
    if (id == TAVIRA_SCREEN_POLICY) {
        auto& viewer = PageOf<TaviraPolicyScreen>(pages, id);
        pages.Flow().showPolicy(1);
        pages.Tick(10);
        pages.DismissAlerts();
        std::string text;
        for (int line = 0; line < 30; ++line) {
            text += hal::Localisation::getStringForKey("NewLetterDescriptionKey") + "\n";
        }
        viewer.legalDocReceived("tos", text, 1);
    }
    pages.Tick(3);
}

TEST(AccountPageLayout, EveryElementLiesInsideTheWindowInEveryLanguage) {
    const TaviraScreenId ids[] = {TAVIRA_SCREEN_FORGOTTEN_PASSWORD, TAVIRA_SCREEN_ACCOUNT_DETAILS,
                                  TAVIRA_SCREEN_ONLINE_POLICIES, TAVIRA_SCREEN_POLICY};
    for (const char* language : kLanguages) {
        AccountScreens pages(language);
        for (const TaviraScreenId id : ids) {
            SCOPED_TRACE(testing::Message() << language << " page " << id);
            ShowAtItsFullest(pages, id);
            EXPECT_THAT(OutsideWindow(*pages.Flow().getScreen(id)), testing::IsEmpty());
        }
    }
}

TEST(AccountPageLayout, TheEnglishPagesArePicturedForALook) {
    const std::filesystem::path folder = test::BuildDir() / "account-pages";
    std::filesystem::create_directories(folder);
    PictureWindow window;
    AccountScreens pages;
    const std::pair<TaviraScreenId, const char*> shots[] = {
        {TAVIRA_SCREEN_FORGOTTEN_PASSWORD, "forgotten-password.png"},
        {TAVIRA_SCREEN_ACCOUNT_DETAILS, "account-details.png"},
        {TAVIRA_SCREEN_ONLINE_POLICIES, "online-policies.png"},
        {TAVIRA_SCREEN_POLICY, "policy-viewer.png"},
    };
    for (const auto& [id, name] : shots) {
        ShowAtItsFullest(pages, id);
        EXPECT_TRUE(window.Save((folder / name).string())) << name;
    }
}

// A heading too wide for any size stops shrinking at a twentieth of its size instead of shrinking for ever.
TEST(AccountPageLayout, HeadingsShrinkInStepsUntilTheyFitAndNoFurtherThanTheFloor) {
    AccountScreens pages;
    auto& page = PageOf<TaviraForgottenPassword>(pages, TAVIRA_SCREEN_FORGOTTEN_PASSWORD);
    const float full = hal::getScaledFontSize(page, 48.0f);
    const float limit = 0.95f * hal::screenSize.width;
    const auto rightEdge = [](hal::Label& label) { return label.getFrame().position.x + label.getFrame().size.width; };
    for (const int repeats : {1, 3, 400}) {
        SCOPED_TRACE(repeats);
        hal::SmartPointer<hal::Label> heading(new hal::Label());
        std::string text;
        for (int i = 0; i < repeats; ++i) {
            text += "FORGOTTEN PASSWORD ";
        }
        page.setupLabel(heading, text, TAVIRA_TEXT_LARGE, hal::namedColour::white);
        screens::addRules(*heading, {{hal::RULE_ALIGN_PARENT_LEFT, 0.0f}, {hal::RULE_SHIFT_RIGHT_PERCENT, 5.0f}});
        heading->setTextSize(full);
        heading->disallowWrapping();
        heading->setAutoResize(true);
        const float scale = screens::shrinkToFit(*heading, full);
        if (repeats == 400) {
            EXPECT_NEAR(scale, 0.05f, 1e-4f);
            EXPECT_GE(rightEdge(*heading), limit);
        } else {
            EXPECT_LT(rightEdge(*heading), limit);
            if (scale < 1.0f) {
                // The step before did not fit.
                heading->setTextSize((scale + 0.05f) * full);
                heading->setAutoResize(true);
                heading->layout(true);
                EXPECT_GE(rightEdge(*heading), limit);
            }
        }
        heading->removeFromSuperview();
    }
}

} // namespace
