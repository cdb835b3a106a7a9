// The help box's tips in the first minutes of a new game, as the sample's script gives them.

#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kFps = test::GameFixture::kFramesPerSecond;
/// A few steps short of the delivery job's marker on the pavement south of the market.
constexpr CVector2D kNearJobMarker{1050.0f, -964.0f};
constexpr CVector2D kJobMarker{1050.0f, -970.0f};

bool BoxShows(const char* key) {
    return CHudRenderer::helpState == HelpBoxState::Shown &&
           CScreenMessages::StringsEqual(CHudRenderer::helpTextShown.data(), CText::LookupGlobal(key),
                                         CHudRenderer::helpTextShown.size());
}

struct TipsCase {
    const char* name = "";
    bool padFirst = false; ///< Whether the player touches the pad before the first tip.
    const char* walkTip = "";
    const char* carTip = "";
};

class FirstTips : public testing::TestWithParam<TipsCase> {};

/// How to walk once the town has faded in, then how to get into a car, each in the box for its time and gone; on a
/// pad the same tips name its controls. The job's tip waits until the player comes up to a job's marker.
TEST_P(FirstTips, ShowHowToWalkAndGetInThenWhatAJobsMarkerIs) {
    const TipsCase& tips = GetParam();
    test::GameFixture game({.width = 640, .height = 360});
    game.StartNewGame();
    if (tips.padFirst) {
        game.Press(Desktop::Button::DPadDown);
    }
    ASSERT_TRUE(game.StepUntil([&] { return BoxShows(tips.walkTip); }, 5 * kFps)) << tips.walkTip;
    game.Step(kFps);
    if (const char* folder = std::getenv("HALDEN_TEST_PICTURES")) {
        game.SaveScreenshot(std::string(folder) + "/help-" + tips.name + ".png");
    }
    ASSERT_TRUE(game.StepUntil([] { return !CHudRenderer::IsHelpMessageShowing(); }, 10 * kFps)) << "it goes";

    ASSERT_TRUE(game.StepUntil([&] { return BoxShows(tips.carTip); }, 10 * kFps)) << tips.carTip;
    ASSERT_TRUE(game.StepUntil([] { return !CHudRenderer::IsHelpMessageShowing(); }, 10 * kFps));
    game.Step(2 * kFps);
    EXPECT_FALSE(CHudRenderer::IsHelpMessageShowing()) << "nothing more until he comes to a job";

    ASSERT_TRUE(test::RunPlayerTo(game, kNearJobMarker, 0.8f, 10 * kFps));
    EXPECT_TRUE(game.StepUntil([] { return BoxShows("JOBHELP"); }, 2 * kFps));
    EXPECT_FALSE(CScriptEngine::MissionRunning) << "the tip comes before the job";

    // Into the marker at a run while the tip is up: the job takes the help box's place at once.
    ASSERT_TRUE(test::RunPlayerTo(game, kJobMarker, 0.8f, 10 * kFps, [] { return CScriptEngine::MissionRunning; }));
    ASSERT_TRUE(game.StepUntil([] { return CScriptEngine::MissionRunning; }, kFps));
    game.Step(kFps / 2);
    EXPECT_FALSE(BoxShows("JOBHELP")) << "a tip to take the job stays no longer than the job's start";
}

const TipsCase kTips[] = {
    {"Touch", false, "HELP00", "HELP0"},
    {"Pad", true, "CNTR1", "CNTR2"},
};

INSTANTIATE_TEST_SUITE_P(Play, FirstTips, testing::ValuesIn(kTips),
                         [](const testing::TestParamInfo<TipsCase>& info) { return std::string(info.param.name); });

} // namespace
