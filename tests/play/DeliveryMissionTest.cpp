// The rush order offered by the marker south of the market: a car to take to the quay against the HUD's clock.

#include "audio/music/MusicManager.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "gameplay/MissionHudCounters.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/JobOffers.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "support/PlayDriver.h"
#include "support/TempDir.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace {

constexpr CVector2D kOffer{1050.0f, -970.0f};
constexpr CVector2D kBesideCar{1051.6f, -964.0f}; ///< At the driver's door of the car that the job brings.
constexpr int32_t kPay = 500;
constexpr int32_t kClockMs = 35'000;
constexpr int32_t kAutomaticSlot = 8; ///< Where a fresh game saves by itself.
constexpr int kFps = test::GameFixture::kFramesPerSecond;
constexpr int kWalkFrames = 30 * kFps;
constexpr test::PassedJob kPassed = {.offer = kOffer, .pay = kPay, .name = "DLV_T", .slot = kAutomaticSlot};

void StartAndWalkIn(test::GameFixture& game) {
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    ASSERT_TRUE(test::HasContactBlipAt(kOffer));
    ASSERT_FALSE(CScriptEngine::MissionRunning);
    ASSERT_TRUE(test::RunPlayerTo(game, kOffer, 0.8f, kWalkFrames));
    ASSERT_TRUE(game.StepUntil([] { return CScriptEngine::MissionRunning; }, kFps));
    EXPECT_FALSE(test::HasContactBlipAt(kOffer));
}

/// Into the car that the job brings; the clock starts with that.
void TakeTheCar(test::GameFixture& game, test::PlayDriver& driver) {
    ASSERT_TRUE(test::RunPlayerTo(game, kBesideCar, 0.8f, kWalkFrames));
    ASSERT_TRUE(driver.GetIntoNearbyVehicle());
    EXPECT_EQ(GetCurrentPlayerVehicle()->modelIndex, 135);
    game.Step();
    ASSERT_NE(CMissionHudCounters::clockVariable, 0u);
    const int32_t left = CScriptEngine::GetGlobalInt(static_cast<int32_t>(CMissionHudCounters::clockVariable));
    EXPECT_GT(left, kClockMs - 2000);
    EXPECT_LE(left, kClockMs);
}

/// South down the market's street, right at the quay, and into the drop on the near side.
void DriveToTheQuay(test::PlayDriver& driver) {
    const CVector2D route[] = {{1056.5f, -1000.0f}, {1056.5f, -1060.0f}, {1048.0f, -1076.5f}, {1030.0f, -1077.0f}};
    ASSERT_TRUE(driver.DriveThrough(route, 3.0f));
}

void ExpectFailed(test::GameFixture& game) {
    ASSERT_TRUE(game.StepUntil([] { return !CScriptEngine::MissionRunning; }, 5 * kFps));
    EXPECT_TRUE(test::ShowsBigMessage("M_FAIL"));
    EXPECT_EQ(GetCurrentPlayerInfo().money, 0);
    EXPECT_EQ(gStats.missionsPassed, 0);
    EXPECT_EQ(gStats.missionAttempts, 1);
    EXPECT_EQ(CMissionHudCounters::clockVariable, 0u);
    // The job is offered again.
    EXPECT_TRUE(game.StepUntil([] { return test::HasContactBlipAt(kOffer); }, kFps));
}

TEST(Play, TheDeliveryPaysWhenTheCarReachesTheQuayInTimeAndStaysPassedInTheNextRun) {
    const test::TempDir user;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        test::PlayDriver driver(game);
        StartAndWalkIn(game);
        TakeTheCar(game, driver);
        DriveToTheQuay(driver);
        ASSERT_TRUE(game.StepUntil([] { return !CScriptEngine::MissionRunning; }, 2 * kFps));
        test::ExpectJustPassed(user, kPassed);
        EXPECT_TRUE(game.StepUntil([] { return CMusicManager::IsPlayingTrack(MusicTrack::kMissionComplete); }, kFps));
        EXPECT_FLOAT_EQ(gStats.GetPercentageProgress(), 100.0f / 3.0f) << "one of the town's three jobs";
        EXPECT_EQ(CMissionHudCounters::clockVariable, 0u);
        game.Step(kFps);
        EXPECT_FALSE(test::HasContactBlipAt(kOffer));
    }));

    test::ExpectPassedAfterALoad(user, kPassed);
}

/// The marker's column is as wide as the square that starts the job: the job starts as the player steps into it, not
/// once he is near its middle.
TEST(Play, TheDeliveryStartsAsThePlayerStepsIntoItsMarkersColumn) {
    constexpr float kColumnRadius = 2.0f; ///< The size the game gives a contact point's marker.
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    EXPECT_FALSE(CScriptEngine::MissionRunning);
    ASSERT_TRUE(test::RunPlayerTo(game, kOffer, 0.2f, kWalkFrames, [] { return CScriptEngine::MissionRunning; }));
    ASSERT_TRUE(CScriptEngine::MissionRunning);
    const float fromMiddle = Distance2D(GetCurrentPlayerPed()->GetPosition(), CVector(kOffer.x, kOffer.y, 0.0f));
    EXPECT_GT(fromMiddle, kColumnRadius - 0.5f);
    EXPECT_LE(fromMiddle, kColumnRadius * 1.4142f) << "the square's corners reach a little beyond the column";
}

TEST(Play, TheDeliveryFailsWhenTheClockRunsOut) {
    test::GameFixture game({.pixels = false});
    test::PlayDriver driver(game);
    StartAndWalkIn(game);
    TakeTheCar(game, driver);
    // Sitting in the car by the market until the time is up.
    game.Step(kClockMs / 1000 * kFps - 2 * kFps);
    ASSERT_TRUE(CScriptEngine::MissionRunning);
    ExpectFailed(game);
}

/// Straight down the market's street, over the quay road and off the edge into the harbour: the job fails at once,
/// the car sinks with him, and he drowns in it and comes back at the hospital.
TEST(Play, TheDeliveryFailsWhenTheCarIsDrivenIntoTheSeaAndThePlayerDrownsInIt) {
    test::GameFixture game({.pixels = false});
    test::PlayDriver driver(game);
    StartAndWalkIn(game);
    TakeTheCar(game, driver);
    CVehicle* car = GetCurrentPlayerVehicle();
    const CVector2D pastTheQuay[] = {{1056.5f, -1000.0f}, {1056.5f, -1060.0f}};
    ASSERT_TRUE(driver.DriveThrough(pastTheQuay, 3.0f));
    const CVector2D outToSea[] = {{1056.5f, -1170.0f}};
    for (int frame = 0; frame < 20 * kFps && !car->physicsFlags.Test(PhysicsFlag::InWater); frame += 5) {
        driver.DriveThrough(outToSea, 3.0f, 5);
    }
    driver.Release();
    ASSERT_TRUE(car->physicsFlags.Test(PhysicsFlag::InWater));
    ExpectFailed(game);
    EXPECT_EQ(CScreenMessages::briefs[0].text, CText::LookupGlobal("DLV_F2")) << "the car counts as wrecked";

    // Nothing lets him out of a sinking car; the water takes his health a step at a time.
    CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().IsKilled(); }, 20 * kFps));
    EXPECT_EQ(player.state, ePedState::Dead);
    EXPECT_EQ(car->status, EntityStatus::Wrecked);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().IsPlaying(); }, 10 * kFps));
    EXPECT_EQ(player.OccupiedVehicle(), nullptr);
    EXPECT_EQ(player.health, 100.0f);
    EXPECT_FALSE(player.flags.Test(EntityFlag::Floating));
}

} // namespace
