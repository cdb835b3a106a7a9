/*
 * Builds small road networks from text and checks what CRoadGraph makes of them, from nodes, links
 * and lanes to routes, nearest-node searches and car spawn spots. The fixture's constructor passes
 * a fixed network to Load, which writes a placement file, has the loader read it and builds the
 * graph; some tests call Load again with a network of their own. The graph is static state, so a
 * new build replaces the last one. Car nodes fill the node table up to numCarNodes and foot nodes
 * follow.
 */
#include "traffic/RoadGraph.h"
#include "base/FrameTimer.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/TempBundle.h"
#include "support/VectorMatchers.h"
#include "traffic/DrivingAI.h"
#include "traffic/RoadSegmentLine.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using sample::PathNode;
using sample::PathSegment;
using Type = RoadSegmentNodeType;

// Stands for no way between two nodes. A sum of two must still fit: 2^28 + 2^28 is 2^29, whereas
// INT_MAX would overflow in the relaxation.
constexpr int kInfinity = 1 << 28;

PathNode Node(float x, float y, int next = -1, float width = 0.0f) {
    return {.next = next, .position = {x, y, 0.0f}, .width = width};
}

// A joint of the segment; node is the index, within the segment, of the node it belongs to. lanesA
// counts the lanes toward that node, lanesB those away from it: A's connector has 1 and 0, so J to
// A gets one lane and A to J none.
PathNode Connector(float x, float y, int node, int lanesA = 1, int lanesB = 1) {
    return {.type = Type::Connector, .next = node, .position = {x, y, 0.0f}, .lanesA = lanesA, .lanesB = lanesB};
}

PathNode FootNode(float x, float y, int next = -1, bool crossing = false) {
    return {.next = next, .position = {x, y, 0.0f}, .width = 2.0f, .crossing = crossing};
}

/// A junction J with a dead-end street to the east and a one-way loop J, A, B, C round to the north-west; a footpath
/// with a crossing, a node that nothing reaches, and a second footpath joined to it with two nodes half a unit apart.
class RoadGraphTest : public testing::Test {
protected:
    // Car nodes in the order of their segments.
    static constexpr int kJ = 0, kEast1 = 1, kEast2 = 2, kA = 3, kB = 4, kC = 5;

    RoadGraphTest() {
        Load({
            {RoadSegmentKind::Car,
             {Node(0, 0, -1, 2.0f), Connector(15, 0, 0), Connector(0, 15, 0), Connector(-15, 0, 0)}},
            {RoadSegmentKind::Car, {Node(30, 0, 1), Node(60, 0), Connector(15.9f, 0.5f, 0)}},
            // One way, from J to A and on round to C and J.
            {RoadSegmentKind::Car,
             {Node(0, 40, 1), Node(-40, 40, 2), Node(-40, 0), Connector(0.5f, 15.5f, 0, 1, 0),
              Connector(-15.5f, -0.5f, 2, 0, 1)}},
            {RoadSegmentKind::Ped,
             {FootNode(0, -10, 1, true),
              FootNode(10, -10),
              FootNode(50, -50),
              FootNode(20, -10, 1),
              {.type = Type::Connector, .next = 3, .position = {20.2f, -10.0f, 0.0f}}}},
            {RoadSegmentKind::Ped,
             {FootNode(30, -10, 1),
              FootNode(30.5f, -10, 2),
              FootNode(40, -10),
              {.type = Type::Connector, .next = 0, .position = {20.6f, -10.4f, 0.0f}}}},
        });
    }

    // The order of the calls matters. Init drops the former graph, so a second Load numbers its
    // nodes from 0 again; the segment definitions need their room before the file is read, and the
    // build works on what reading has stored.
    void Load(const std::vector<PathSegment>& segments) {
        std::string text = "path\n";
        for (const PathSegment& segment : segments) {
            text += sample::FormatPathSegment(segment, -1);
        }
        folder.WriteText("paths.ipl", text + "end\n");
        CRoadGraph::Init();
        CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
        CDataFileLoader::ReadPlacementFile("paths.ipl");
        CRoadGraph::BuildRuntimeGraph();
    }

    static const CRoadGraphData& Graph() { return CRoadGraph::Data(); }

    /// Lanes for travel from `a` to `b`.
    static int LanesFrom(int a, int b) {
        const int link = CRoadGraph::FindLink(a, b);
        EXPECT_GE(link, 0) << a << " to " << b;
        // The record names one end node of the link. LanesA counts the lanes toward that node and
        // LanesB those away from it, so the direction of travel decides.
        const CRoadCarLink& record = Graph().carLinks[Graph().linkCarLink[link]];
        return record.node == b ? record.LanesA() : record.LanesB();
    }

    /// Shortest distances between all nodes of the network, by repeated relaxation over the link table.
    static std::vector<std::vector<int>> AllDistances(int first, int end) {
        const CRoadGraphData& graph = Graph();
        std::vector<std::vector<int>> distance(graph.numNodes, std::vector<int>(graph.numNodes, kInfinity));
        for (int a = first; a < end; ++a) {
            distance[a][a] = 0;
            for (int link = graph.nodes[a].firstLink; link < graph.nodes[a].firstLink + graph.nodes[a].NumLinks();
                 ++link) {
                const int b = graph.links[link] & CRoadGraphLink::kNodeMask;
                distance[a][b] = std::min(distance[a][b], int{graph.linkLengths[link]});
            }
        }
        // The middle node must be the outermost loop, as each round builds on the ways found
        // before. Round J makes East1 to A 30 + 40 = 70; round East1 then makes East2 to A 30 + 70
        // = 100.
        for (int k = first; k < end; ++k) {
            for (int a = first; a < end; ++a) {
                for (int b = first; b < end; ++b) {
                    distance[a][b] = std::min(distance[a][b], distance[a][k] + distance[k][b]);
                }
            }
        }
        return distance;
    }

    test::TempBundle folder;
};

TEST_F(RoadGraphTest, BuildsNodesLinksLanesAndDeadEndsFromTheSegments) {
    const CRoadGraphData& graph = Graph();
    ASSERT_EQ(graph.numCarNodes, 6);
    ASSERT_EQ(graph.numPedNodes, 6); // The lone footpath node is gone.
    EXPECT_THAT(CRoadGraph::NodePosition(kB), test::IsNear(CVector(-40.0f, 40.0f, 0.0f)));

    // Every link has its twin of the same length.
    for (int a = 0; a < graph.numNodes; ++a) {
        for (int link = graph.nodes[a].firstLink; link < graph.nodes[a].firstLink + graph.nodes[a].NumLinks(); ++link) {
            const int b = graph.links[link] & CRoadGraphLink::kNodeMask;
            const int back = CRoadGraph::FindLink(b, a);
            ASSERT_GE(back, 0) << a << " to " << b;
            EXPECT_EQ(graph.linkLengths[back], graph.linkLengths[link]);
        }
    }
    // A joined link is measured from node to node: J at x 0 and East1 at x 30 give 30, though the
    // connectors between them sit at 15 and 15.9.
    EXPECT_EQ(graph.linkLengths[CRoadGraph::FindLink(kJ, kEast1)], 30);
    EXPECT_EQ(graph.linkLengths[CRoadGraph::FindLink(kA, kB)], 40);

    // The one-way counts spread round the loop from its connectors; the dead end takes the junction's.
    const std::vector<std::array<int, 3>> lanes = {
        {kJ, kA, 1}, {kA, kJ, 0}, {kA, kB, 1},     {kB, kA, 0},     {kB, kC, 1},         {kC, kB, 0},
        {kC, kJ, 1}, {kJ, kC, 0}, {kJ, kEast1, 1}, {kEast1, kJ, 1}, {kEast1, kEast2, 1}, {kEast2, kEast1, 1}};
    for (const auto& [from, to, count] : lanes) {
        EXPECT_EQ(LanesFrom(from, to), count) << from << " to " << to;
    }

    // East1 has two links and is still a dead end: the mark covers the whole street back to the
    // junction. The loop's nodes have two links as well, but lie on a way round.
    for (const int node : {kEast1, kEast2}) {
        EXPECT_TRUE(graph.nodes[node].Has(RoadNodeFlag::DeadEnd)) << node;
    }
    for (const int node : {kJ, kA, kB, kC}) {
        EXPECT_FALSE(graph.nodes[node].Has(RoadNodeFlag::DeadEnd)) << node;
    }

    // Foot nodes start here. Nodes 0, 1 and 3 of the first footpath become p0, p0 + 1 and p0 + 2,
    // since node 2 is dropped.
    const int p0 = graph.numCarNodes;
    const CRoadGraphNode& foot0 = graph.nodes[p0];
    const CRoadGraphNode& foot1 = graph.nodes[p0 + 1];
    const CRoadGraphNode& foot3 = graph.nodes[p0 + 2]; // Moved down over the lone node.
    EXPECT_THAT(foot3.GetPosition(), test::IsNear(CVector(20.0f, -10.0f, 0.0f)));
    EXPECT_TRUE(CRoadGraph::IsLinkCrossing(foot0, foot1));
    EXPECT_TRUE(CRoadGraph::IsLinkCrossing(foot1, foot0));
    EXPECT_FALSE(CRoadGraph::IsLinkCrossing(foot1, foot3));
    EXPECT_GE(CRoadGraph::FindLink(p0 + 1, p0 + 2), 0);
    EXPECT_EQ(graph.componentCount[0], 1);
    EXPECT_EQ(graph.componentCount[1], 1);
}

// Compares FindRoute with the table from AllDistances for all pairs within a network. Neither
// looks at lanes: A to J must give 40 straight along the link with no lanes that way, not 120
// round by B and C.
TEST_F(RoadGraphTest, RoutesAgreeWithAPlainShortestPathSearch) {
    const CRoadGraphData& graph = Graph();
    for (const auto& [first, end] : {std::pair{0, graph.numCarNodes}, std::pair{graph.numCarNodes, graph.numNodes}}) {
        const RoadNetwork network = first == 0 ? RoadNetwork::Cars : RoadNetwork::Peds;
        const auto expected = AllDistances(first, end);
        for (int a = first; a < end; ++a) {
            for (int b = first; b < end; ++b) {
                std::array<const CRoadGraphNode*, 16> route = {};
                int distance = -1;
                const int count =
                    CRoadGraph::FindRoute(network, {}, a, {}, route, CRoadGraph::kAnyDistance, &distance, b);
                SCOPED_TRACE(testing::Message() << a << " to " << b);
                // Lengths are whole numbers, so the half-unit footpath link is not held exactly.
                // Both sides add up the same stored values, so they must agree all the same.
                ASSERT_EQ(distance, expected[a][b]);
                if (a == b) {
                    EXPECT_EQ(count, 0);
                    continue;
                }
                // A real way, from the start to the destination, as long as the distance says.
                ASSERT_GE(count, 2);
                EXPECT_EQ(route[0], &graph.nodes[a]);
                EXPECT_EQ(route[count - 1], &graph.nodes[b]);
                int length = 0;
                for (int i = 1; i < count; ++i) {
                    const int link =
                        CRoadGraph::FindLink(CRoadGraph::IndexOf(*route[i - 1]), CRoadGraph::IndexOf(*route[i]));
                    ASSERT_GE(link, 0);
                    length += graph.linkLengths[link];
                }
                EXPECT_EQ(length, distance);
            }
        }
    }
    // The search notes distances in the nodes themselves and must put them back to kNoDistance, or
    // the next search would meet old values.
    for (int node = 0; node < graph.numNodes; ++node) {
        EXPECT_EQ(graph.nodes[node].distance, CRoadGraphNode::kNoDistance);
    }
}

TEST_F(RoadGraphTest, UnreachableRoutesEndAtOnce) {
    CRoadGraphData& graph = CRoadGraph::Data();
    // Two slots, while the way from East2 to B has five nodes: East2, East1, J, then A or C, and
    // B.
    std::array<const CRoadGraphNode*, 2> route = {};
    int distance = -1;
    // Longer than the list: the list holds the first nodes, the distance is still the whole way.
    EXPECT_EQ(CRoadGraph::FindRoute(RoadNetwork::Cars, {}, kEast2, {}, route, CRoadGraph::kAnyDistance, &distance, kB),
              2);
    EXPECT_EQ(distance, 30 + 30 + 40 + 40);
    // A footpath node bears the same component number as the roads, so the search runs dry instead of stopping early.
    ASSERT_EQ(graph.nodes[graph.numCarNodes].component, graph.nodes[kJ].component);
    EXPECT_EQ(CRoadGraph::FindRoute(RoadNetwork::Cars, {}, kJ, {}, route, CRoadGraph::kAnyDistance, &distance,
                                    graph.numCarNodes),
              0);
    EXPECT_EQ(distance, CRoadGraph::kUnreachable);
    // Nowhere near a road.
    EXPECT_EQ(CRoadGraph::FindRoute(RoadNetwork::Cars, {500, 500, 0}, -1, {}, route, 10.0f, &distance), 0);
    EXPECT_EQ(distance, CRoadGraph::kUnreachable);
    for (int node = 0; node < graph.numNodes; ++node) {
        EXPECT_EQ(graph.nodes[node].distance, CRoadGraphNode::kNoDistance);
    }
}

TEST_F(RoadGraphTest, NearestNodesHeadingsAndLanePositions) {
    EXPECT_EQ(CRoadGraph::FindNearestNode({29, 1, 0}, RoadNetwork::Cars, 10.0f), kEast1);
    // The score is linear and its bound the radius squared: 15 units away is within a radius of 4, not of 3.
    EXPECT_EQ(CRoadGraph::FindNearestNode({45, 0, 0}, RoadNetwork::Cars, 4.0f), kEast2);
    // The bound is now 3 * 3 = 9, below 15. East1 is also 15 away from this point, so the case
    // before settles a tie too, in favour of East2.
    EXPECT_EQ(CRoadGraph::FindNearestNode({45, 0, 0}, RoadNetwork::Cars, 3.0f), -1);
    EXPECT_EQ(CRoadGraph::FindNearestNode({-40, 140, 0}, RoadNetwork::Cars, 200.0f), kB);
    // The count starts at 0: from (1, 1) J is number 0, East1 number 1 and A number 2. J, passed
    // over on the way, still bears the Taken mark afterwards.
    EXPECT_EQ(CRoadGraph::FindNthNearestNode({1, 1, 0}, RoadNetwork::Cars, 2, 100.0f), kA);
    EXPECT_TRUE(Graph().nodes[kJ].Has(RoadNodeFlag::Taken));
    // From (-20, 20) J, A, B and C are equally far, about 28 units. Direction (1, 0) leaves J and
    // A, (-1, 0) leaves B and C, and of either pair the node at y 0 is expected.
    EXPECT_EQ(CRoadGraph::FindNearestNodeAhead({-20, 20, 0}, RoadNetwork::Cars, 1.0f, 0.0f), kJ);
    EXPECT_EQ(CRoadGraph::FindNearestNodeAhead({-20, 20, 0}, RoadNetwork::Cars, -1.0f, 0.0f), kC);
    EXPECT_EQ(CRoadGraph::FindNearestNodeAhead({9000, 9000, 0}, RoadNetwork::Cars, 1.0f, 0.0f), -1);

    EXPECT_FLOAT_EQ(CRoadGraph::FirstLinkHeading(kJ), -90.0f);
    EXPECT_THAT(CRoadGraph::NodeLanePosition(kJ), test::IsNear(CVector(0.0f, 3.5f, 0.0f)));
    EXPECT_THAT(CRoadGraph::NodeLanePosition(kA), test::IsNear(CVector(0.0f, 40.0f, 0.0f)));
    EXPECT_THAT(CRoadGraph::NodeLanePosition(-1), test::IsNear(CVector()));

    const RoadLinkFound link = CRoadGraph::FindNearestLink({58, 1, 0}, RoadNetwork::Cars, 1.0f, 20.0f);
    EXPECT_EQ(link.node, kEast2);
    EXPECT_EQ(link.neighbour, kEast1);
    EXPECT_FLOAT_EQ(link.heading, -90.0f);
    EXPECT_EQ(CRoadGraph::FindNearestLink({58, 1, 0}, RoadNetwork::Cars, 1.0f, 1.0f).node, -1);
}

TEST_F(RoadGraphTest, ConnectorsMeetWithinAUnitOnEachAxisAndOnlyInPairs) {
    const auto end = [](float x, float y, float nodeX) {
        return PathSegment{RoadSegmentKind::Car, {Node(nodeX, 0), Connector(x, y, 0)}};
    };
    // 0.9375 is 15/16, the largest stored gap that still joins; 1.0 is 16/16 and does not. One
    // axis out of reach is enough to keep the connectors apart.
    const struct {
        float dx, dy;
        bool meet;
    } kCases[] = {// The file keeps sixteenths of a unit.
                  {0.9f, 0.5f, true},
                  {1.0f, 0.0f, false},
                  {0.0f, 0.9375f, true},
                  {0.5f, 1.0f, false}};
    for (const auto& row : kCases) {
        Load({end(0, 0, -10), end(row.dx, row.dy, 10)});
        EXPECT_EQ(CRoadGraph::FindLink(0, 1) >= 0, row.meet) << row.dx << ", " << row.dy;
    }
    // All three connectors lie within 0.2 of one another. The first two pair up, so the third
    // finds no partner and its node stays without links.
    Load({end(0, 0, -10), end(0.1f, 0, 10), end(0.2f, 0, 0)});
    EXPECT_GE(CRoadGraph::FindLink(0, 1), 0);
    EXPECT_EQ(Graph().nodes[2].NumLinks(), 0);
    EXPECT_TRUE(Graph().nodes[2].Has(RoadNodeFlag::DeadEnd));
}

TEST_F(RoadGraphTest, ALaneCountOfSevenIsOneTheBuildHasStillToLearn) {
    // Two pieces meet end to end with nothing beyond them, so no neighbour can tell the unknown count.
    Load({{RoadSegmentKind::Car, {Node(-10, 0), Connector(0, 0, 0, 7, 2)}},
          {RoadSegmentKind::Car, {Node(10, 0), Connector(0.1f, 0, 0, 7, 2)}}});
    // On node 0's connector the 7 belongs to the way in from node 1. It stays unknown and is
    // expected as 0, while the 2 for the way out is kept.
    EXPECT_EQ(LanesFrom(1, 0), 0);
    EXPECT_EQ(LanesFrom(0, 1), 2);
}

TEST_F(RoadGraphTest, CarSpawnsWhereARoadCrossesTheRingAfterARefreshFrame) {
    CFrameTimer::frameCounter = 31;
    RoadSpawnPoint found;
    EXPECT_FALSE(CRoadGraph::FindCarSpawnOnRing(true, found, false, 0, 0, 1, 0, 20, 0.0f));
    bool ahead = false;
    for (int frame = 32; frame < 62 && !ahead; ++frame) {
        CFrameTimer::frameCounter = static_cast<uint32_t>(frame);
        ahead = CRoadGraph::FindCarSpawnOnRing(true, found, false, 0, 0, 1, 0, 20, 0.0f);
    }
    ASSERT_TRUE(ahead);
    EXPECT_THAT(found.position, test::IsNear(CVector(20.0f, 0.0f, 0.0f)));
    EXPECT_TRUE((found.node == kJ && found.neighbour == kEast1) || (found.node == kEast1 && found.neighbour == kJ));
    // The fraction runs from found.node to its neighbour: (20, 0) is 20/30 of the way from J, or
    // 10/30 from East1.
    EXPECT_NEAR(found.fraction, found.node == kJ ? 2.0f / 3.0f : 1.0f / 3.0f, 1e-5f);
    ASSERT_TRUE(CRoadGraph::FindCarSpawnOnRing(false, found, false, 0, 0, 1, 0, 20, 0.0f));
    // Behind the centre the ring meets the road to A at (0, 20) and the road to C at (-20, 0). The
    // first has x 0, hence a small tolerance.
    EXPECT_LE(found.position.x, 0.001f);
    EXPECT_NEAR(found.position.Length2D(), 20.0f, 1e-3f);
    CFrameTimer::frameCounter = 0;
}

// Speed 0 and duration 0 are both useless as divisors. The speed must be raised to 0.01 and the
// duration must come out at 10 or more.
TEST(RoadCarTiming, AStandingCarOrAnUntimedCurveGetsADefinedDuration) {
    CRoadGraph::Init();
    CDrivingAI ai;
    ai.curveDuration = 0;
    ai.curveStartTime = CFrameTimer::gameTime - 500;
    CDrivingAI::RecalcLinkTiming(ai, 0.0f);
    EXPECT_EQ(ai.currentSpeed, 0.01f);
    EXPECT_GE(ai.curveDuration, 10);
    // The signed difference undoes unsigned wrap-round: with the clock at 0, a start of 4294966796
    // still lies 500 ms back. A negative result would put the start in the future.
    EXPECT_GE(static_cast<int32_t>(CFrameTimer::gameTime - ai.curveStartTime), 0);
}

TEST(RoadGraphLimits, BadOrTooManySegmentsAreLeftOut) {
    CRoadGraph::Init();
    CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
    RoadSegmentLine line;
    line.type = RoadSegmentNodeType::Node;
    for (const int model : {-1, CModelInfoStore::kNumModels}) {
        CRoadGraph::StoreCarSegmentNode(model, 0, line);
        CRoadGraph::StorePedSegmentNode(model, 11, line);
        EXPECT_FALSE(CRoadGraph::HasModelSegment(model));
    }
    CRoadGraph::StoreCarSegmentNode(7, 12, line);
    CRoadGraph::StoreCarSegmentNode(7, -1, line);
    EXPECT_FALSE(CRoadGraph::HasModelSegment(7));

    // One more single-node segment than the store holds, the last far outside the map.
    constexpr int kSegments = 1025;
    for (int segment = 0; segment < kSegments; ++segment) {
        // Coordinates are in sixteenths, so segments 0 to 1022 stand at x 0 to 1022 and segment
        // 1023 at 3000. Segment 1024 finds the store full.
        line.x = segment == kSegments - 2 ? 3000 * 16 : segment * 16;
        line.next = 5; // Names an empty slot.
        // The other slots get empty lines, so slot 5, which the node names as its next, holds no
        // node to link to.
        for (int position = 0; position < kNodesPerRoadSegment; ++position) {
            CRoadGraph::StoreDynamicCarSegmentNode(position, position == 0 ? line : RoadSegmentLine{}, false);
        }
    }
    CRoadGraph::BuildRuntimeGraph();
    EXPECT_EQ(CRoadGraph::Data().numCarNodes, 1024);
    // The node off the map is filed in the edge cells: a square that reaches them finds it, one wholly beyond the
    // map visits no cell at all.
    EXPECT_EQ(CRoadGraph::FindNearestNode({2500, 0, 0}, RoadNetwork::Cars, 1000.0f), 1023);
    // The point is exactly on the node, yet the square from 2990 to 3010 lies beyond the map, so
    // nothing is found.
    EXPECT_EQ(CRoadGraph::FindNearestNode({3000, 0, 0}, RoadNetwork::Cars, 10.0f), -1);
    CRoadGraph::Init();
    EXPECT_EQ(CRoadGraph::FindNearestNode({}, RoadNetwork::Cars, CRoadGraph::kAnyDistance), -1);
}

} // namespace
