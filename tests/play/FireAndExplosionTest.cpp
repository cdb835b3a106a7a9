#include "gameplay/Fires.h"
#include "gameplay/weapons/ExplosionList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

/// Pixels of the middle third of the picture whose red has risen well above what the calm view shows there.
int CountWarmedPixels(const Desktop::Picture& calm, const Desktop::Picture& picture) {
    constexpr int kRise = 50;
    int count = 0;
    for (int y = picture.height / 3; y < 2 * picture.height / 3; ++y) {
        for (int x = picture.width / 3; x < 2 * picture.width / 3; ++x) {
            count += picture.At(x, y)[0] > calm.At(x, y)[0] + kRise ? 1 : 0;
        }
    }
    return count;
}

void Keep(const test::GameFixture& game, const char* name) {
    if (const char* folder = std::getenv("HALDEN_TEST_PICTURES")) {
        game.SaveScreenshot(std::string(folder) + "/" + name);
    }
}

} // namespace

// An aircraft's blast in front of the player throws fireballs, and a fire on the ground keeps burning after it.
TEST(Play, AnExplosionAndAGroundFireAheadOfThePlayerFillTheViewWithFlames) {
    test::GameFixture game({.width = 640, .height = 360});
    game.StartNewGame();
    game.Step(90); // The screen fades in from black.
    Keep(game, "calm.png");
    const Desktop::Picture calm = game.Capture();

    const CPlayerPed& player = *GetCurrentPlayerPed();
    const CVector ahead = player.GetPosition() + player.GetForward() * 9.0f;
    ASSERT_TRUE(CExplosionList::Add(nullptr, nullptr, eExplosionType::AircraftBlast, ahead + CVector(0, 0, 1)));
    CFires::StartFire(ahead - CVector(0, 0, 1), 1.5f);
    game.Step(4);
    Keep(game, "explosion.png");
    EXPECT_GT(CountWarmedPixels(calm, game.Capture()), 10000);

    game.Step(120); // The fireballs are gone; the ground fire burns for six seconds.
    Keep(game, "fire.png");
    EXPECT_EQ(CFires::NumActive(), 1);
    EXPECT_GT(CountWarmedPixels(calm, game.Capture()), 1000);
}
