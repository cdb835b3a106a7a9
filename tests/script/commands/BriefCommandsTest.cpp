/*
 * Runs brief and help-text commands through a script and reads what they leave in the static
 * message lists, the HUD's help state and two delayed selection flags of the front end. The
 * constructor loads a small text file and empties that shared state, and each test then compares
 * message slots with pointers into the loaded text. The state outlives a test, so the destructor
 * puts back the options and flags that the tests change.
 */
#include "base/FrameTimer.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "sample/writers/TextFileWriter.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Messages = CScreenMessages;

/// A game text with a brief and the two help texts that bring up touch hints.
class BriefCommandsTest : public testing::Test {
protected:
    BriefCommandsTest() {
        // The text file must be in the bundle before Load, because the tests look their keys up in
        // the global text.
        bundle.Write("TEXT/ENGLISH.KXT", sample::WriteTextFile({{"GO", u"Go now"},
                                                                {"SCORE", u"Score ~1~ of ~1~"},
                                                                {"A_H1", u"Tap to attack"},
                                                                {"A_H2", u"Tap again"},
                                                                {"TT1_A0", u"Drag to aim"}}));
        CText::Global().Load();
        CFrameTimer::gameTime = 1000;
        Messages::Init();
        Messages::ClearAll();
        CHudRenderer::ResetMessages();
        gFrontEnd.buySelection = {};
        gFrontEnd.secondConfirmSelection = {};
    }
    ~BriefCommandsTest() override {
        gOptions.subtitles = true;
        CHudRenderer::helpOverWidescreen = false;
        CHudRenderer::hudShown = true;
        gFrontEnd.buySelection = {};
        gFrontEnd.secondConfirmSelection = {};
        Messages::ClearAll();
        CText::Global().Unload();
    }

    void Run(const std::string& source) {
        script.Start(source);
        script.Step();
    }
    // Gives the loaded text's own pointer, so the checks compare addresses and not letters. It
    // must be fetched while the text is loaded.
    static const TextChar* Text(const char* key) { return CText::LookupGlobal(key); }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(BriefCommandsTest, WithoutSubtitlesABriefIsOnlyRecorded) {
    gOptions.subtitles = false;
    Run("PrintBriefIfSubtitles \"GO\" 5000 1");
    // With subtitles off the live list stays empty, and only the list of previous briefs receives
    // the text.
    EXPECT_EQ(Messages::briefs[0].text, nullptr);
    EXPECT_EQ(Messages::previousBriefs[0].text, Text("GO"));

    gOptions.subtitles = true;
    Messages::ClearAll();
    Run("PrintBriefIfSubtitlesFlagged \"GO\" 5000 1");
    EXPECT_EQ(Messages::briefs[0].text, Text("GO"));
    EXPECT_TRUE(Messages::briefs[0].briefAfterFade);
    EXPECT_EQ(Messages::previousBriefs[0].text, Text("GO"));
}

TEST_F(BriefCommandsTest, TheUnrecordedBriefStaysOutOfTheListAndNumbersFillTheirPlaces) {
    Run("PrintBriefNowUnrecorded \"GO\" 5000 1");
    EXPECT_EQ(Messages::briefs[0].text, Text("GO"));
    EXPECT_FALSE(Messages::briefs[0].briefAfterFade);
    EXPECT_EQ(Messages::previousBriefs[0].text, nullptr);

    Run("PrintBriefNowWithTwoNumbers \"SCORE\" 3 9 5000 1");
    EXPECT_EQ(Messages::briefs[0].text, Text("SCORE"));
    // The two numbers given fill the first two of the six places, in order; the places without a
    // number hold -1.
    EXPECT_EQ(Messages::briefs[0].numbers, (MessageNumbers{3, 9, -1, -1, -1, -1}));
}

TEST_F(BriefCommandsTest, AHelpTextStartsItsTouchHintOnceAndOnlyForItsOwnKey) {
    Run("PrintHelpForeverWithFirstTouchHint \"A_H2\"");
    // The default flag has a negative raiseTimer, which means that no hint is on its way; a
    // started hint holds a positive time.
    EXPECT_LT(gFrontEnd.buySelection.raiseTimer, 0.0f) << "another text starts no hint";
    EXPECT_TRUE(CHudRenderer::helpPermanent);

    // The HUD is switched off first, so that finding it shown afterwards proves that the command
    // turned it on.
    CHudRenderer::hudShown = false;
    Run("PrintHelpForeverWithFirstTouchHint \"A_H1\"");
    EXPECT_FLOAT_EQ(gFrontEnd.buySelection.raiseTimer, 0.1f);
    EXPECT_TRUE(CHudRenderer::hudShown);

    // A second call while the hint is on its way starts nothing new, but shows its text.
    gFrontEnd.buySelection.raiseTimer = 0.05f;
    // Takes down the first call's help text, so that helpPermanent below can come only from the
    // second call. The timer was set to 0.05 because a restart would show up as 0.1.
    CHudRenderer::SetHelpMessage(nullptr, false, false);
    Run("PrintHelpForeverWithFirstTouchHint \"A_H1\"");
    EXPECT_FLOAT_EQ(gFrontEnd.buySelection.raiseTimer, 0.05f);
    EXPECT_TRUE(CHudRenderer::helpPermanent);

    Run("PrintHelpForeverInWidescreenWithThirdTouchHint \"TT1_A0\"");
    EXPECT_TRUE(CHudRenderer::helpOverWidescreen);
    // This command raises the other flag, secondConfirmSelection, after the same 0.1 delay.
    EXPECT_FLOAT_EQ(gFrontEnd.secondConfirmSelection.raiseTimer, 0.1f);
}

} // namespace
