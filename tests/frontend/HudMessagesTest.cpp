#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/TextPrinter.h"
#include "gameplay/MissionHudCounters.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Hud = CHudRenderer;

/// Frames of 20 ms until the help box leaves the state it is in.
int FramesInState(test::TextFixture& scene, int limit) {
    const HelpBoxState state = Hud::helpState;
    int frames = 0;
    while (Hud::helpState == state && frames < limit) {
        scene.Begin2D();
        HudPass::DrawHelpBox();
        ++frames;
    }
    return frames;
}

class HudMessages : public testing::Test {
protected:
    HudMessages() {
        CFrameTimer::timeStep = 1.0f;
        gCamera.m_wideScreenOn = false;
        Hud::Init();
        CScreenMessages::ClearAll();
    }

    test::TextFixture scene;
};

TEST_F(HudMessages, AHelpTextOfFortyCharactersStaysFiveSecondsAndAFlaggedOneOneAndAHalf) {
    const std::u16string forty(40, u'x');
    Hud::SetHelpMessage(forty.c_str(), false, false);
    // Noticed, opened and standing in one frame, invisible in that first frame.
    EXPECT_EQ(FramesInState(scene, 10), 1);
    ASSERT_EQ(Hud::helpState, HelpBoxState::Shown);
    // It goes in the first frame that finds more than 5,000 ms shown.
    EXPECT_EQ(FramesInState(scene, 1000), 251);
    EXPECT_EQ(Hud::helpState, HelpBoxState::FadingOut);
    // From 600 at 40 a frame it is gone on the 16th frame.
    EXPECT_EQ(FramesInState(scene, 100), 16);
    EXPECT_EQ(Hud::helpState, HelpBoxState::Off);

    Hud::SetHelpMessage(u"Short", true, false);
    FramesInState(scene, 10);
    EXPECT_EQ(FramesInState(scene, 1000), 76);
}

TEST_F(HudMessages, APermanentHelpTextStaysAndWidescreenEndsAFadingBox) {
    Hud::SetHelpMessage(u"Stays", false, true);
    EXPECT_EQ(Hud::helpState, HelpBoxState::Shown);
    EXPECT_EQ(FramesInState(scene, 600), 600);

    Hud::SetHelpMessage(u"Goes", false, false);
    FramesInState(scene, 10);
    Hud::helpState = HelpBoxState::FadingOut;
    gCamera.m_wideScreenOn = true;
    EXPECT_EQ(FramesInState(scene, 10), 1);
    EXPECT_EQ(Hud::helpState, HelpBoxState::Off);
    gCamera.m_wideScreenOn = false;
}

TEST_F(HudMessages, AZoneNameFadesInOverASecondAndOutAfterTen) {
    const auto framesWhile = [&](HudNameState state) {
        int frames = 0;
        while (Hud::zone.state == state && frames < 1000) {
            scene.Begin2D();
            HudPass::DrawZoneName();
            ++frames;
        }
        return frames;
    };
    Hud::SetZoneName(u"Harbour");
    EXPECT_EQ(framesWhile(HudNameState::Off), 1);
    // 20 ms a frame: the fade passes 1,000 in the 51st frame and stands while the name has shown 10 s.
    EXPECT_EQ(framesWhile(HudNameState::FadingIn), 50);
    EXPECT_EQ(framesWhile(HudNameState::Shown), 451);
    EXPECT_EQ(Hud::zone.state, HudNameState::FadingOut);

    // A brief line pushes the name out at once.
    Hud::SetZoneName(u"Market");
    EXPECT_EQ(framesWhile(HudNameState::FadingOut), 1);
    // The old name fades out from where it stood before the new one comes in.
    EXPECT_EQ(framesWhile(HudNameState::Switching), 50);
    ASSERT_EQ(Hud::zone.state, HudNameState::FadingIn);
    EXPECT_EQ(std::u16string(Hud::zone.shown), u"Market");
    Hud::SetBriefText(u"Go", false);
    scene.Begin2D();
    HudPass::DrawZoneName();
    EXPECT_EQ(Hud::zone.state, HudNameState::FadingOut);
}

TEST_F(HudMessages, ASubtitleLeftFromACutsceneGoesInTheFirstFrameAfterIt) {
    gCamera.m_wideScreenOn = true;
    Hud::SetBriefText(u"Under the bars", false);
    scene.Begin2D();
    HudPass::DrawBriefLine(false);
    EXPECT_TRUE(Hud::cutsceneBriefMark);
    EXPECT_FALSE(Hud::briefShown);

    gCamera.m_wideScreenOn = false;
    scene.Begin2D();
    HudPass::DrawBriefLine(false);
    EXPECT_EQ(Hud::briefText[0], 0);
    EXPECT_FALSE(Hud::cutsceneBriefMark);
    EXPECT_TRUE(Hud::briefShown);

    // The next brief shows as usual.
    Hud::briefShown = false;
    Hud::SetBriefText(u"Go on", false);
    HudPass::DrawBriefLine(false);
    EXPECT_EQ(std::u16string(Hud::briefText.data()), u"Go on");
    EXPECT_TRUE(Hud::briefShown);
}

TEST_F(HudMessages, AMissionTitleIsYellowAndTheFailureRedInAnyCase) {
    struct Shades {
        int yellow = 0;
        int red = 0;
    };
    const auto shadesOf = [&](const TextChar* text) {
        Hud::ResetMessages();
        Hud::bigRun = {};
        Hud::SetBigMessageText(text, 0);
        // Risen and at full strength after a second of 20 ms frames.
        for (int frame = 0; frame < 50; ++frame) {
            scene.Begin2D();
            HudPass::DrawBigMessages();
            CTextPrinter::DrawNow();
        }
        Shades shades;
        for (const Desktop::Pixel& p : scene.Capture().pixels) {
            shades.yellow += p[0] > 150 && p[1] > 130 && p[2] < 120;
            shades.red += p[0] > 100 && p[1] < 30 && p[2] < 40;
        }
        return shades;
    };
    const Shades title = shadesOf(u"Well done");
    EXPECT_GT(title.yellow, 100);
    EXPECT_EQ(title.red, 0);
    // The sample's text of the failure reads "Mission failed!".
    for (const TextChar* text : {u"MISSION FAILED!", u"mission Failed!"}) {
        const Shades failed = shadesOf(text);
        EXPECT_EQ(failed.yellow, 0);
        EXPECT_GT(failed.red, 100);
    }
}

// The mission clock takes the HUD's alpha; a number counter below it keeps its own colour, alpha and all.
TEST_F(HudMessages, ANumberCounterKeepsItsOwnAlphaWhereTheClockTakesTheHuds) {
    using Counters = CMissionHudCounters;
    constexpr RgbaColour kClockColour{250, 40, 200, 255};
    constexpr RgbaColour kCounterColour{20, 210, 60, 255};
    const ScopeExit clean(&Counters::Init);
    Hud::hudAlpha = Hud::kFullAlpha;
    Counters::clockShown = true;
    Counters::clockSuppressed = false;
    Counters::clockColour = kClockColour;
    TextString::FromAscii("8:88", Counters::clockText);
    MissionHudCounter& counter = Counters::counters[0];
    counter.shown = true;
    counter.colour = kCounterColour;
    TextString::FromAscii("88", counter.valueText);
    Counters::anythingShown = true;
    // Both have been on screen for a while, so neither blinks.
    Hud::timerSeen = Hud::counterSeen[0] = true;

    scene.Begin2D();
    HudPass::DrawMissionCounters();
    CTextPrinter::DrawNow();

    const CRect2D number = scene.BoundsOf(kCounterColour);
    ASSERT_LT(number.left, number.right);
    EXPECT_LT(number.right, GetHudArea(HudAreaKind::Timer).right + 1.0f);
    // The clock is drawn, but only at 209 / 255 of its colour over the black.
    EXPECT_GT(scene.BoundsOf(kClockColour).left, 640.0f);
    const std::vector<Desktop::Pixel> pixels = scene.Capture().pixels;
    EXPECT_GT(
        std::count_if(pixels.begin(), pixels.end(),
                      [](const Desktop::Pixel& p) { return p[0] > 180 && p[0] < 240 && p[1] < 50 && p[2] > 140; }),
        20);
}

} // namespace
