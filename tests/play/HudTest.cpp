#include "frontend/hud/HudLayout.h"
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
#include <vector>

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

/// The pixel of a point of the virtual screen, in a window of the virtual screen's size.
Desktop::Pixel ScreenPixel(const Desktop::Picture& picture, float x, float y) {
    return picture.At(static_cast<int>(x), static_cast<int>(y));
}

// Money, bars and stars stand in the summary area; a bar of less than 10 health shows 8 frames in 16.
TEST(Play, TheSummaryShowsBarsAndStarsAndALowHealthBarBlinks) {
    test::GameFixture game({.width = 640, .height = 448});
    game.StartNewGame();
    game.Step(90);
    CPlayerInfo& player = GetCurrentPlayerInfo();
    CPlayerPed& ped = *player.ped;
    player.money = player.displayedMoney = 1234;
    ped.armour = 5.0f;
    ped.wanted.levelChangeTime = 0;

    const HudArea s = GetHudArea(HudAreaKind::Summary);
    const float barLength = 68.0f * 0.85f * s.ux;
    // Both bars are nearly empty: their middles show the empty part.
    const float barX = s.X(3.0f) + 0.6f * barLength;
    const float armourY = s.Y(23.0f);
    const float healthY = s.Y(39.0f);
    const auto starAt = [&](int slot) {
        return CVector2D{s.X(92.5f) - 19.5f * static_cast<float>(slot) + 7.0f * s.ux, s.Y(69.5f)};
    };

    ped.wanted.level = 0;
    CHudRenderer::valuesShown = false;
    game.Step();
    const Desktop::Picture bare = game.Capture();
    ped.wanted.level = 3;
    CHudRenderer::valuesShown = true;
    ped.health = 100.0f;
    game.Step();
    const Desktop::Picture full = game.Capture();
    EXPECT_FALSE(Same(ScreenPixel(full, barX, armourY), ScreenPixel(bare, barX, armourY)));
    EXPECT_FALSE(Same(ScreenPixel(full, barX, healthY), ScreenPixel(bare, barX, healthY)));
    for (int slot = 0; slot < 6; ++slot) {
        const CVector2D star = starAt(slot);
        EXPECT_EQ(Same(ScreenPixel(full, star.x, star.y), ScreenPixel(bare, star.x, star.y)), slot >= 3) << slot;
    }

    ped.health = 5.0f;
    std::vector<bool> shown;
    for (int frame = 0; frame < 48; ++frame) {
        game.Step();
        const Desktop::Picture picture = game.Capture();
        shown.push_back(!Same(ScreenPixel(picture, barX, healthY), ScreenPixel(bare, barX, healthY)));
        EXPECT_FALSE(Same(ScreenPixel(picture, barX, armourY), ScreenPixel(bare, barX, armourY))) << frame;
    }
    // Runs of 8 between the first and the last change.
    std::vector<int> runs;
    for (size_t i = 1; i < shown.size(); ++i) {
        if (shown[i] != shown[i - 1]) {
            runs.push_back(static_cast<int>(i));
        }
    }
    ASSERT_GE(runs.size(), 4u);
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i] - runs[i - 1], 8);
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 24);

    // A maximum of 0 gives an empty bar: at 0.3 of its length it looks as a bar filled to 0.2 does.
    const float partX = s.X(3.0f) + 0.3f * barLength;
    const auto healthPixel = [&](float health, uint8_t maximum) {
        ped.health = health;
        player.maxHealth = maximum;
        game.Step();
        return ScreenPixel(game.Capture(), partX, healthY);
    };
    const Desktop::Pixel fifth = healthPixel(20.0f, 100);
    EXPECT_TRUE(Same(healthPixel(100.0f, 0), fifth));
    EXPECT_FALSE(Same(healthPixel(100.0f, 100), fifth));
}

} // namespace
