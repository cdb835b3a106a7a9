/*
 * Steps the front end by a fixed tick to see when a started clothes countdown runs out.
 */
#include <gtest/gtest.h>

#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/FrontEnd.h"
#include "host/GameState.h"

namespace {

TEST(ClothesCountdown, TheFrontEndNotesAChangeOfClothesOnceASecondHasPassed) {
    const float tick = gTickSeconds;
    gTickSeconds = 0.3f;
    CHudRenderer::StartClothesCountdown();
    for (int frame = 0; frame < 3; ++frame) {
        FrontEnd_Process(gFrontEnd);
    }
    EXPECT_FALSE(gFrontEnd.clothesChanged); // 0.9 s
    // The fourth tick makes 1.2 s, past the full second.
    FrontEnd_Process(gFrontEnd);
    EXPECT_TRUE(gFrontEnd.clothesChanged);
    EXPECT_LT(gFrontEnd.clothesCountdown, 0.0f); // Stopped, not counting on below zero.

    // Both are globals that later tests would share.
    gTickSeconds = tick;
    gFrontEnd = CFrontEnd{};
}

} // namespace
