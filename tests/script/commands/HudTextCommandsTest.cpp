#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "sample/writers/TextFileWriter.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

class HudTextCommandsTest : public test::PedFixture {
protected:
    HudTextCommandsTest() {
        bundle.Write("TEXT/ENGLISH.KXT",
                     sample::WriteTextFile({{"HELLO", u"Harbour"}, {"LONG", std::u16string(150, u'x')}}));
        CText::Global().Load();
    }
    ~HudTextCommandsTest() override { CText::Global().Unload(); }

    void Run(const std::string& source) {
        script.Start(source);
        script.Step();
    }

    static std::u16string TextOf(size_t record) { return CScriptEngine::ScriptTexts[record].text.data(); }

    test::ScriptRunner script{bundle};
};

TEST_F(HudTextCommandsTest, ATextTakesTheStyleSetBeforeItAndTheNextRecordStartsPlain) {
    Run(R"(
        SetTextScale 1.5 2.5
        SetTextColour 10 20 300 40
        SetTextCentre 1
        SetTextRightJustify 1
        DisplayText 100 200 "HELLO"
        DisplayText 10 20 "NOKEY")");

    ASSERT_EQ(CScriptEngine::TextRecordCount, 2);
    const CScriptTextRecord& first = CScriptEngine::ScriptTexts[0];
    EXPECT_EQ(TextOf(0), u"Harbour");
    EXPECT_EQ(first.x, 100.0f);
    EXPECT_EQ(first.y, 200.0f);
    EXPECT_EQ(first.scaleX, 1.5f);
    EXPECT_EQ(first.scaleY, 2.5f);
    EXPECT_EQ(first.colour.red, 10);
    EXPECT_EQ(first.colour.blue, 300 & 255) << "only the low byte counts";
    EXPECT_TRUE(first.centre);
    EXPECT_TRUE(first.rightJustify);

    const CScriptTextRecord& second = CScriptEngine::ScriptTexts[1];
    EXPECT_EQ(TextOf(1), u"") << "an unknown key shows nothing";
    EXPECT_EQ(second.scaleX, 0.48f);
    EXPECT_FALSE(second.centre);
}

TEST_F(HudTextCommandsTest, TextsBeyondTheTableAreDroppedAndLongOnesCut) {
    std::string source = "DisplayText 0 0 \"LONG\"\n";
    for (int i = 1; i < 60; ++i) {
        source += "SetTextWrapX 99 \n DisplayText 1 1 \"HELLO\"\n";
    }
    Run(source + "SetTextCentre 1");

    EXPECT_EQ(CScriptEngine::TextRecordCount, CScriptEngine::ScriptTexts.size());
    EXPECT_EQ(TextOf(0), std::u16string(99, u'x'));
    EXPECT_EQ(CScriptEngine::ScriptTexts[0].text.back(), u'\0');
    EXPECT_EQ(TextOf(47), u"Harbour");
    EXPECT_EQ(test::ScriptRunner::CountThreads(), 0) << "the thread ran to its end";
}

/// Pixels of a strong magenta, which nothing else on the street has. The radar in the top left corner is left out: the
/// blips of the places where jobs are offered have that colour.
long CountMagenta(const Desktop::Picture& picture) {
    long count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = y < picture.height / 3 ? picture.width / 4 : 0; x < picture.width; ++x) {
            const Desktop::Pixel p = picture.At(x, y);
            count += p[0] > 200 && p[1] < 60 && p[2] > 200 ? 1 : 0;
        }
    }
    return count;
}

/// Runs the lines in a new thread of the running game's script. A thread with no labels and no globals runs from any
/// place in the script, so they overwrite the end of its main part.
CScriptThread* StartThreadWith(const std::string& lines) {
    const sample::Bytes file = test::ScriptRunner::Assemble("mission show" + lines).file;
    // The commands come last in the file, just before the end of the thread that the assembler puts behind them.
    constexpr size_t kEndOfThread = 2;
    const size_t terminated = file.size() - test::ScriptRunner::Assemble("mission show").file.size() + kEndOfThread;
    const uint32_t place = CScriptEngine::MainPartSize - static_cast<uint32_t>(terminated);
    std::copy(file.end() - static_cast<std::ptrdiff_t>(terminated), file.end(),
              CScriptEngine::GetBytes().begin() + place);
    return CScriptEngine::StartThread(place);
}

TEST(HudTextCommandsGameTest, AScriptTextIsDrawnOnTheHudOfTheRunningGame) {
    test::GameFixture game;
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.FadeState() == eFadeState::Clear; }));
    EXPECT_EQ(CountMagenta(game.Capture()), 0);

    ASSERT_NE(StartThreadWith("\n SetTextColour 255 0 255 255 \n SetTextScale 2 4 \n DisplayText 200 200 \"M_OVER\""),
              nullptr);
    game.Step(2);

    EXPECT_EQ(CScriptEngine::TextRecordCount, 1);
    EXPECT_GT(CountMagenta(game.Capture()), 50);
}

TEST(HudTextCommandsGameTest, TheHelpTextOnSteeringHoldsTheGameUntilASchemeIsPicked) {
    test::GameFixture game;
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.FadeState() == eFadeState::Clear; }));

    ASSERT_NE(StartThreadWith("\n PrintHelp \"HELP0\""), nullptr);
    game.Step(2);
    EXPECT_FALSE(gTouchControls->steeringChooserOpen) << "only the text on steering brings up the chooser";

    ASSERT_NE(StartThreadWith("\n PrintHelp \"HELP3A\""), nullptr);
    game.Step(2);
    ASSERT_TRUE(gTouchControls->steeringChooserOpen);
    EXPECT_TRUE(CFrameTimer::IsPaused());

    // The third row of the chooser lies between 328 and 434 of the virtual screen's 448.
    game.Tap(0.5f, 0.85f);
    EXPECT_FALSE(gTouchControls->steeringChooserOpen);
    EXPECT_FALSE(CFrameTimer::IsPaused());
    EXPECT_EQ(gOptions.steeringScheme, SteeringScheme::Flick);
}

} // namespace
