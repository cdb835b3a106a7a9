// A game saved in one run of the game and loaded in the next, through the menus.

#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/Stats.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "host/save/SaveGame.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

using Desktop::Button;

constexpr int kPageFrames = 15; ///< Until a page has faded in and takes a confirmation.
constexpr int32_t kMoney = 1234;
constexpr int32_t kVictims = 17;
constexpr std::string_view kRainCheat = "1212DDDD";

/// The time of day as the save leaves it: saving moves the clock on by six hours.
struct SavedClock {
    int hours = 0;
    int minutes = 0;
};

void PressAndWait(test::GameFixture& game, Button button) {
    game.Press(button);
    game.Step(kPageFrames);
}

/// Plays a little and saves into slot 0 as a save point does: pause and resume, walk up the pavement, earn something,
/// then the save list. Rain is called down on the pad first.
void PlayAndSave(test::GameFixture& game, SavedClock& clock) {
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    PressAndWait(game, Button::Pause);
    ASSERT_TRUE(gFrontEnd.menuActive);
    PressAndWait(game, Button::B);
    ASSERT_FALSE(gFrontEnd.menuActive);

    game.SetStick(0.0f, -1.0f);
    game.Step(60);
    game.SetStick(0.0f, 0.0f);
    GetCurrentPlayerInfo().money = kMoney;
    gStats.peopleKilledByPlayer = kVictims;
    test::TypeCheat(game, kRainCheat);
    ASSERT_EQ(CWeatherCycle::newType, WeatherType::Rainy);
    game.Step(30);

    const int minutesBefore = CGameClock::hours * 60 + CGameClock::minutes;
    gFrontEnd.saveRequested = true;
    game.Step(2);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveList);
    game.Step(kPageFrames);
    PressAndWait(game, Button::A);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveConfirm);
    game.Press(Button::DPadDown);
    PressAndWait(game, Button::A);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::Saved);
    clock = {CGameClock::hours, CGameClock::minutes};
    // Saving rests him six hours; the pages take a few game minutes more.
    const int minutesOn = (clock.hours * 60 + clock.minutes - minutesBefore + 1440) % 1440;
    EXPECT_GE(minutesOn, 360);
    EXPECT_LE(minutesOn, 365);
    PressAndWait(game, Button::A);
}

TEST(Play, AGameSavedAndQuitLoadsBackInTheNextRun) {
    const test::TempDir user;
    // The child hands the time that it saved back through a file of its own.
    const std::filesystem::path clockFile = user.Path() / "clock.txt";
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        SavedClock clock;
        PlayAndSave(game, clock);
        std::ofstream(clockFile) << clock.hours << ' ' << clock.minutes;
    }));
    SavedClock saved;
    ASSERT_TRUE(std::ifstream(clockFile) >> saved.hours >> saved.minutes);

    test::GameFixture game({.userFolder = user.Path(), .pixels = false});
    ASSERT_TRUE(game.LoadGame(0));
    game.Step(30);
    ASSERT_NE(GetCurrentPlayerPed(), nullptr);
    EXPECT_EQ(GetCurrentPlayerInfo().money, kMoney);
    EXPECT_EQ(gStats.peopleKilledByPlayer, kVictims);
    EXPECT_EQ(CWeatherCycle::newType, WeatherType::Rainy);
    // The clock runs a game minute for each second played since the load.
    const int minutesOn = ((CGameClock::hours - saved.hours) * 60 + CGameClock::minutes - saved.minutes + 1440) % 1440;
    EXPECT_LE(minutesOn, 3) << CGameClock::hours << ":" << CGameClock::minutes;
    EXPECT_FALSE(gFrontEnd.menuActive);
    // The script places the player again: a load starts it afresh from its saved globals.
    EXPECT_NEAR(GetCurrentPlayerPed()->GetPosition().x, 1050.0f, 0.5f);
    EXPECT_NEAR(GetCurrentPlayerPed()->GetPosition().y, -960.0f, 0.5f);
}

/// A last save whose file opens but holds no save this game can load is not offered for resuming.
TEST(Play, TheTitleMenuOffersNoResumeForALastSaveThatCannotBeLoaded) {
    const test::TempDir user;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        game.StepToState(GAMESTATE_MAIN_MENU);
        std::ofstream(user.Path() / SaveGame_MakeSlotFileName(0).value()) << "XIMP and nothing more";
        gOptions.lastSaveSlot = 0;
        Settings_Save(gFrontEnd);
    }));
    test::GameFixture game({.userFolder = user.Path(), .pixels = false});
    game.StepToState(GAMESTATE_MAIN_MENU);
    ASSERT_EQ(gOptions.lastSaveSlot, 0);
    EXPECT_EQ(SaveGame_GetSlotState(0), SaveSlotState::Unreadable);
    EXPECT_FALSE(gFrontEnd.resumeSlotValid);
}

} // namespace
