// The menus in the running game, driven by the pad's buttons as a player would.

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/GameState.h"
#include "host/save/SaveGame.h"
#include "platform/Paths.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using Desktop::Button;

constexpr int kFadeFrames = 30; ///< A legal screen's cross-fade, and more.

/// Until the page has faded in, and takes a confirmation.
constexpr int kPageFrames = 15;

/// Past the prompt and the legal pictures, to the top page of the title menu. Without pixels the second legal picture
/// does not load, and the menu is ready one tap earlier.
void PassTitleScreens(test::GameFixture& game) {
    game.StepToState(GAMESTATE_MAIN_MENU);
    game.Step(kPageFrames);
    for (int screen = 0; screen < 3 && !gMenu.ready; ++screen) {
        game.Press(Button::A);
        game.Step(kFadeFrames);
    }
    ASSERT_TRUE(gMenu.ready);
    game.Step(kPageFrames);
}

/// In a new game, once the camera's fade from black is over: the pause button waits for that.
void StartPlaying(test::GameFixture& game) {
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
}

void PressTimes(test::GameFixture& game, Button button, int times) {
    for (int i = 0; i < times; ++i) {
        game.Press(button);
    }
    game.Step(15);
}

TEST(MenuFlow, TheTitleMenuStartsANewGameFromItsFirstCard) {
    test::GameFixture game({.pixels = false});
    PassTitleScreens(game);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::MainTop);
    EXPECT_TRUE(gFrontEnd.menuActive);

    PressTimes(game, Button::A, 1);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::StartGame);
    game.Press(Button::A);
    game.StepToState(GAMESTATE_IN_GAME);
    game.Step(3);
    EXPECT_FALSE(gFrontEnd.menuActive);
    EXPECT_FALSE(CFrameTimer::userPause);
}

TEST(MenuFlow, TheLegalScreensAlsoGoByThemselves) {
    test::GameFixture game({.pixels = false});
    game.StepToState(GAMESTATE_MAIN_MENU);
    game.Step(kPageFrames);
    game.Press(Button::A);
    // Each picture stands five seconds, and the fades take a second.
    game.Step(2 * 6 * test::GameFixture::kFramesPerSecond + kFadeFrames);
    EXPECT_TRUE(gMenu.ready);
}

TEST(MenuFlow, PauseStopsTheWorldAndBackResumesIt) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    game.Press(Button::Pause);
    game.Step(2);
    ASSERT_TRUE(gFrontEnd.menuActive);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::PauseTop);
    const uint32_t time = CFrameTimer::gameTime;
    game.Step(10);
    EXPECT_EQ(CFrameTimer::gameTime, time);

    game.Press(Button::B);
    game.Step(2);
    EXPECT_FALSE(gFrontEnd.menuActive);
    game.Step(5);
    EXPECT_GT(CFrameTimer::gameTime, time);
}

/// On the save list, slot 0 is the first entry; its confirmation offers "no" first.
void SaveIntoFirstSlot(test::GameFixture& game) {
    gFrontEnd.saveRequested = true;
    game.Step(2);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveList);
    game.Step(15);
    PressTimes(game, Button::A, 1);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveConfirm);
    game.Press(Button::DPadDown);
    PressTimes(game, Button::A, 1);
}

TEST(MenuFlow, ASaveThroughTheMenuLoadsBackWithItsStatistics) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    gStats.peopleKilledByPlayer = 17;
    SaveIntoFirstSlot(game);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::Saved);
    PressTimes(game, Button::A, 1);
    ASSERT_FALSE(gFrontEnd.menuActive);
    gStats.peopleKilledByPlayer = 2;

    // Pause menu, second card (start game), second card (load), then slot 0 below the automatic slot.
    game.Press(Button::Pause);
    game.Step(15);
    PressTimes(game, Button::DPadRight, 1);
    PressTimes(game, Button::A, 1);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::StartGame);
    PressTimes(game, Button::DPadRight, 1);
    PressTimes(game, Button::A, 1);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::LoadList);
    game.Press(Button::DPadDown);
    PressTimes(game, Button::A, 1);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::LoadConfirm);
    game.Press(Button::DPadDown);
    game.Press(Button::A);
    ASSERT_TRUE(game.StepUntil([] { return !gFrontEnd.menuActive && Game_IsInGame() && !gFrontEnd.loadPending; }));
    game.Step(3);
    EXPECT_EQ(gStats.peopleKilledByPlayer, 17);
}

TEST(MenuFlow, ASaveThatCannotBeWrittenShowsItsFailurePage) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    // A folder in the file's place cannot be replaced by the finished file.
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(0);
    ASSERT_TRUE(name.has_value());
    const std::filesystem::path blocker = std::filesystem::path(Platform::GetDataPath()) / *name;
    std::filesystem::create_directories(blocker);
    std::ofstream(blocker / "keep") << "x";

    SaveIntoFirstSlot(game);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::SaveFailed);
    game.Step(5);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::SaveFailed);
    PressTimes(game, Button::A, 1);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::SaveList);
}

TEST(MenuFlow, ASlotThatDoesNotOpenShowsTheLoadFailureOnce) {
    test::GameFixture game({.pixels = false});
    PassTitleScreens(game);
    gFrontEnd.chosenSlot = 3;
    FrontEnd_OpenPage(gFrontEnd, MenuPage::Loading);
    game.Step(2);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::LoadFailedList);
    EXPECT_FALSE(gFrontEnd.startGame);
    game.Step(15);
    PressTimes(game, Button::B, 1);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::LoadList);
    EXPECT_TRUE(gFrontEnd.menuActive);
}

/// A tap at a point of the virtual screen.
void TapAt(test::GameFixture& game, float x, float y) {
    game.Tap(x / 640.0f, y / 448.0f);
}

void Touch(test::GameFixture& game, Desktop::TouchPhase phase, float x, float y) {
    game.Post(Desktop::TouchEvent{0, phase, x / 640.0f, y / 448.0f});
    game.Step(3);
}

TEST(MenuFlow, ByTouchAloneTheMusicSliderIsSetAndComesBackAfterARestart) {
    test::TempDir user;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        game.StepToState(GAMESTATE_MAIN_MENU);
        game.Step(kPageFrames);
        for (int screen = 0; screen < 3 && !gMenu.ready; ++screen) {
            TapAt(game, 320.0f, 224.0f);
            game.Step(kFadeFrames);
        }
        ASSERT_TRUE(gMenu.ready);
        game.Step(kPageFrames);
        // A tap on the card to the right brings it to the middle; a tap on the middle card opens it.
        constexpr float kCardY = 360.0f;
        TapAt(game, 450.0f, kCardY);
        game.Step(kPageFrames);
        TapAt(game, 320.0f, kCardY);
        game.Step(kPageFrames);
        ASSERT_EQ(gFrontEnd.currentPage, MenuPage::Options);
        TapAt(game, 565.0f, 300.0f);
        game.Step(kPageFrames);
        TapAt(game, 320.0f, kCardY);
        game.Step(kPageFrames);
        ASSERT_EQ(gFrontEnd.currentPage, MenuPage::Audio);
        // The music slider is the first row's, from x 500 to 628 and y 72 to 97.
        Touch(game, Desktop::TouchPhase::Began, 520.0f, 84.0f);
        Touch(game, Desktop::TouchPhase::Moved, 560.0f, 84.0f);
        Touch(game, Desktop::TouchPhase::Moved, 600.0f, 84.0f);
        Touch(game, Desktop::TouchPhase::Ended, 600.0f, 84.0f);
        game.Step(2);
        // (600 - 500 - 12.6) / (128 - 25.2) of 127.
        EXPECT_NEAR(gOptions.musicVolume, 108, 1);
        EXPECT_EQ(std::filesystem::file_size(user.Path() / "zrk_ntr.set"), 896u);
    }));
    test::GameFixture game({.userFolder = user.Path(), .pixels = false});
    game.StepToState(GAMESTATE_MAIN_MENU);
    EXPECT_NEAR(gOptions.musicVolume, 108, 1);
}

} // namespace

namespace {

TEST(MenuFlow, ALanguageChangeReloadsTextsFontsAndTheMissionBlock) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    CText::Global().LoadMissionText("CRED01");
    const std::u16string english = CText::LookupGlobal("FEDS_TB");
    game.Press(Button::Pause);
    game.Step(kPageFrames);
    // Russian is the sixth entry of the language page.
    FrontEnd_OpenPage(gFrontEnd, MenuPage::Language, 5);
    game.Step(kPageFrames);
    PressTimes(game, Button::A, 1);
    EXPECT_EQ(gOptions.language, GameLanguage::Russian);
    EXPECT_NE(std::u16string(CText::LookupGlobal("FEDS_TB")), english);
    EXPECT_EQ(CTextPrinter::GetFontSet(), FontSet::Russian);
    EXPECT_EQ(CText::Global().GetMissionBlockName(), "CRED01");
    EXPECT_TRUE(CText::Global().HasKey("CR01_01"));
}

} // namespace

namespace {

TEST(MenuFlow, TheStatisticsRollThirtyUnitsASecondWhileTheGameIsPaused) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    game.Press(Button::Pause);
    game.Step(kPageFrames);
    FrontEnd_OpenPage(gFrontEnd, MenuPage::Statistics);
    game.Step(2);
    const float start = gFrontEnd.scroll;
    game.Step(test::GameFixture::kFramesPerSecond);
    EXPECT_NEAR(gFrontEnd.scroll - start, 30.0f, 1.0f);
}

} // namespace
