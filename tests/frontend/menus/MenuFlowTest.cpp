// The menus in the running game, driven by the pad's buttons as a player would.

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "frontend/hud/ScreenMessages.h"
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

    // Pause menu, second card (start game), second card (load), then slot 0 below the automatic slot. The pad turns
    // the ring as a finger would: to the left for the next card.
    game.Press(Button::Pause);
    game.Step(15);
    PressTimes(game, Button::DPadLeft, 1);
    PressTimes(game, Button::A, 1);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::StartGame);
    PressTimes(game, Button::DPadLeft, 1);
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

TEST(MenuFlow, ASaveThatCannotBeWrittenIsTriedAgainUntilItIsWritten) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    // A folder in the file's place cannot be replaced by the finished file.
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(0);
    ASSERT_TRUE(name.has_value());
    const std::filesystem::path blocker = std::filesystem::path(Platform::GetDataPath()) / *name;
    std::filesystem::create_directories(blocker);
    std::ofstream(blocker / "keep") << "x";

    SaveIntoFirstSlot(game);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::Saving);
    game.Step(5);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::Saving);
    EXPECT_FALSE(std::filesystem::is_regular_file(blocker));

    std::filesystem::remove_all(blocker);
    game.Step(1);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::Saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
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

TEST(MenuFlow, ADeleteThatFailsIsTriedAgainUntilThePlayerGoesBack) {
    test::GameFixture game({.pixels = false});
    PassTitleScreens(game);
    // A folder that holds a file cannot be removed in the slot file's place.
    const std::optional<std::string> name = SaveGame_MakeSlotFileName(0);
    ASSERT_TRUE(name.has_value());
    const std::filesystem::path blocker = std::filesystem::path(Platform::GetDataPath()) / *name;
    std::filesystem::create_directories(blocker);
    std::ofstream(blocker / "keep") << "x";

    gFrontEnd.chosenSlot = 0;
    FrontEnd_OpenPage(gFrontEnd, MenuPage::Deleting);
    game.Step(2);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::Deleting);
    game.Step(kPageFrames);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::Deleting);
    EXPECT_TRUE(std::filesystem::exists(blocker));
    PressTimes(game, Button::B, 1);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::DeleteList);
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

namespace {

/// A finger's movement, one event a frame.
void Swipe(test::GameFixture& game, std::initializer_list<std::pair<Desktop::TouchPhase, float>> steps, float y) {
    for (const auto& [phase, x] : steps) {
        game.Post(Desktop::TouchEvent{0, phase, x / 640.0f, y / 448.0f});
        game.Step(1);
    }
}

TEST(MenuFlow, AFlingLandsOnAnEndCardAndADragOrAPushOfThePadOnTheNext) {
    using Desktop::TouchPhase;
    test::GameFixture game({.pixels = false});
    PassTitleScreens(game);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::MainTop);
    float& scroll = gMenu.carouselScroll[MenuPage::MainTop];

    // From the last card, 80 units to the right in one frame is 2,400 a second, and 0.66 of a card: the fling goes on
    // past the nearer card to the first, although the finger is let go over a card.
    scroll = 2.0f;
    Swipe(game, {{TouchPhase::Began, 300.0f}, {TouchPhase::Moved, 380.0f}, {TouchPhase::Ended, 380.0f}}, 360.0f);
    game.Step(test::GameFixture::kFramesPerSecond);
    EXPECT_FLOAT_EQ(scroll, 0.0f);

    // 30 units over three frames is 300 a second: the ring snaps on to the next card in the drag's direction.
    Swipe(game,
          {{TouchPhase::Began, 300.0f},
           {TouchPhase::Moved, 290.0f},
           {TouchPhase::Moved, 280.0f},
           {TouchPhase::Moved, 270.0f},
           {TouchPhase::Ended, 270.0f}},
          100.0f);
    game.Step(test::GameFixture::kFramesPerSecond);
    EXPECT_FLOAT_EQ(scroll, 1.0f);

    // The pad's push counts as a drag of twice its value over 128 units: a short push to the left settles on the next
    // card, one to the right on the card before, and the ring stops at its ends.
    PressTimes(game, Button::DPadLeft, 1);
    EXPECT_FLOAT_EQ(scroll, 2.0f);
    PressTimes(game, Button::DPadLeft, 1);
    EXPECT_FLOAT_EQ(scroll, 2.0f);
    PressTimes(game, Button::DPadRight, 1);
    EXPECT_FLOAT_EQ(scroll, 1.0f);
}

} // namespace

namespace {

/// Pixels brighter than the page's background between two heights of the virtual screen.
int BrightPixelsBetween(const Desktop::Picture& picture, float top, float bottom) {
    constexpr uint8_t kBright = 200;
    int count = 0;
    const int from = static_cast<int>(top / 448.0f * static_cast<float>(picture.height));
    const int to = static_cast<int>(bottom / 448.0f * static_cast<float>(picture.height));
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Desktop::Pixel p = picture.At(x, y);
            count += p[0] > kBright && p[1] > kBright && p[2] > kBright ? 1 : 0;
        }
    }
    return count;
}

TEST(MenuFlow, TheHelpHistoryShowsItsNewestTextAsSoonAsThePageOpens) {
    test::GameFixture game;
    StartPlaying(game);
    game.Press(Button::Pause);
    game.Step(kPageFrames);
    TextString::FromAscii("Hold the brake to reverse.", CScreenMessages::helpHistory[0]);
    CScreenMessages::helpHistoryCount = 1;
    FrontEnd_OpenPage(gFrontEnd, MenuPage::HelpHistory);
    // The page fades in within a second; by then the newest text has come down into the open part of the page.
    game.Step(test::GameFixture::kFramesPerSecond);
    EXPECT_GT(BrightPixelsBetween(game.Capture(), 40.0f, 300.0f), 0);
}

} // namespace

namespace {

/// A key tapped as a player taps it: down for two frames, then up.
void TapKey(test::GameFixture& game, int32_t scancode) {
    game.Post(Desktop::KeyEvent{scancode, true});
    game.Step(2);
    game.Post(Desktop::KeyEvent{scancode, false});
    game.Step(30);
}

TEST(MenuFlow, TheKeyboardsAAndDTurnThePauseMenusCarouselAndItStopsAtTheFirstCard) {
    constexpr int32_t kKeyA = 4; // Scancodes of the keys' places.
    constexpr int32_t kKeyD = 7;
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    game.Press(Button::Pause);
    game.Step(kPageFrames);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::PauseTop);
    const float& scroll = gMenu.carouselScroll[MenuPage::PauseTop];
    ASSERT_FLOAT_EQ(scroll, 0.0f);

    // A is the stick to the left: the ring moves on to the next card; D brings it back, and at the first card D
    // has nowhere to go.
    TapKey(game, kKeyA);
    EXPECT_FLOAT_EQ(scroll, 1.0f);
    TapKey(game, kKeyD);
    EXPECT_FLOAT_EQ(scroll, 0.0f);
    TapKey(game, kKeyD);
    EXPECT_FLOAT_EQ(scroll, 0.0f);
}

} // namespace
