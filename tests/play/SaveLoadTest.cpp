// A game saved in one run of the game and loaded in the next, through the menus.

#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MenuState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Desktop::Button;

constexpr int kPageFrames = 15; ///< Until a page has faded in and takes a confirmation.
constexpr int32_t kMoney = 1234;
constexpr int32_t kVictims = 17;

void PressAndWait(test::GameFixture& game, Button button) {
    game.Press(button);
    game.Step(kPageFrames);
}

/// Plays a little and saves into slot 0 as a save point does: pause and resume, walk up the pavement, earn something,
/// then the save list.
void PlayAndSave(test::GameFixture& game) {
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
    game.Step(30);

    gFrontEnd.saveRequested = true;
    game.Step(2);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveList);
    game.Step(kPageFrames);
    PressAndWait(game, Button::A);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveConfirm);
    game.Press(Button::DPadDown);
    PressAndWait(game, Button::A);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::Saved);
    PressAndWait(game, Button::A);
}

TEST(Play, AGameSavedAndQuitLoadsBackInTheNextRun) {
    const test::TempDir user;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        PlayAndSave(game);
    }));

    test::GameFixture game({.userFolder = user.Path(), .pixels = false});
    ASSERT_TRUE(game.LoadGame(0));
    game.Step(30);
    ASSERT_NE(GetCurrentPlayerPed(), nullptr);
    EXPECT_EQ(GetCurrentPlayerInfo().money, kMoney);
    EXPECT_EQ(gStats.peopleKilledByPlayer, kVictims);
    EXPECT_FALSE(gFrontEnd.menuActive);
    // The script places the player again: a load starts it afresh from its saved globals.
    EXPECT_NEAR(GetCurrentPlayerPed()->GetPosition().x, 1050.0f, 0.5f);
    EXPECT_NEAR(GetCurrentPlayerPed()->GetPosition().y, -960.0f, 0.5f);
}

} // namespace
