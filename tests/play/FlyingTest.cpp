// The aircraft flown by the pad: the helicopter from its stand on the quay, and the winged car off the quay's open
// stretch.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Desktop::Button;

constexpr int kFps = test::GameFixture::kFramesPerSecond;
constexpr float kQuay = 3.15f;

/// On its north side, by the pilot's door (it faces east).
constexpr CVector kBesideHelicopter{1071.5f, -1101.8f, kQuay};

float Heading(const CVehicle& vehicle) {
    return vehicle.GetForward().Heading();
}

void StartOnFoot(test::GameFixture& game) {
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
}

/// Walked to and boarded, the collective lifts it once the rotor is up to speed; the stick tips it forward and
/// the tail rotor turns it, and with the controls let go it sinks back to the quay, where the player climbs out.
TEST(Play, TheHelicopterIsBoardedFlownForwardTurnedLandedAndLeft) {
    test::GameFixture game({.pixels = false});
    StartOnFoot(game);
    const CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(test::RunPlayerTo(game, kBesideHelicopter.XY(), 0.8f, 50 * kFps, {}, true));

    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([&] { return player.state == ePedState::InVehicle; }, 8 * kFps));
    const CVehicle& craft = *GetCurrentPlayerVehicle();
    ASSERT_EQ(craft.modelIndex, FixedModel::TourHeli);
    EXPECT_TRUE(craft.IsDriver(&player));
    const auto& heli = static_cast<const CAutomobile&>(craft);
    const CVector stand = craft.GetPosition();

    // Up: the rotor winds up first, then the collective carries it clear of the lamps.
    test::Hold(game, Button::A, true);
    ASSERT_TRUE(game.StepUntil([&] { return craft.GetPosition().z > stand.z + 15.0f; }, 15 * kFps))
        << craft.GetPosition().z << " rotor " << heli.RotorSpeed();
    EXPECT_GT(heli.RotorSpeed(), CAutomobile::kFlyingRotorSpeed);
    EXPECT_LT(Distance2D(craft.GetPosition(), stand), 10.0f) << "it rose, more or less straight up";
    test::Hold(game, Button::A, false);

    // Forward, holding height.
    const CVector before = craft.GetPosition();
    const float startHeading = Heading(craft);
    const CVector2D facing = craft.GetForward().XY().Normalised();
    game.SetStick(0.0f, -1.0f);
    game.Step(4 * kFps);
    game.SetStick(0.0f, 0.0f);
    game.Step(kFps);
    const CVector ahead = craft.GetPosition() - before;
    EXPECT_GT(DotProduct(ahead.XY(), facing), 15.0f) << ahead.x << ", " << ahead.y;

    // The d-pad works the tail rotor, which turns it.
    test::Hold(game, Button::DPadLeft, true);
    game.Step(3 * kFps);
    test::Hold(game, Button::DPadLeft, false);
    EXPECT_GT(std::abs(WrapRadiansClamped(Heading(craft) - startHeading)), 0.3f) << "the stick turns it";
    EXPECT_GT(craft.GetPosition().z, stand.z + 8.0f);

    // Down, quickly on the brake and gently for the last few units; it settles on whatever is below.
    test::Hold(game, Button::X, true);
    game.StepUntil([&] { return craft.GetPosition().z < stand.z + 6.0f; }, 20 * kFps);
    test::Hold(game, Button::X, false);
    ASSERT_TRUE(game.StepUntil([&] { return heli.wheelsOnGround > 0 && craft.moveSpeed.Length() < 0.02f; }, 40 * kFps))
        << craft.GetPosition().z;
    EXPECT_GT(craft.matrix.up.z, 0.9f) << "on its skids";
    EXPECT_FALSE(craft.IsWrecked());

    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerVehicle() == nullptr; }, 4 * kFps));
    ASSERT_TRUE(game.StepUntil([&] { return player.state != ePedState::GetOut; }, 4 * kFps));
    game.Step(kFps);
    EXPECT_LT(Distance2D(player.GetPosition(), craft.GetPosition()), 4.0f);
    EXPECT_TRUE(player.IsAliveAndActive());
}

/// At the foot of the street south from the start, on the quay, and along the quay to the winged car's right-hand
/// door: it stands facing west (sample/script/vehicles.txt), so that side faces the road.
constexpr CVector2D kOnTheQuay{1058.0f, -1095.0f};
constexpr CVector kBesideWingedCar{880.0f, -1099.8f, kQuay};
constexpr float kWest = kPi / 2.0f;
/// Units a time step, about 125 km/h: fast enough for the wings to lift it once its nose comes up.
constexpr float kRotateSpeed = 0.7f;
/// The quay's west end, and the sea wall.
constexpr float kQuayEnd = 738.0f;

/// Keeps it heading west along the quay, with the stick held back as far as `pitch` says.
void HoldWest(test::GameFixture& game, const CVehicle& car, float pitch) {
    const float error = WrapRadiansClamped(Heading(car) - kWest);
    game.SetStick(std::clamp(4.0f * error, -1.0f, 1.0f), pitch);
}

/// Walked to and boarded, it rolls on three wheels with its propeller turning and gathers speed along the quay on the
/// throttle; with the stick held back the wings lift it clear before the quay ends, and in the air the stick turns it.
TEST(Play, TheWingedCarIsBoardedDrivenAlongTheQuayAndTakesOff) {
    test::GameFixture game({.pixels = false});
    StartOnFoot(game);
    const CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(test::RunPlayerTo(game, kOnTheQuay, 1.5f, 50 * kFps, {}, true));
    ASSERT_TRUE(test::RunPlayerTo(game, kBesideWingedCar.XY(), 0.8f, 50 * kFps, {}, true));

    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([&] { return player.state == ePedState::InVehicle; }, 8 * kFps));
    const auto& car = static_cast<const CAutomobile&>(*GetCurrentPlayerVehicle());
    ASSERT_EQ(car.modelIndex, FixedModel::WingedCar);
    ASSERT_TRUE(game.StepUntil([&] { return car.IsDriver(&player); }, 4 * kFps)) << "he takes the controls";
    // Its one nose wheel: the right-hand one, moved from 0.45 out to 0.1 (0.1 beyond the hidden left one's -0.45).
    ASSERT_NE(car.partFrames[CarPart::WheelFrontRight], nullptr);
    EXPECT_NEAR(car.partFrames[CarPart::WheelFrontRight]->localMatrix.position.x, 0.1f, 0.01f);
    const CVector stand = car.GetPosition();

    // The take-off run: on its wheels, straight along the quay.
    const float propeller = car.rotorSoundAngle;
    test::Hold(game, Button::A, true);
    for (int frame = 0; frame < 15 * kFps && car.moveSpeed.Length() < kRotateSpeed; ++frame) {
        HoldWest(game, car, 0.0f);
        game.Step();
    }
    ASSERT_GE(car.moveSpeed.Length(), kRotateSpeed);
    EXPECT_NE(car.rotorSoundAngle, propeller) << "the propeller turns";
    EXPECT_GT(car.wheelsOnGround, 0);
    EXPECT_LT(car.GetPosition().z, stand.z + 0.5f) << "still on the quay";

    // Back on the stick: the nose comes up and the wings carry it up clear of the quay.
    bool climbed = false;
    float liftOff = 0.0f; // Where its wheels left the ground for good, in x.
    for (int frame = 0; frame < 6 * kFps && !climbed; ++frame) {
        HoldWest(game, car, 0.6f);
        game.Step();
        liftOff = car.wheelsOnGround > 0 ? 0.0f : liftOff == 0.0f ? car.GetPosition().x : liftOff;
        climbed = car.GetPosition().z > stand.z + 8.0f;
    }
    ASSERT_TRUE(climbed) << car.GetPosition().z;
    EXPECT_EQ(car.wheelsOnGround, 0);
    EXPECT_GT(liftOff, kQuayEnd) << "off the ground before the quay ends";
    EXPECT_LT(car.moveSpeed.x, -0.3f) << "flying on, westwards";

    // Then the stick to one side: the rudder yaws it round.
    const float heading = Heading(car);
    game.SetStick(-1.0f, 0.0f);
    game.Step(kFps);
    game.SetStick(0.0f, 0.0f);
    test::Hold(game, Button::A, false);
    EXPECT_GT(std::abs(WrapRadiansClamped(Heading(car) - heading)), 0.2f) << "the stick turns it";
    EXPECT_FALSE(car.IsWrecked());
}

} // namespace
