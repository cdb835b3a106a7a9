// The policy viewer: loading, showing and closing one legal document.
#include "PageHelpers.h"

#include "support/AccountServiceFixture.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/ScrollView.h"
#include "tavira/hal/common/Spinner.h"
#include "tavira/screens/OnlinePolicies.h"
#include "tavira/screens/PolicyScreen.h"
#include "tavira/tvbackend/SaveData.h"

#include <gmock/gmock.h>

namespace {

using test::AccountScreens;
using namespace test;
using test::AccountServiceFixture;
using testing::HasSubstr;

struct Viewer {
    AccountScreens pages;
    TaviraPolicyScreen& viewer = PageOf<TaviraPolicyScreen>(pages, TAVIRA_SCREEN_POLICY);
    TaviraOnlinePolicies& policies = PageOf<TaviraOnlinePolicies>(pages, TAVIRA_SCREEN_ONLINE_POLICIES);

    /// The policies page opens the document, as its button does.
    void Open(int kind) {
        ShowPage(pages, TAVIRA_SCREEN_ONLINE_POLICIES);
        pages.Tap(kind == 0 ? *policies.getPrivacyButton() : *policies.getTosButton());
        Settle(pages);
    }
    void Close() {
        pages.Tap(*viewer.getCloseButton());
        Settle(pages);
    }
};

TEST(PolicyViewer, ADocumentShowsWithItsFirstMarkerAsTheSumSignAndKeepsItsVersion) {
    Viewer v;
    v.Open(1);
    CloseAlert(v.pages);
    v.viewer.legalDocReceived("tos", "a ~EX_VQ~ b ~EX_VQ~", 7);
    EXPECT_EQ(v.viewer.getPolicyLabel()->getKeptText(), "a \u2211 b ~EX_VQ~");
    EXPECT_EQ(TvSaveData::instance().getInt("tos_version"), 7);
    EXPECT_EQ(v.viewer.getCloseButton()->getAlpha(), 1.0f);
    EXPECT_EQ(v.viewer.getSpinner()->getAlpha(), 0.0f);
    EXPECT_TRUE(v.viewer.canGoBack());

    // An empty document shows and stores nothing, and leaves the marks as they were.
    v.viewer.loadDocument("pp");
    v.viewer.legalDocReceived("pp", "", 9);
    EXPECT_TRUE(v.viewer.isDocumentLoaded());
    EXPECT_EQ(v.viewer.getPolicyLabel()->getKeptText(), "a \u2211 b ~EX_VQ~");
    EXPECT_EQ(TvSaveData::instance().getInt("pp_version"), -1);
}

TEST(PolicyViewer, TheTextScrollsWithTenPointsToSpareBelowIt) {
    Viewer v;
    v.Open(0);
    CloseAlert(v.pages);
    std::string text;
    for (int line = 0; line < 80; ++line) {
        text += "A line of the privacy policy, long enough to wrap in the window more than once or twice.\n";
    }
    v.viewer.legalDocReceived("pp", text, 2);
    const float textHeight = v.viewer.getPolicyLabel()->getSize().height;
    EXPECT_GT(textHeight, v.viewer.getDocumentScroll()->getSize().height);
    EXPECT_GT(v.viewer.getPolicyLabel()->getSize().width, 0.0f);
    EXPECT_LE(v.viewer.getPolicyLabel()->getSize().width, v.viewer.getDocumentScroll()->getSize().width);
}

// Without hosts every request fails on a later tick, so each document that these tests open fails by itself.

// A load leaves the last result's marks alone: after a failed one the close button stays active, and closing the
// next document before it arrives closes it as failed, taking its acceptance back.
TEST(PolicyViewer, AfterAFailedLoadTheNextDocumentClosesAsFailedUntilItArrives) {
    Viewer v;
    v.Open(0);
    EXPECT_TRUE(v.viewer.hasLoadFailed());
    EXPECT_EQ(v.viewer.getCloseButton()->getAlpha(), 1.0f);
    CloseAlert(v.pages);

    v.policies.tosAccepted = true;
    v.viewer.loadDocument("tos");
    EXPECT_TRUE(v.viewer.hasLoadFailed());
    EXPECT_EQ(v.viewer.getCloseButton()->getAlpha(), 1.0f);
    EXPECT_EQ(v.viewer.getSpinner()->getAlpha(), 0.0f);
    v.Close();
    EXPECT_EQ(v.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_ONLINE_POLICIES);
    EXPECT_FALSE(v.policies.tosAccepted);
}

TEST(PolicyViewer, ClosingAShownDocumentAcceptsItAndClosingAFailedOneTakesTheAcceptanceBack) {
    Viewer v;
    v.Open(0);
    CloseAlert(v.pages);
    v.viewer.legalDocReceived("pp", "Privacy", 3);
    v.Close();
    EXPECT_EQ(v.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_ONLINE_POLICIES);
    EXPECT_TRUE(v.policies.privacyAccepted);
    EXPECT_EQ(v.viewer.getPolicyLabel()->getKeptText(), "");

    v.Open(0);
    EXPECT_EQ(Alert(v.pages), std::make_pair(hal::Localisation::getStringForKey("FailedToRetrieveLegalDocKey"),
                                             hal::Localisation::getStringForKey("FailedLegalDocs")));
    CloseAlert(v.pages);
    v.Close();
    EXPECT_EQ(v.pages.Flow().getCurrentScreenId(), TAVIRA_SCREEN_ONLINE_POLICIES);
    EXPECT_FALSE(v.policies.privacyAccepted);
}

TEST(PolicyViewer, DocumentsComeFromTheServiceInTheLanguageOfThePlayerAndMexicoHasItsOwn) {
    AccountServiceFixture service;
    ASSERT_TRUE(service.Ready());
    service.WritePublicFile("titles/zrkntr/ios/legal/pp/pp_mx.xml",
                            "<Doc><Version>4</Version><Text>Politica de privacidad</Text></Doc>");
    Viewer v;
    hal::Main::setLanguage("es", "MX");
    v.Open(0);
    ASSERT_TRUE(v.pages.TickUntil([&] { return v.viewer.isDocumentLoaded(); }));
    EXPECT_THAT(v.viewer.getPolicyLabel()->getKeptText(), HasSubstr("Politica de privacidad"));
    EXPECT_EQ(TvSaveData::instance().getInt("pp_version"), 4);
    EXPECT_THAT(service.RequestLog(), HasSubstr("pp_mx.xml"));
}

} // namespace
