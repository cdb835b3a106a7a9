#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

/// A point of the radar's square, in fractions of its size from its top left, as a pixel of the window.
Desktop::Pixel RadarPixel(const Desktop::Picture& picture, float across, float down) {
    const float x = CHudRenderer::GetRadarLeft() + across * CHudRenderer::GetRadarWidth();
    const float y = CHudRenderer::GetRadarTop() + down * CHudRenderer::GetRadarHeight();
    return picture.At(static_cast<int>(x * kWidth / kVirtualScreenWidth),
                      static_cast<int>(y * kHeight / kVirtualScreenHeight));
}

bool Same(const Desktop::Pixel& a, const Desktop::Pixel& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int TilesHeld() {
    return static_cast<int>(std::count_if(CRadar::tiles.begin(), CRadar::tiles.end(),
                                          [](const CRadarTile& tile) { return tile.requested; }));
}

// The radar's tiles are cut to its circle by depth alone: its corners show what lies behind, its middle the map.
TEST(Play, TheRadarIsRoundAndHoldsNineTilesAtMost) {
    test::GameFixture game({.width = kWidth, .height = kHeight});
    game.StartNewGame();
    game.Step(90); // The level fades in.

    gOptions.radarMode = 2;
    game.Step();
    const Desktop::Picture without = game.Capture();
    gOptions.radarMode = 0;
    game.Step();
    const Desktop::Picture with = game.Capture();

    for (const auto& [across, down] : {std::pair{0.04f, 0.04f}, std::pair{0.96f, 0.04f}, std::pair{0.04f, 0.96f}}) {
        EXPECT_TRUE(Same(RadarPixel(with, across, down), RadarPixel(without, across, down))) << across << down;
    }
    EXPECT_FALSE(Same(RadarPixel(with, 0.3f, 0.35f), RadarPixel(without, 0.3f, 0.35f)));
    EXPECT_LE(TilesHeld(), 9);
    EXPECT_GT(TilesHeld(), 0);
    EXPECT_EQ(CRadar::radarRange, 96.0f);
}

TEST(Play, TheRadarShowsMoreOfTheMapTheFasterHeDrives) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    const CPlayerPed& player = *GetCurrentPlayerPed();
    game.Press(Desktop::Button::Y);
    ASSERT_TRUE(game.StepUntil([&] { return player.state == ePedState::InVehicle; }));

    CVehicle& car = *GetCurrentPlayerVehicle();
    for (const auto& [speed, range] : {std::pair{0.2f, 96.0f}, std::pair{0.6f, 188.0f}, std::pair{0.95f, 280.0f}}) {
        car.moveSpeed = {speed, 0.0f, 0.0f};
        CRadar::DrawRadar();
        EXPECT_NEAR(CRadar::radarRange, range, 0.01f) << speed;
    }
    EXPECT_LE(TilesHeld(), 9);
}

} // namespace
