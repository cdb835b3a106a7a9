#include "gameplay/RespawnPoints.h"
#include "base/ScopedValue.h"
#include "host/LevelState.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/TempBundle.h"
#include "support/TestWorld.h"
#include "traffic/RoadGraph.h"
#include "world/ZoneTable.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Points = CRespawnPoints;

class RespawnPointsTest : public testing::Test {
protected:
    void SetUp() override { Points::Init(); }

    /// Level 1 west of x = 0 and level 2 east of it, up to 3,000 units out; beyond is no level.
    static void AddTwoLevels() {
        CZoneTable::CreateZone("west", ZoneType::Level, 1, {-3000, -3000, -100}, {-1, 3000, 100});
        CZoneTable::CreateZone("east", ZoneType::Level, 2, {1, -3000, -100}, {3000, 3000, 100});
    }

    /// A footpath of two nodes, at (-2000, -2000) and (-1990, -2000).
    void AddFootpath() {
        const sample::PathSegment footpath = {RoadSegmentKind::Ped,
                                              {{.next = 1, .position = {-2000.0f, -2000.0f, 0.0f}, .width = 2.0f},
                                               {.position = {-1990.0f, -2000.0f, 0.0f}, .width = 2.0f}}};
        bundle.WriteText("paths.ipl", "path\n" + sample::FormatPathSegment(footpath, -1) + "end\n");
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
    }

    test::TestWorld world;
    test::TempBundle bundle;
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

// A hospital in each level, and the one a search picks from where he fell and with the level byte.
TEST_F(RespawnPointsTest, TheLevelByteOrTheLevelOfThePlaceChoosesAmongThePoints) {
    AddTwoLevels();
    const ScopedValue level(gCurrentLevel, int32_t{kLevelIndustrial});
    Points::AddHospital({-100.0f, 0.0f, 0.0f}, 1.0f); // Level 1.
    Points::AddHospital({500.0f, 0.0f, 0.0f}, 2.0f);  // Level 2.
    const std::tuple<CVector, uint8_t, float> cases[] = {
        {{-10.0f, 0.0f, 0.0f}, 0, 1.0f},   // Level 1: its own hospital.
        {{-10.0f, 0.0f, 0.0f}, 2, 2.0f},   // The byte wins over the nearer hospital of level 1.
        {{10.0f, 0.0f, 0.0f}, 0, 2.0f},    // Level 2: its own, though level 1's is nearer.
        {{10.0f, 0.0f, 0.0f}, 3, 1.0f},    // No hospital in level 3: the nearest of all.
        {{400.0f, 3500.0f, 0.0f}, 0, 2.0f} // In no level: the nearest of all.
    };
    for (const auto& [fell, levelByte, heading] : cases) {
        Points::hospitalLevel = levelByte;
        EXPECT_EQ(Points::FindHospital(fell).heading, heading) << fell.x << ' ' << fell.y << ' ' << int{levelByte};
    }
}

// His own level has a hospital, out of reach; the other level's, close by, is not borrowed.
TEST_F(RespawnPointsTest, ALevelWhosePointsAreAllOutOfReachFallsThroughToTheFootpath) {
    AddTwoLevels();
    AddFootpath();
    const ScopedValue level(gCurrentLevel, int32_t{kLevelIndustrial});
    Points::AddHospital({-2900.0f, 2900.0f, 0.0f}, 1.0f); // Level 1, about 5,700 units away.
    Points::AddHospital({100.0f, -2000.0f, 0.0f}, 2.0f);  // Level 2, 105 units away.
    const RespawnPoint point = Points::FindHospital({-5.0f, -2000.0f, 0.0f});
    EXPECT_EQ(point.position, CVector(-1990.0f, -2000.0f, 0.0f));
    EXPECT_EQ(point.heading, 0.0f);

    Points::AddPolice({100.0f, -2000.0f, 0.0f}, 3.0f); // Only level 2 has a station: it is borrowed.
    EXPECT_EQ(Points::FindPolice({-5.0f, -2000.0f, 0.0f}).heading, 3.0f);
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
