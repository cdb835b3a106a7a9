// The helicopter flown by the pad from its stand on the quay, and the launch brought in to the landing stage.

#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"

#include <gtest/gtest.h>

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

} // namespace
