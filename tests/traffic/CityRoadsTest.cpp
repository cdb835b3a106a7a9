/*
 * Starts a new game and checks the road graph built from the game's own data. Cars and peds must
 * each have one connected network, nodes of the current level must lie on the ground, and road
 * links must have a lane in at least one direction. LanesAlong reads the lane counts from a link's
 * own side.
 */
#include "host/LevelState.h"
#include "support/GameFixture.h"
#include "traffic/RoadGraph.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Lanes for travel along the link, towards its far node.
int LanesAlong(int link) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    const CRoadCarLink& record = graph.carLinks[graph.linkCarLink[link]];
    const int far = graph.links[link] & CRoadGraphLink::kNodeMask;
    // One record serves both directions: LanesA counts travel towards the record's node, LanesB
    // travel away from it.
    return record.node == far ? record.LanesA() : record.LanesB();
}

TEST(CityRoadsThread, TheTownsRoadsAndFootpathsAreWholeOnTheGroundAndOneWayWhereMeant) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const CRoadGraphData& graph = CRoadGraph::Data();

    ASSERT_GT(graph.numCarNodes, 50);
    ASSERT_GT(graph.numPedNodes, 200);
    EXPECT_EQ(graph.componentCount[0], 1);
    EXPECT_EQ(graph.componentCount[1], 1);

    // Only the level in play has its ground in memory; the graph holds the roads of every level.
    for (int node = 0; node < graph.numNodes; ++node) {
        const CVector position = CRoadGraph::NodePosition(node);
        if (CZoneTable::FindLevelAtPoint(position) != gCurrentLevel) {
            continue;
        }
        bool found = false;
        // The probe starts 2 units above the node, so ground slightly higher than the node is
        // still found.
        const float ground = CWorldGrid::GroundHeightBelow(position + CVector(0.0f, 0.0f, 2.0f), &found);
        ASSERT_TRUE(found && std::abs(ground - position.z) < 0.3f)
            << node << " at " << position.x << ", " << position.y << ", " << position.z;
    }

    int oneWay = 0;
    for (int node = 0; node < graph.numCarNodes; ++node) {
        const CRoadGraphNode& from = graph.nodes[node];
        for (int link = from.firstLink; link < from.firstLink + from.NumLinks(); ++link) {
            const int far = graph.links[link] & CRoadGraphLink::kNodeMask;
            const int ahead = LanesAlong(link);
            // The lanes back are read through the reverse link, which must exist for a neighbour.
            const int back = LanesAlong(CRoadGraph::FindLink(far, node));
            ASSERT_GT(ahead + back, 0) << node << " to " << far;
            oneWay += ahead > 0 && back == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(oneWay, 2);
}

} // namespace
