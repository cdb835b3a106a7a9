// Each kind of vehicle that the sample town offers the player, taken, driven and left by the pad alone.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "vehicles/Boat.h"
#include "vehicles/Vehicle.h"
#include "vehicles/bike/Bike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Desktop::Button;

constexpr int kFps = test::GameFixture::kFramesPerSecond;

struct RoadCase {
    const char* name = "";
    CVector standAt; ///< Beside the vehicle, where the player walks to first.
    eVehicleType type = eVehicleType::Car;
};

// The parked vehicles round the square where a new game starts (sample/script/main.txt).
const RoadCase kRoadVehicles[] = {
    {"Saloon", {1051.0f, -952.0f, 3.15f}, eVehicleType::Car},
    {"SportBike", {1047.0f, -946.5f, 3.15f}, eVehicleType::Bike},
    {"Scooter", {1047.0f, -938.0f, 3.15f}, eVehicleType::Bike},
};

float Heading(const CVehicle& vehicle) {
    return vehicle.GetForward().Heading();
}

class RoadVehicle : public testing::TestWithParam<RoadCase> {};

/// Walked up to, it is mounted with the enter button; the accelerator takes it off down the street, the stick turns
/// it, the brake stops it and the enter button puts the player back on his feet beside it.
TEST_P(RoadVehicle, IsTakenDrivenSteeredStoppedAndLeftByThePad) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    const CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(test::RunPlayerTo(game, GetParam().standAt.XY(), 0.8f, 15 * kFps));

    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([&] { return player.state == ePedState::InVehicle; }, 8 * kFps));
    const CVehicle& vehicle = *GetCurrentPlayerVehicle();
    EXPECT_EQ(vehicle.vehicleType, GetParam().type);
    EXPECT_TRUE(vehicle.IsDriver(&player));
    const CVector start = vehicle.GetPosition();
    const float startHeading = Heading(vehicle);

    test::Hold(game, Button::A, true);
    game.Step(kFps + kFps / 2);
    EXPECT_GT(Distance2D(vehicle.GetPosition(), start), 5.0f);
    game.SetStick(-1.0f, 0.0f);
    float leanest = 0.0f;
    for (int frame = 0; frame < kFps; ++frame) {
        game.Step();
        if (const CBike* bike = vehicle.AsBike()) {
            leanest = std::max(leanest, std::abs(bike->leanAngle));
        }
    }
    game.SetStick(0.0f, 0.0f);
    test::Hold(game, Button::A, false);
    const float turned = std::abs(WrapRadiansClamped(Heading(vehicle) - startHeading));
    EXPECT_GT(turned, 0.3f) << "the stick turns it";
    if (vehicle.IsBike()) {
        EXPECT_GT(leanest, 0.1f) << "a bike leans into the turn";
    }
    EXPECT_NEAR(vehicle.GetPosition().z, start.z, 0.6f) << "on its wheels, on the road";

    // Held on, the brake would take it into reverse; it is let go once the forward way is spent, and the
    // vehicle then comes to rest by itself.
    test::Hold(game, Button::X, true);
    ASSERT_TRUE(game.StepUntil([&] { return DotProduct(vehicle.moveSpeed, vehicle.GetForward()) < 0.01f; }, 6 * kFps))
        << "the brake stops it";
    test::Hold(game, Button::X, false);
    ASSERT_TRUE(game.StepUntil([&] { return vehicle.moveSpeed.Length() < 0.01f; }, 4 * kFps))
        << vehicle.moveSpeed.Length();
    game.Step();
    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerVehicle() == nullptr; }, 4 * kFps));
    ASSERT_TRUE(game.StepUntil([&] { return player.state != ePedState::GetOut; }, 4 * kFps));
    EXPECT_LT(Distance2D(player.GetPosition(), vehicle.GetPosition()), 3.0f);
    EXPECT_TRUE(player.IsAliveAndActive());
}

INSTANTIATE_TEST_SUITE_P(Play, RoadVehicle, testing::ValuesIn(kRoadVehicles),
                         [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

constexpr CVector kQuayEdge{1060.0f, -1119.0f, 3.15f};

constexpr CVector kOverTheSide{1060.0f, -1120.6f, 3.15f};

/// The launch lies alongside the quay. The player runs down to the harbour, drops from the edge onto its deck and
/// takes the wheel; the throttle carries it out over the water, afloat, with a wake behind, the stick turns it and
/// the water slows it once he lets go.
TEST(Play, TheLaunchIsBoardedFromTheQuayAndMotorsOutAcrossTheHarbour) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    const CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(test::RunPlayerTo(game, kQuayEdge.XY(), 1.0f, 60 * kFps, {}, true));
    // Just past the edge: he walks off it, comes down on the deck and takes the wheel at once, before his landing
    // has pushed the launch out from under him.
    const auto onDeck = [] {
        const CVehicle* deck = GetCurrentPlayerInfo().VehicleUnderfoot();
        return deck != nullptr && deck->IsBoat();
    };
    for (int step = 0; step < 5 * kFps && !onDeck(); step += kFps / 10) {
        test::RunPlayerTo(game, kOverTheSide.XY(), 0.3f, kFps / 10);
    }
    ASSERT_TRUE(onDeck());
    // The enter button while he stands on the deck sends him to the wheel; a landing that rocks the boat can take a
    // second press.
    bool aboard = false;
    for (int press = 0; press < 4 && !aboard && onDeck(); ++press) {
        game.Press(Button::Y);
        aboard = game.StepUntil([&] { return player.state == ePedState::InVehicle; }, 3 * kFps);
    }
    ASSERT_TRUE(aboard) << static_cast<int>(player.state) << " at " << player.GetPosition().y << ", "
                        << player.GetPosition().z;
    const CVehicle& boat = *GetCurrentPlayerVehicle();
    ASSERT_EQ(boat.vehicleType, eVehicleType::Boat);
    const CVector start = boat.GetPosition();
    const float startHeading = Heading(boat);

    // Along the quay, then out to sea to the left.
    test::Hold(game, Button::A, true);
    game.Step(3 * kFps);
    game.SetStick(-1.0f, 0.0f);
    game.Step(2 * kFps);
    game.SetStick(0.0f, 0.0f);
    game.Step(2 * kFps);
    test::Hold(game, Button::A, false);
    const auto& launch = static_cast<const CBoat&>(boat);
    EXPECT_GT(Distance2D(boat.GetPosition(), start), 20.0f);
    EXPECT_GT(std::abs(WrapRadiansClamped(Heading(boat) - startHeading)), 0.5f) << "the stick turns it";
    EXPECT_NEAR(boat.GetPosition().z, start.z, 1.0f) << "it stays on the sea";
    EXPECT_TRUE(launch.waterFlags.Test(BoatWaterFlag::Floating));
    EXPECT_GT(launch.wakeCount, 0);

    // Throttle off, the water slows it.
    const float underWay = boat.moveSpeed.Length();
    game.Step(3 * kFps);
    EXPECT_LT(boat.moveSpeed.Length(), 0.5f * underWay);
}

} // namespace

namespace {

constexpr CVector kAboveTheBerth{1060.0f, -1119.0f, 3.15f};
constexpr CVector kDownOntoTheDeck{1060.0f, -1120.6f, 3.15f};
constexpr CVector kFootOfTheGangway{1083.0f, -1121.5f, 0.45f};
constexpr CVector kHeadOfTheGangway{1097.5f, -1121.5f, 3.15f};

/// Off the quay onto the launch's deck and to its wheel, pressing again if a rocking landing swallowed the press.
bool BoardLaunchFromQuay(test::GameFixture& game) {
    const CPlayerPed& player = *GetCurrentPlayerPed();
    if (!test::RunPlayerTo(game, kAboveTheBerth.XY(), 1.0f, 60 * kFps, {}, true)) {
        return false;
    }
    const auto onDeck = [] {
        const CVehicle* deck = GetCurrentPlayerInfo().VehicleUnderfoot();
        return deck != nullptr && deck->IsBoat();
    };
    for (int step = 0; step < 5 * kFps && !onDeck(); step += kFps / 10) {
        test::RunPlayerTo(game, kDownOntoTheDeck.XY(), 0.3f, kFps / 10);
    }
    for (int press = 0; press < 4 && onDeck(); ++press) {
        game.Press(Button::Y);
        if (game.StepUntil([&] { return player.state == ePedState::InVehicle; }, 3 * kFps)) {
            return true;
        }
    }
    return false;
}

/// The launch is brought in astern to the pontoon east of her berth; the player leaves the wheel, stands on her deck,
/// gets across to the pontoon (climbing out if he misses his step) and walks up the gangway to the quay's height,
/// dry and alive.
TEST(Play, TheLaunchIsBroughtToTheLandingStageAndLeftForTheQuayUpTheGangway) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    const CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(BoardLaunchFromQuay(game));
    const CVehicle& boat = *GetCurrentPlayerVehicle();
    ASSERT_TRUE(boat.IsBoat());

    // Astern, slowly along the quay, until she lies by the pontoon.
    test::Hold(game, Button::X, true);
    game.Step(kFps);
    test::Hold(game, Button::X, false);
    ASSERT_TRUE(game.StepUntil([&] { return boat.moveSpeed.Length() < 0.01f; }, 15 * kFps)) << boat.GetPosition().x;
    EXPECT_GT(boat.GetPosition().x, 1062.0f) << "she moved up to the stage";

    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerVehicle() == nullptr; }, 4 * kFps));
    game.Step(kFps / 2);
    EXPECT_GT(player.GetPosition().z, boat.GetPosition().z + 1.3f) << "he stands on her deck, not in the sea";
    EXPECT_FALSE(player.physicsFlags.Test(PhysicsFlag::InWater));
    // Aft along her middle to the stern, which lies against the pontoon, and across.
    const CVector stern = boat.GetPosition() - boat.GetForward() * 2.8f;
    for (const CVector& point : {stern, kFootOfTheGangway, kHeadOfTheGangway}) {
        ASSERT_TRUE(test::RunPlayerTo(game, point.XY(), 1.2f, 12 * kFps))
            << point.x << ", " << point.y << " from " << player.GetPosition().x << ", " << player.GetPosition().y
            << ", " << player.GetPosition().z;
        ASSERT_TRUE(player.IsAliveAndActive());
    }
    EXPECT_NEAR(player.GetPosition().z, kHeadOfTheGangway.z + 1.0f, 0.3f) << "up at the quay's height";
    EXPECT_FALSE(player.physicsFlags.Test(PhysicsFlag::InWater));
}

} // namespace
