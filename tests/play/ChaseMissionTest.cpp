// The hot sports car offered by the marker east of the market: the police come for it, and the paint shop loses them.

#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/JobOffers.h"
#include "play/PlayInput.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "support/PlayDriver.h"
#include "support/TempDir.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr CVector2D kOffer{1075.0f, -975.0f};
constexpr CVector2D kBesideCar{1095.0f, -977.1f}; ///< At the driver's door of the car that the job brings.
constexpr CVector2D kInsideRespray{1296.5f, -949.0f};
constexpr int32_t kPay = 1000;
constexpr int32_t kAutomaticSlot = 8; ///< Where a fresh game saves by itself.
constexpr int kFps = test::GameFixture::kFramesPerSecond;
constexpr int kWalkFrames = 30 * kFps;
constexpr test::PassedJob kPassed = {.offer = kOffer, .pay = kPay, .name = "CHS_T", .slot = kAutomaticSlot};

int CountPoliceNear(CVector2D place, float range) {
    int count = 0;
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->vehicleFlags.Test(VehicleFlag::Pursuer) &&
            (vehicle->GetPosition().XY() - place).Length() < range) {
            ++count;
        }
    }
    return count;
}

/// Walks into the marker and takes the car, which makes the player wanted.
void TakeTheCar(test::GameFixture& game, test::PlayDriver& driver) {
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    ASSERT_TRUE(test::HasContactBlipAt(kOffer));
    ASSERT_TRUE(test::RunPlayerTo(game, kOffer, 0.8f, kWalkFrames));
    ASSERT_TRUE(game.StepUntil([] { return CScriptEngine::MissionRunning; }, kFps));
    EXPECT_FALSE(test::HasContactBlipAt(kOffer));
    EXPECT_EQ(GetCurrentPlayerPed()->wanted.level, 0);

    ASSERT_TRUE(test::RunPlayerTo(game, kBesideCar, 0.8f, kWalkFrames));
    ASSERT_TRUE(driver.GetIntoNearbyVehicle());
    EXPECT_EQ(GetCurrentPlayerVehicle()->modelIndex, 136);
    game.Step();
    EXPECT_EQ(GetCurrentPlayerPed()->wanted.level, 2);
}

void ExpectFailed(test::GameFixture& game) {
    ASSERT_TRUE(game.StepUntil([] { return !CScriptEngine::MissionRunning; }, 10 * kFps));
    EXPECT_TRUE(test::ShowsBigMessage("M_FAIL"));
    EXPECT_EQ(gStats.missionsPassed, 0);
    EXPECT_EQ(gStats.missionAttempts, 1);
    EXPECT_TRUE(game.StepUntil([] { return test::HasContactBlipAt(kOffer); }, 20 * kFps));
}

TEST(Play, TheChaseBringsThePoliceAndPaysWhenThePaintShopLosesThemAndStaysPassedInTheNextRun) {
    const test::TempDir user;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        test::PlayDriver driver(game);
        TakeTheCar(game, driver);
        // East along the market's southern street, then left into the garage row and the paint shop's bay.
        const CVector2D route[] = {{1125.0f, -988.0f}, {1285.0f, -988.5f}, {1296.5f, -972.0f}, kInsideRespray};
        ASSERT_TRUE(driver.DriveThrough(route, 3.0f, 90 * kFps));
        EXPECT_GT(CountPoliceNear(kInsideRespray, 150.0f), 0);
        ASSERT_TRUE(game.StepUntil([] { return !CScriptEngine::MissionRunning; }, 15 * kFps));
        EXPECT_EQ(GetCurrentPlayerPed()->wanted.level, 0);
        // The job pays the paint shop.
        test::ExpectJustPassed(user, kPassed);
        EXPECT_EQ(gStats.resprays, 1);
    }));

    test::ExpectPassedAfterALoad(user, kPassed);
}

/// Two stars bring police cars into the traffic, never more than the level allows, and they come after the car: as he
/// drives west along the second street and back, one is soon close behind him.
TEST(Play, AtTwoStarsInTheChasePoliceCarsComeAfterThePlayerAsHeDrives) {
    test::GameFixture game({.pixels = false});
    test::PlayDriver driver(game);
    TakeTheCar(game, driver);
    const CPlayerPed& player = *GetCurrentPlayerPed();
    constexpr float kOnHisTail = 30.0f;
    bool tailed = false;
    int mostPoliceCars = 0;
    const auto watch = [&] {
        int policeCars = 0;
        for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
            if (vehicle->vehicleFlags.Test(VehicleFlag::Pursuer) && vehicle->IsCar() && vehicle->driver != nullptr &&
                vehicle->driver->IsCop()) {
                ++policeCars;
                tailed = tailed || Distance2D(vehicle->GetPosition(), player.GetPosition()) < kOnHisTail;
            }
        }
        mostPoliceCars = std::max(mostPoliceCars, policeCars);
    };
    const CVector2D route[] = {{1085.0f, -981.5f}, {960.0f, -981.5f}, {860.0f, -981.5f}, {780.0f, -981.5f},
                               {770.0f, -988.5f},  {860.0f, -988.5f}, {960.0f, -988.5f}, {1060.0f, -988.5f}};
    // A second at a time towards each point, for a minute at most.
    int seconds = 0;
    for (const CVector2D& point : route) {
        const CVector2D leg[] = {point};
        while (seconds < 60 && !tailed && GetCurrentPlayerVehicle() != nullptr &&
               (player.GetPosition().XY() - point).Length() > 4.0f) {
            driver.DriveThrough(leg, 4.0f, kFps);
            watch();
            ++seconds;
        }
    }
    EXPECT_EQ(player.wanted.level, 2);
    EXPECT_TRUE(tailed) << "no police car came within " << kOnHisTail << " units in " << seconds << " s";
    EXPECT_LE(mostPoliceCars, player.wanted.maxPoliceCars);
}

TEST(Play, TheChaseFailsWhenThePoliceArrestThePlayer) {
    test::GameFixture game({.pixels = false});
    test::PlayDriver driver(game);
    TakeTheCar(game, driver);
    // He sits in the hot car where it stands, on the handbrake, until an officer reaches his door. Let go, the car
    // would roll on ahead of a patrol car that drives into it, and the officers would have to chase it down the street.
    test::Hold(game, Desktop::Button::RightShoulder, true);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerPed()->state == ePedState::Arrested; }, 60 * kFps));
    test::Hold(game, Desktop::Button::RightShoulder, false);
    ExpectFailed(game);
    EXPECT_EQ(GetCurrentPlayerInfo().money, 0);
}

TEST(Play, TheChaseFailsWhenTheCarEndsUpInTheSea) {
    test::GameFixture game({.pixels = false});
    test::PlayDriver driver(game);
    TakeTheCar(game, driver);
    // Down the next street south and over the quay's open edge.
    const CVector2D route[] = {{1140.0f, -988.0f}, {1156.5f, -1000.0f}, {1156.5f, -1125.0f}};
    driver.DriveThrough(route, 3.0f, 30 * kFps);
    ExpectFailed(game);
    EXPECT_EQ(GetCurrentPlayerInfo().money, 0);
}

} // namespace
