/*
 * Takes a damaged car and a wanted player through the respray in a running game, following the
 * garage from Open through Closing, Closed and Opening to OpenAfterService. Each wait has to
 * succeed before the next checks make sense, because repair, payment and the clearing of the stars
 * are expected by the time the door starts to rise. The last part commits a crime while the
 * cleared stars can still return.
 */
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "frontend/text/Text.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Gives the first car of the script in the pool's order, or null if there is none, which the
// caller has to check.
CVehicle* AnyParkedCar() {
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->IsCar() && vehicle->creationType == eVehicleCreationType::Mission) {
            return vehicle;
        }
    }
    return nullptr;
}

/// The sample town's respray, with its door, takes a damaged car of a wanted player: the door shuts over it, and two
/// seconds later the car is whole and repainted, the police have forgotten him and he is 100 poorer. A crime in the
/// next twenty seconds brings his stars back.
TEST(Play, ResprayMendsAndRepaintsTheCarAndClearsTheWantedLevel) {
    test::GameFixture game({.pixels = std::getenv("HALDEN_TEST_PICTURES") != nullptr});
    game.StartNewGame();
    game.Step(30);

    ASSERT_GE(CGarageSystem::numGarages, 1u);
    CGarage& respray = CGarageSystem::garages[0];
    ASSERT_EQ(respray.type, eGarageType::Respray);
    ASSERT_NE(respray.door1.Get(), nullptr) << "the respray's door stands in the map";
    EXPECT_EQ(respray.state, eGarageState::Open);
    // An open door stands its full travel above its closed height; the same sum without the travel
    // is checked once it has shut.
    EXPECT_NEAR(respray.door1->GetPosition().z, respray.door1ClosedHeight + respray.doorTravel, 0.01f);

    CPlayerPed* player = GetCurrentPlayerPed();
    CVehicle* car = AnyParkedCar();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(car, nullptr);
    const CVector2D centre = respray.rectangle.Centre();
    car->Teleport({centre.x, centre.y, respray.baseCorner.z + 1.0f});
    car->SetHeading(0.0f);
    // Below the full 1000, so that the repair can be seen.
    car->health = 600.0f;
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    player->WarpIntoVehicle(car);
    player->SetObjective(ePedObjective::None);
    // Enough to pay the 100 charged: 500 - 100 = 400 at the end.
    GetCurrentPlayerInfo().money = 500;
    player->wanted.SetLevel(2);
    const uint8_t oldPrimary = car->primaryColour;
    const uint8_t oldSecondary = car->secondaryColour;

    ASSERT_TRUE(game.StepUntil([&] { return respray.state == eGarageState::Closing; }, 300));
    EXPECT_FALSE(CPad::PadByIndex(0).ControlsEnabled());
    ASSERT_TRUE(game.StepUntil([&] { return respray.state == eGarageState::Closed; }, 300));
    // The game clock is read on the step where the door is first seen shut, to time the work from
    // there.
    const uint32_t shut = CFrameTimer::gameTime;
    respray.ValidateDoors(false);
    ASSERT_NE(respray.door1.Get(), nullptr);
    EXPECT_NEAR(respray.door1->GetPosition().z, respray.door1ClosedHeight, 0.01f);
    if (const char* folder = std::getenv("HALDEN_TEST_PICTURES")) {
        game.SaveScreenshot(std::string(folder) + "/respray_shut.png");
    }
    ASSERT_TRUE(game.StepUntil([&] { return respray.state == eGarageState::Opening; }, 300));
    const uint32_t worked = CFrameTimer::gameTime - shut;
    // The wait ends on the first frame past 2000 ms, never exactly on it, and the 60 ms above
    // leave room for the length of a frame.
    EXPECT_GT(worked, 2000u);
    EXPECT_LE(worked, 2000u + 60u);

    EXPECT_EQ(car->health, 1000.0f);
    EXPECT_TRUE(car->primaryColour != oldPrimary || car->secondaryColour != oldSecondary);
    EXPECT_EQ(player->wanted.level, 0);
    // The two stars are set aside, not lost: the level is 0 while the pending level remembers 2
    // for the crime further down.
    EXPECT_EQ(player->wanted.pendingLevel, 2);
    EXPECT_EQ(GetCurrentPlayerInfo().money, 400);
    EXPECT_STREQ(CGarageSystem::messageKey.data(), "GA_2") << "the respray says what it charged";
    EXPECT_NE(CText::LookupGlobal("GA_2")[0], 0);
    EXPECT_TRUE(CPad::PadByIndex(0).ControlsEnabled());
    // Asking also clears the answer, so a script learns of each respray once and the second call
    // is false.
    EXPECT_TRUE(CGarageSystem::TakeResprayDone(0));
    EXPECT_FALSE(CGarageSystem::TakeResprayDone(0));

    ASSERT_TRUE(game.StepUntil([&] { return respray.state == eGarageState::OpenAfterService; }, 300));
    player->wanted.AddCrime(CrimeType::ShootPed, player->GetPosition(), nullptr);
    // The crime is only reported by AddCrime; the steps give the game time to act on it.
    game.Step(30);
    EXPECT_EQ(player->wanted.level, 2) << "a crime soon after the respray brings the stars back";
}

} // namespace
