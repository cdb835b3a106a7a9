#include "control/camera/Camera.h"
#include "render/world/WorldStream.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

// A camera high above the sea south of the town, beyond the outermost row of cells that the level's geometry covers.
// Left with the set of the player's cell, it drew that cell's close detail from afar, and the small pieces of it that
// are culled at such a distance left black holes in the ground at the junctions near the player.
TEST(WorldStreamOutsideLevel, ACameraBeyondTheLevelsRowsIsServedByTheNearestRowThatHasGeometry) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const WorldCell playerCell = cWorldStream::Instance().GetCurrentSet().cell;

    // Row 6 ends at y = -1393.8, the level's zone at y = -1370; the probes of row 6 reach only y = -1385, so the row
    // has no geometry, and row 7 is the nearest that has.
    const CVector eye(1060.0f, -1450.0f, 300.0f);
    const WorldCell eyeCell = WorldCell::At(eye);
    ASSERT_EQ(eyeCell.row, 6);
    gCamera.SetFixedSource(eye, {});
    gCamera.SetTargetPoint({1060.0f, -950.0f, 0.0f}, eCamTransition::Cut, eCamRequester::Script);
    game.Step(90);

    const WorldCell shown = cWorldStream::Instance().GetCurrentSet().cell;
    EXPECT_NE(shown.row, playerCell.row);
    EXPECT_EQ(shown.row, 7);
    EXPECT_EQ(shown.column, eyeCell.column);
}

} // namespace
