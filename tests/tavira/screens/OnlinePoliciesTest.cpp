// The online-policies page: the two documents' acceptance, the agree elements, and the ways back.
#include "PageHelpers.h"

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/ToggleButton.h"
#include "tavira/screens/OnlinePolicies.h"

#include <gtest/gtest.h>

namespace {

using test::AccountScreens;
using namespace test;

struct PoliciesPage {
    AccountScreens pages;
    TaviraOnlinePolicies& page = PageOf<TaviraOnlinePolicies>(pages, TAVIRA_SCREEN_ONLINE_POLICIES);

    PoliciesPage() { ShowPage(pages, TAVIRA_SCREEN_ONLINE_POLICIES); }

    void Accept(bool privacy, bool terms) {
        page.privacyAccepted = privacy;
        page.tosAccepted = terms;
        page.refresh();
    }
    /// Whether the agree button and its sentence are on the page.
    bool AgreeShown() const {
        const bool button = page.getAgreeButton() && page.getAgreeButton()->getSuperview() == &page;
        const bool label = page.getAgreeLabel() && page.getAgreeLabel()->getSuperview() == &page;
        EXPECT_EQ(button, label);
        return button;
    }
};

TEST(OnlinePoliciesPage, OnlyBothDocumentsReadBringTheAgreeButton) {
    PoliciesPage p;
    struct Case {
        bool privacy;
        bool terms;
        bool agree;
    };
    for (const Case c :
         {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.privacy << c.terms);
        p.Accept(c.privacy, c.terms);
        EXPECT_EQ(p.AgreeShown(), c.agree);
        EXPECT_EQ(p.page.getPrivacyToggle()->isToggled(), c.privacy);
        EXPECT_EQ(p.page.getTosToggle()->isToggled(), c.terms);
    }
}

TEST(OnlinePoliciesPage, ResetForgetsBothDocumentsButNotTheUpdateMode) {
    PoliciesPage p;
    p.Accept(true, true);
    p.page.updateMode = true;
    p.page.reset();
    EXPECT_FALSE(p.page.privacyAccepted || p.page.tosAccepted);
    EXPECT_FALSE(p.AgreeShown());
    EXPECT_FALSE(p.page.getPrivacyToggle()->isToggled());
    EXPECT_TRUE(p.page.updateMode);
}

// The tick on each document button lets taps through to the button, which opens the document.
TEST(OnlinePoliciesPage, TheTicksTakeNoTapsAndTheButtonsOpenTheirDocument) {
    PoliciesPage p;
    EXPECT_FALSE(p.page.getPrivacyToggle()->isUserInteractionEnabled());
    EXPECT_EQ(p.page.getPrivacyToggle()->getSuperview(), p.page.getPrivacyButton().get());
    p.pages.Tap(*p.page.getTosButton());
    Settle(p.pages);
    EXPECT_EQ(p.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_POLICY);
}

TEST(OnlinePoliciesPage, BackWhileSigningUpForgetsTheDocumentsAndBackFromAnUpdateSignsOut) {
    {
        PoliciesPage p;
        p.Accept(true, true);
        p.pages.Tap(*p.page.getBackButton());
        Settle(p.pages);
        EXPECT_EQ(p.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_SIGN_UP);
        EXPECT_FALSE(p.page.privacyAccepted || p.page.tosAccepted);
        EXPECT_FALSE(p.AgreeShown());
    }
    PoliciesPage p;
    TaviraServices::instance().signedIn = true;
    p.page.updateMode = true;
    p.pages.Tap(*p.page.getBackButton());
    Settle(p.pages);
    EXPECT_EQ(p.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_SIGN_IN);
    EXPECT_FALSE(p.page.updateMode);
    EXPECT_FALSE(TaviraServices::instance().signedIn);
}

TEST(OnlinePoliciesPage, AgreeingLeadsToTheAccountDetailsWhenSigningUp) {
    PoliciesPage p;
    p.Accept(true, true);
    p.pages.Tap(*p.page.getAgreeButton());
    Settle(p.pages);
    EXPECT_EQ(p.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_ACCOUNT_DETAILS);
}

} // namespace
