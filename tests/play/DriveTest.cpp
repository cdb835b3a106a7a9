/*
 * Plays one car ride from the pad alone, where each step waits on the game's state: Y puts him in
 * the car, holding A drives it off, holding the right shoulder stops it, and Y lets him out.
 */
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace {

TEST(Play, ThePlayerTakesAParkedCarDrivesOffAndGetsOut) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    const CPlayerPed& player = *GetCurrentPlayerPed();

    game.Press(Desktop::Button::Y);
    ASSERT_TRUE(game.StepUntil([&] { return player.state == ePedState::InVehicle; }));
    const CVehicle& car = *GetCurrentPlayerVehicle();
    const CVector parkedAt = car.GetPosition();

    // Post sends only the press, so A stays down until the release event below.
    game.Post(Desktop::ButtonEvent{Desktop::Button::A, true});
    EXPECT_TRUE(game.StepUntil([&] { return (car.GetPosition() - parkedAt).Length() > 15.0f; }));
    game.Post(Desktop::ButtonEvent{Desktop::Button::A, false});
    // Distance alone would also pass for a car that fell or climbed.
    EXPECT_NEAR(car.GetPosition().z, parkedAt.z, 0.5f);

    game.Post(Desktop::ButtonEvent{Desktop::Button::RightShoulder, true});
    ASSERT_TRUE(game.StepUntil([&] { return car.moveSpeed.Length() < 0.01f; }));
    game.Press(Desktop::Button::Y);
    EXPECT_TRUE(game.StepUntil([] { return GetCurrentPlayerVehicle() == nullptr; }));
}

} // namespace
