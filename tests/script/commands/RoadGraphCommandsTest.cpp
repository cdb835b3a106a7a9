/*
 * Checks the script's road node searches on a small graph. The constructor writes the road as a
 * placement file and loads it through the usual steps, so file reading and graph building are
 * exercised as well. The scripts store the coordinates they find in globals, and the tests compare
 * x, the one coordinate in which the nodes differ.
 */
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadSegmentLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// One straight road of three car nodes, at x = 0, 30 and 60 along the x axis; no footpaths.
class RoadGraphCommandsTest : public testing::Test {
protected:
    RoadGraphCommandsTest() {
        // The nodes are chained by `next`, 0 to 1 to 2, and the last one leaves it at its default.
        const sample::PathSegment road{RoadSegmentKind::Car,
                                       {{.next = 1, .position = {0.0f, 0.0f, 0.0f}},
                                        {.next = 2, .position = {30.0f, 0.0f, 0.0f}},
                                        {.position = {60.0f, 0.0f, 0.0f}}}};
        bundle.WriteText("paths.ipl", "path\n" + sample::FormatPathSegment(road, -1) + "end\n");
        // The order matters: the segment table is allocated before the file is read, and the
        // runtime graph is built last from what was read.
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(RoadGraphCommandsTest, TheNthNearestNodeCountsFromOneAndForgetsEarlierSearches) {
    script.Start(R"(
        global x[5] y z
            GetNthNearestVehicleNode 2 1 0 0 x[0] y z
            GetNthNearestVehicleNode 2 1 0 1 x[1] y z
            GetNthNearestVehicleNode 2 1 0 2 x[2] y z
            GetNthNearestVehicleNode 2 1 0 2 x[3] y z
            GetNthNearestVehicleNode 2 1 0 3 x[4] y z)");
    script.Step();
    // From x = 2 the nodes lie about 2, 28 and 58 units away. A rank of 0 gives the same node as
    // 1, and asking twice for rank 2 gives 30 both times, so no search skips what an earlier one
    // found.
    const float nearest[] = {0.0f, 0.0f, 30.0f, 30.0f, 60.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(script.Float("x", i), nearest[i], 0.01f) << i;
    }
}

TEST_F(RoadGraphCommandsTest, TheNthNearestNodePassesOverRoadsClosedToTraffic) {
    CRoadGraphData& graph = CRoadGraph::Data();
    for (int i = 0; i < graph.numCarNodes; ++i) {
        // This picks out the node at x = 0 alone.
        if (graph.nodes[i].GetPosition().x < 1.0f) {
            graph.nodes[i].Set(RoadNodeFlag::SwitchedOff);
        }
    }
    // With the node at 0 closed, rank 1 falls to the node at 30 and rank 2 to the one at 60.
    script.Start(R"(
        global x[2] y z
            GetNthNearestVehicleNode 2 1 0 1 x[0] y z
            GetNthNearestVehicleNode 2 1 0 2 x[1] y z)");
    script.Step();
    EXPECT_NEAR(script.Float("x", 0), 30.0f, 0.01f);
    EXPECT_NEAR(script.Float("x", 1), 60.0f, 0.01f);
}

TEST_F(RoadGraphCommandsTest, SearchesThatFindNothingWriteZeros) {
    // The 5.0 values show that zeros were really written. The pair search starts far from the
    // road, and the ped search has no footpath to find.
    script.Start(R"(
        global pair[7] foot[3]
            SetVar pair[0] 5.0
            SetVar pair[6] 5.0
            SetVar foot[0] 5.0
            GetClosestVehicleNodePair 5000 5000 0 1 2 pair[0] pair[1] pair[2] pair[3] pair[4] pair[5] pair[6]
            GetNthNearestPedNode 0 0 0 1 foot[0] foot[1] foot[2])");
    script.Step();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(script.Float("pair", i), 0.0f) << i;
    }
    EXPECT_EQ(script.Float("foot", 0), 0.0f);
}

} // namespace
