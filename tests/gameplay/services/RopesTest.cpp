/*
 * Simulates hanging ropes frame by frame and checks their shape, their release and the limit on
 * their number. FindOrCreateRope makes a rope for an identifier or, when called again with the
 * same one, keeps it held, and Update then moves all ropes by the current time step. The release
 * depends on the game time, which the tests advance themselves.
 */
#include "gameplay/Ropes.h"
#include "base/FrameTimer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RopesTest : public testing::Test {
protected:
    void SetUp() override {
        CRopes::Initialise();
        CFrameTimer::gameTime = 1000;
        CFrameTimer::timeStep = 1.0f;
    }
};

TEST_F(RopesTest, AHeldRopeHangsItsLinksApartAndReachesDownAlongItsPoints) {
    ASSERT_TRUE(CRopes::FindOrCreateRope(7, {0.0f, 0.0f, 50.0f}, true));
    for (int frame = 0; frame < 400; ++frame) {
        // Asking for the same identifier in each frame renews the hold; 400 frames give the links
        // time to settle.
        ASSERT_TRUE(CRopes::FindOrCreateRope(7, {0.0f, 0.0f, 50.0f}, true));
        CRopes::Update();
    }
    const CRope& rope = CRopes::ropes[0];
    CVector above = rope.top;
    for (const CVector& point : rope.points) {
        EXPECT_NEAR(Distance(point, above), CRope::kLinkLength, 1e-4f);
        EXPECT_LT(point.z, above.z);
        above = point;
    }
    CVector top;
    CVector end;
    ASSERT_TRUE(CRopes::GetPointAlongRope(7, 0.0f, top));
    ASSERT_TRUE(CRopes::GetPointAlongRope(7, 1.0f, end));
    EXPECT_EQ(top, rope.top);
    // The end is 0.999 of the way: on the last link, a hair short of the last point.
    const CVector& last = rope.points[CRope::kNumPoints - 1];
    const CVector& before = rope.points[CRope::kNumPoints - 2];
    // The way is counted in links from the top: 31 x 0.999 = 30.969, that is 30 whole links and
    // 0.969 of the last.
    const CVector expected = before + (last - before) * (31.0f * 0.999f - 30.0f);
    EXPECT_NEAR(Distance(end, expected), 0.0f, 1e-4f);
    EXPECT_FALSE(CRopes::GetPointAlongRope(8, 0.5f, end));
}

TEST_F(RopesTest, ALetGoRopeFallsOnlyAfterItsReleaseTimeAndVanishesBelowGround) {
    ASSERT_TRUE(CRopes::FindOrCreateRope(1, {0.0f, 0.0f, 3.0f}, true));
    // Only the last argument separates the two ropes: with false there is no waiting time before
    // the fall.
    ASSERT_TRUE(CRopes::FindOrCreateRope(2, {10.0f, 0.0f, 3.0f}, false));
    CRopes::Update(); // Held in the frame they were made.
    // 600 frames of 20 ms bring the clock from 1,000 to 13,000, and the 1,000 frames further down
    // bring it to 33,000. The first rope is let go in between.
    for (int frame = 0; frame < 600; ++frame) {
        CFrameTimer::gameTime += 20;
        CRopes::Update();
    }
    EXPECT_TRUE(CRopes::ropes[0].active) << "12 s after it was let go, 20 s after it was made";
    EXPECT_FALSE(CRopes::ropes[1].active) << "falls at once";
    for (int frame = 0; frame < 1000; ++frame) {
        CFrameTimer::gameTime += 20;
        CRopes::Update();
    }
    EXPECT_FALSE(CRopes::ropes[0].active);
}

TEST_F(RopesTest, ANinthRopeIsRefusedAndAPointOnItsNeighbourGetsADefinedDirection) {
    for (uint64_t id = 0; id < CRopes::kNumRopes; ++id) {
        ASSERT_TRUE(CRopes::FindOrCreateRope(id, {0.0f, 0.0f, 10.0f}, true));
    }
    EXPECT_FALSE(CRopes::FindOrCreateRope(100, {0.0f, 0.0f, 10.0f}, true));

    // Every point of the first rope lies on the top: the links must still come out whole.
    CRope& rope = CRopes::ropes[0];
    // Neighbouring points now coincide, so the vector between them has no length, and dividing by
    // that length would give values that are not numbers.
    rope.points.fill(rope.top);
    // Without this, speed left in the points could pull them apart before the links are corrected.
    rope.velocities.fill({});
    CFrameTimer::timeStep = 1e-20f; // No gravity to speak of, so the points stay stacked.
    CRopes::FindOrCreateRope(0, rope.top, true);
    CRopes::Update();
    for (const CVector& point : rope.points) {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    }
    EXPECT_NEAR(Distance(rope.points[0], rope.top), CRope::kLinkLength, 1e-4f);
}

} // namespace
