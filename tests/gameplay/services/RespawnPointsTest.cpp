#include "gameplay/RespawnPoints.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Points = CRespawnPoints;

class RespawnPointsTest : public testing::Test {
protected:
    void SetUp() override { Points::Init(); }

    test::TestWorld world;
};

TEST_F(RespawnPointsTest, TheNearestPointWithinReachWinsAndTheFirstKeepsATie) {
    Points::AddHospital({100.0f, 0.0f, 0.0f}, 10.0f);
    Points::AddHospital({-100.0f, 0.0f, 0.0f}, 20.0f); // As near as the first.
    EXPECT_EQ(Points::FindHospital({0.0f, 0.0f, 0.0f}).heading, 10.0f);
    EXPECT_EQ(Points::FindHospital({-60.0f, 0.0f, 0.0f}).heading, 20.0f);
    Points::Init();
    Points::AddHospital({0.0f, 5000.0f, 0.0f}, 30.0f);
    EXPECT_EQ(Points::FindHospital({0.0f, 0.0f, 0.0f}).position, CVector(0.0f, 0.0f, 0.0f))
        << "5,000 units is out of reach; without footpaths he stays where he fell";
}

TEST_F(RespawnPointsTest, AnOverrideIsAnsweredOnceByEitherSearch) {
    Points::AddPolice({50.0f, 0.0f, 0.0f}, 90.0f);
    Points::SetOverride({7.0f, 8.0f, 9.0f}, 45.0f);
    const RespawnPoint first = Points::FindPolice({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(first.position, CVector(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(first.heading, 45.0f);
    EXPECT_EQ(Points::FindPolice({0.0f, 0.0f, 0.0f}).heading, 90.0f);

    Points::SetOverride({1.0f, 1.0f, 1.0f}, 5.0f);
    Points::ClearOverride();
    EXPECT_EQ(Points::FindPolice({0.0f, 0.0f, 0.0f}).heading, 90.0f);
}

TEST_F(RespawnPointsTest, ANinthPointIsIgnored) {
    for (int i = 0; i < Points::kMaxPoints; ++i) {
        Points::AddHospital({1000.0f + static_cast<float>(i), 0.0f, 0.0f}, static_cast<float>(i));
    }
    Points::AddHospital({0.0f, 0.0f, 0.0f}, 99.0f);
    EXPECT_EQ(Points::numHospitals, Points::kMaxPoints);
    EXPECT_EQ(Points::FindHospital({0.0f, 0.0f, 0.0f}).heading, 0.0f);
}

TEST_F(RespawnPointsTest, WithNoPointAndNoFootpathThePlayerStaysWhereHeFell) {
    const RespawnPoint point = Points::FindHospital({12.0f, 34.0f, 5.0f});
    EXPECT_EQ(point.position, CVector(12.0f, 34.0f, 5.0f));
    EXPECT_EQ(point.heading, 0.0f);
}

} // namespace
