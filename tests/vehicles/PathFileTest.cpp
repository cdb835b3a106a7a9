/*
 * These tests check how a point count and the point lines after it become points with running
 * distances and a total length. An unusable count gives no path at all, while missing or bad point
 * lines give a shorter path that is marked incomplete. ReadSplinePath is held to the same rules
 * when it fills a CSplineMover.
 */
#include "vehicles/path/PathFile.h"
#include "effects/scenery/SplineMover.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReadCase {
    // GoogleTest uses this as the test's suffix, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::string text;
    bool closed;
    bool readable;
    // This and the fields below are compared only when a path is returned.
    size_t points;
    bool complete;
    float length;
};

class PathReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(PathReadTest, ReadsOnlyWhatTheTextHolds) {
    const ReadCase& c = GetParam();
    const auto path = ReadPathPoints(c.text, c.closed);
    ASSERT_EQ(path.has_value(), c.readable);
    if (!path) {
        return;
    }
    EXPECT_EQ(path->points.size(), c.points);
    EXPECT_EQ(path->IsComplete(), c.complete);
    EXPECT_FLOAT_EQ(path->totalLength, c.length);
}

// A 3-4-5 step out and a climb straight up, which adds nothing on the ground plane.
const std::string kTriangle = "3\n0 0 0\n3 4 0\n3 4 9\n";

// The closed triangle measures 5 out, 0 for the climb and 5 back, so 10. A lone count of 5 is
// still a path, with no points.
INSTANTIATE_TEST_SUITE_P(
    Texts, PathReadTest,
    testing::Values(ReadCase{"ClosedLoopAddsWayBack", kTriangle, true, true, 3, true, 10.0f},
                    ReadCase{"OpenPathEndsAtLastPoint", kTriangle, false, true, 3, true, 5.0f},
                    ReadCase{"LastLineWithoutLineFeed", "2\n0 0 0\n0 7 0", false, true, 2, true, 7.0f},
                    ReadCase{"FewerLinesThanCount", "4\n0 0 0\n6 8 0\n", true, true, 2, false, 20.0f},
                    ReadCase{"CountWithoutLineFeed", "5", true, true, 0, false, 0.0f},
                    ReadCase{"BadLineEndsTheRead", "3\n0 0 0\nthree\n1 1 1\n", false, true, 1, false, 0.0f},
                    ReadCase{"OverlongLineIsCut", "1\n1 2 3" + std::string(1000, ' ') + "99\n", false, true, 1, true,
                             0.0f},
                    ReadCase{"Empty", "", true, false, 0, false, 0.0f},
                    ReadCase{"NoCount", "x\n0 0 0\n", true, false, 0, false, 0.0f},
                    ReadCase{"ZeroCount", "0\n", true, false, 0, false, 0.0f},
                    ReadCase{"NegativeCount", "-3\n0 0 0\n", true, false, 0, false, 0.0f},
                    ReadCase{"CountBeyondSixteenBits", "70000\n0 0 0\n", true, false, 0, false, 0.0f}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(PathReadTest, DistancesRunAlongTheGroundPlane) {
    const auto path = ReadPathPoints(kTriangle, true);
    ASSERT_TRUE(path);
    EXPECT_FLOAT_EQ(path->points[0].distance, 0.0f);
    EXPECT_FLOAT_EQ(path->points[1].distance, 5.0f);
    EXPECT_FLOAT_EQ(path->points[2].distance, 5.0f);
    EXPECT_FLOAT_EQ(path->points[2].position.z, 9.0f);
}

TEST(PathReadTest, ScriptedMoverKeepsThePointsOfAShortFile) {
    CSplineMover mover;
    ASSERT_TRUE(ReadSplinePath("4\n0 0 0\n0 10 2\n", mover));
    // A short file still counts as success. The length of 10 leaves out the rise of 2 and any way
    // back.
    EXPECT_EQ(mover.pointCount, 2);
    EXPECT_FLOAT_EQ(mover.pathLength, 10.0f);
    EXPECT_FLOAT_EQ(mover.points[1].distance, 10.0f);
    EXPECT_FALSE(ReadSplinePath("0\n", mover));
}

} // namespace
