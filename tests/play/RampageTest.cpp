// The rampage in the clock market, started from its pickup: passed by gunning the wharf gang down in time, and failed
// by letting them beat the player.

#include "gameplay/Rampage.h"
#include "desktop/Screenshot.h"
#include "frontend/Stats.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/WeaponType.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kSecond = test::GameFixture::kFramesPerSecond;
constexpr CVector2D kPickup{1040.0f, -935.0f}; // Where the sample script lays the rampage's pickup.
constexpr int32_t kPay = 5000;
constexpr int kTargets = 8;
constexpr int kKills = 6;
constexpr CVector2D kAway{1040.0f, -950.0f}; // Farther from the pickup than the script asks before it lays it again.

bool IsTarget(const CPed& ped) {
    return ped.modelIndex == FixedModel::FirstGangMember || ped.modelIndex == FixedModel::FirstGangMember + 1;
}

std::vector<CPed*> LiveTargets() {
    std::vector<CPed*> targets;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (IsTarget(*ped) && !ped->IsDyingOrDead()) {
            targets.push_back(ped);
        }
    }
    return targets;
}

/// Holds the target button, so that the gun locks on to the nearest of them, and the fire button, until that many are
/// down or the time is up.
bool GunDown(test::GameFixture& game, size_t count, int maxFrames) {
    const size_t before = LiveTargets().size();
    test::Hold(game, Desktop::Button::RightShoulder, true);
    game.Step();
    test::Hold(game, Desktop::Button::B, true);
    const bool done = game.StepUntil([&] { return before - LiveTargets().size() >= count; }, maxFrames);
    test::Hold(game, Desktop::Button::B, false);
    test::Hold(game, Desktop::Button::RightShoulder, false);
    game.Step();
    return done;
}

bool IsPickupLaid() {
    return std::any_of(CPickupSystem::pickups.begin(), CPickupSystem::pickups.end(), [](const CPickup& pickup) {
        return pickup.type != ePickupType::None && CModelIndices::Is(pickup.ModelIndex(), ModelEntry::PickupRampage);
    });
}

void StartTheRampage(test::GameFixture& game) {
    game.StartNewGame();
    game.Step(kSecond);
    ASSERT_TRUE(IsPickupLaid());
    ASSERT_TRUE(test::RunPlayerTo(game, kPickup, 0.3f, 20 * kSecond, CRampage::IsRunning));
    ASSERT_TRUE(game.StepUntil(CRampage::IsRunning, kSecond)) << "the pickup starts it";
    EXPECT_FALSE(IsPickupLaid());
    game.Step();
    EXPECT_EQ(LiveTargets().size(), size_t{kTargets});
}

TEST(Play, TheRampageIsPassedByGunningDownTheGangInTimeAndPays) {
    test::GameFixture game({.pixels = false});
    StartTheRampage(game);
    EXPECT_EQ(gStats.rampages.total, 1) << "the statistics count the town's one rampage";
    EXPECT_EQ(gStats.rampages.count, 0);
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->CurrentWeapon().type, WeaponType::Uzi) << "it hands him its gun";
    const int32_t money = GetCurrentPlayerInfo().money;

    ASSERT_TRUE(GunDown(game, kKills, 60 * kSecond));
    EXPECT_EQ(CRampage::GetState(), eRampageState::Passed);
    EXPECT_EQ(gStats.rampages.count, 1);
    ASSERT_TRUE(game.StepUntil([&] { return GetCurrentPlayerInfo().money >= money + kPay; }, kSecond));
    EXPECT_NE(player->CurrentWeapon().type, WeaponType::Uzi) << "the gun goes back with the end";
    game.Step(15 * kSecond);
    EXPECT_FALSE(IsPickupLaid()) << "a passed rampage is not offered again";
}

/// The first and last rows from `top` down to a quarter of the screen, in its right third, that hold pixels of the
/// kind.
template <class Kind>
std::pair<int, int> RowsOf(const Desktop::Picture& picture, Kind isOfKind, int top = 0) {
    std::pair<int, int> rows{picture.height, -1};
    for (int y = top; y < picture.height / 4; ++y) {
        for (int x = picture.width * 2 / 3; x < picture.width; ++x) {
            if (isOfKind(picture.At(x, y))) {
                rows = {std::min(rows.first, y), std::max(rows.second, y)};
            }
        }
    }
    return rows;
}

// The time is drawn in a sandy colour and the kills in grey; lit and blended, they come out a little darker.
bool IsSandy(const Desktop::Pixel& pixel) {
    return pixel[0] > 140 && pixel[0] > pixel[2] + 40 && pixel[1] > pixel[2] + 30;
}

bool IsGrey(const Desktop::Pixel& pixel) {
    return pixel[0] > 150 && std::abs(pixel[0] - pixel[1]) < 15 && std::abs(pixel[1] - pixel[2]) < 15;
}

TEST(Play, TheRampagesTimeAndKillsStandInRowsOfTheirOwn) {
    test::GameFixture game({.width = 640, .height = 360});
    StartTheRampage(game);
    game.Step(4 * kSecond); // Until the HUD has faded in.
    const Desktop::Picture picture = game.Capture();
    const auto [timeTop, timeBottom] = RowsOf(picture, IsSandy);
    // From the time's row down, which leaves out the clock above it.
    const auto [killsTop, killsBottom] = RowsOf(picture, IsGrey, timeTop);
    ASSERT_LE(timeTop, timeBottom) << "the time shows";
    ASSERT_LE(killsTop, killsBottom) << "the kills show";
    EXPECT_LT(timeBottom, killsTop) << "the kills stand below the time, clear of it";
}

TEST(Play, TheRampageFailsWhenTheTimeRunsOutAndIsLaidOutAgainOnceHeWalksAway) {
    test::GameFixture game({.pixels = false});
    StartTheRampage(game);
    const int32_t money = GetCurrentPlayerInfo().money;

    // One kill, and then he stands about without firing a shot.
    ASSERT_TRUE(GunDown(game, 1, 20 * kSecond));
    ASSERT_TRUE(game.StepUntil([] { return !CRampage::IsRunning(); }, 130 * kSecond));
    EXPECT_EQ(CRampage::GetState(), eRampageState::Failed);
    EXPECT_EQ(GetCurrentPlayerPed()->CurrentWeapon().type, WeaponType::Unarmed) << "the gun goes back";
    EXPECT_EQ(GetCurrentPlayerInfo().money, money);
    game.Step(2 * kSecond);
    EXPECT_FALSE(IsPickupLaid()) << "not while he stands on it";
    ASSERT_TRUE(test::RunPlayerTo(game, kAway, 1.0f, 10 * kSecond));
    EXPECT_TRUE(game.StepUntil(IsPickupLaid, 2 * kSecond)) << "the pickup comes back once he is away from it";
}

} // namespace
