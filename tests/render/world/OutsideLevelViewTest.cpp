#include "control/camera/Camera.h"
#include "render/world/WorldStream.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

// A camera high above the sea south of the town, beyond the outermost row of cells that the level's geometry covers.
// Its cell has no chunk, so nothing is read for it and the stream goes on drawing the set it had, the player's cell.
TEST(WorldStreamOutsideLevel, ACameraBeyondTheLevelsRowsKeepsTheSetItHad) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const WorldCell playerCell = cWorldStream::Instance().GetCurrentSet().cell;

    // Row 6 ends at y = -1393.8, the level's zone at y = -1370; the probes of row 6 reach only y = -1385, so the row
    // has no geometry.
    const CVector eye(1060.0f, -1450.0f, 300.0f);
    const WorldCell eyeCell = WorldCell::At(eye);
    ASSERT_EQ(eyeCell.row, 6);
    ASSERT_NE(playerCell.row, eyeCell.row);
    gCamera.SetFixedSource(eye, {});
    gCamera.SetTargetPoint({1060.0f, -950.0f, 0.0f}, eCamTransition::Cut, eCamRequester::Script);
    game.Step(90);

    const cWorldStream& stream = cWorldStream::Instance();
    EXPECT_EQ(stream.GetCurrentSet().cell, playerCell);
    EXPECT_FALSE(stream.GetCurrentSet().IsEmpty());
}

} // namespace
