// The hidden packages: each one found counts and pays, the last one pays the reward, and a saved game keeps the found
// ones found.

#include "desktop/InputEvent.h"
#include "frontend/Stats.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MenuState.h"
#include "gameplay/pickups/PickupSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSecond = test::GameFixture::kFramesPerSecond;
constexpr int32_t kPackages = 4;
constexpr int32_t kPerPackage = 100;
constexpr int32_t kReward = 100'000;
// Where the sample script lays them: two in the clock market, one on the quay, one at the dead end on the hill.
constexpr CVector2D kNearStart{1040.0f, -967.0f};
constexpr CVector2D kFarSide{976.0f, -905.0f};
constexpr CVector2D kQuay{1030.0f, -1095.0f};
constexpr CVector2D kHill{960.0f, -556.0f};

std::vector<const CPickup*> LaidPackages() {
    std::vector<const CPickup*> laid;
    for (const CPickup& pickup : CPickupSystem::pickups) {
        if (pickup.type == ePickupType::HiddenPackage) {
            laid.push_back(&pickup);
        }
    }
    return laid;
}

/// He is put down a few steps short of a far package, and walks the rest.
void FetchFrom(test::GameFixture& game, const CVector2D& place) {
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    player->Teleport({place.x + 4.0f, place.y, -100.0f});
    game.Step(kSecond);
    ASSERT_TRUE(test::RunPlayerTo(game, place, 0.3f, 10 * kSecond));
    game.Step(kSecond / 2);
}

TEST(Play, HiddenPackagesCountPayAndRewardTheLast) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(kSecond);
    CPlayerInfo& info = GetCurrentPlayerInfo();
    ASSERT_EQ(LaidPackages().size(), size_t{kPackages});
    EXPECT_EQ(info.totalPackages, kPackages);
    const int32_t money = info.money;

    ASSERT_TRUE(test::RunPlayerTo(game, kNearStart, 0.3f, 10 * kSecond));
    ASSERT_TRUE(game.StepUntil([&] { return info.packagesCollected == 1; }, kSecond));
    EXPECT_EQ(info.money, money + kPerPackage);
    EXPECT_EQ(LaidPackages().size(), size_t{kPackages - 1});

    for (const CVector2D& place : {kFarSide, kQuay}) {
        FetchFrom(game, place);
    }
    EXPECT_EQ(info.packagesCollected, 3);
    EXPECT_EQ(info.money, money + 3 * kPerPackage) << "no reward before the last";

    FetchFrom(game, kHill);
    EXPECT_EQ(info.packagesCollected, kPackages);
    EXPECT_EQ(info.money, money + kPackages * kPerPackage + kReward);
    EXPECT_TRUE(LaidPackages().empty());
}

void PressAndWait(test::GameFixture& game, Desktop::Button button) {
    constexpr int kPageFrames = 15; // Until a page has faded in and takes a confirmation.
    game.Press(button);
    game.Step(kPageFrames);
}

/// Finds the package by the start, then saves into the first slot from the save list that a save point opens.
void FindOneAndSave(test::GameFixture& game) {
    game.StartNewGame();
    game.Step(kSecond);
    ASSERT_TRUE(test::RunPlayerTo(game, kNearStart, 0.3f, 10 * kSecond));
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().packagesCollected == 1; }, kSecond));
    game.Step(kSecond);

    gFrontEnd.saveRequested = true;
    game.Step(2);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveList);
    game.Step(15);
    PressAndWait(game, Desktop::Button::A);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::SaveConfirm);
    game.Press(Desktop::Button::DPadDown);
    PressAndWait(game, Desktop::Button::A);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::Saved);
    PressAndWait(game, Desktop::Button::A);
}

TEST(Play, AFoundPackageStaysFoundInASavedGame) {
    const test::TempDir user;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        FindOneAndSave(game);
    }));

    test::GameFixture game({.userFolder = user.Path(), .pixels = false});
    ASSERT_TRUE(game.LoadGame(0));
    game.Step(kSecond);
    EXPECT_EQ(GetCurrentPlayerInfo().packagesCollected, 1);
    EXPECT_EQ(LaidPackages().size(), size_t{kPackages - 1}) << "the one found is not laid out again";
}

} // namespace
