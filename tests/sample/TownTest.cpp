#include "effects/water/WaterSurface.h"
#include "frontend/text/Text.h"
#include "host/LevelState.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/city/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "support/GameFixture.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionAreaStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace sample::city {
namespace {

struct Node {
    RoadSegmentKind kind = RoadSegmentKind::Car;
    CVector position;
    std::vector<size_t> exits; ///< Where one can go from here.
};

/// The town's paths as their file gives them. Connectors count as nodes, and meet those at the same place.
std::vector<Node> ReadPaths() {
    Bundle bundle({});
    Level level(bundle);
    AddPaths(level);
    const Bytes file = level.placements.Write();

    std::vector<Node> nodes;
    std::map<std::tuple<int, int, int>, size_t> connectors;
    std::istringstream lines(std::string(file.begin(), file.end()));
    int kind = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with(", path")) {
            continue;
        }
        kind = std::stoi(line);
        const size_t first = nodes.size();
        nodes.resize(first + kNodesPerRoadSegment);
        for (size_t self = first; self < nodes.size() && std::getline(lines, line); ++self) {
            int type = 0, next = 0, x = 0, y = 0, z = 0, lanesIn = 0, lanesOut = 0;
            std::sscanf(line.c_str(), "%d, %d, %*d, %d, %d, %d, %*f, %d, %d", &type, &next, &x, &y, &z, &lanesIn,
                        &lanesOut);
            nodes[self].kind = static_cast<RoadSegmentKind>(kind);
            nodes[self].position = CVector(x, y, z) / kRoadSegmentStepsPerUnit;
            if (next >= 0 && lanesIn > 0) {
                nodes[self].exits.push_back(first + next);
            }
            if (next >= 0 && lanesOut > 0) {
                nodes[first + next].exits.push_back(self);
            }
            if (static_cast<RoadSegmentNodeType>(type) == RoadSegmentNodeType::Connector) {
                const size_t other = connectors.try_emplace({kind, x, y}, self).first->second;
                nodes[self].exits.push_back(other);
                nodes[other].exits.push_back(self);
            }
        }
    }
    return nodes;
}

size_t CountReachable(const std::vector<Node>& nodes, size_t start) {
    std::vector<bool> seen(nodes.size());
    std::vector<size_t> reached = {start};
    seen[start] = true;
    for (size_t i = 0; i < reached.size(); ++i) {
        for (const size_t exit : nodes[reached[i]].exits) {
            if (!seen[exit]) {
                seen[exit] = true;
                reached.push_back(exit);
            }
        }
    }
    return reached.size();
}

TEST(Town, EveryRoadAndEveryFootpathLeadsToAllTheOthers) {
    const std::vector<Node> nodes = ReadPaths();
    for (const RoadSegmentKind kind : {RoadSegmentKind::Car, RoadSegmentKind::Ped}) {
        const auto inNetwork = [kind](const Node& node) { return node.kind == kind && !node.exits.empty(); };
        const auto size = static_cast<size_t>(std::ranges::count_if(nodes, inNetwork));
        EXPECT_GT(size, 500u);
        for (size_t start = 0; start < nodes.size(); start += kNodesPerRoadSegment) {
            if (inNetwork(nodes[start])) {
                ASSERT_EQ(CountReachable(nodes, start), size)
                    << nodes[start].position.x << ", " << nodes[start].position.y;
            }
        }
    }
}

/// The paths of one level lie on its ground, and nothing that its collision holds stands between two linked nodes.
void ExpectPathsOnTheGround(const std::vector<Node>& nodes, int level) {
    for (const Node& node : nodes) {
        if (node.exits.empty() || CZoneTable::FindLevelAtPoint(node.position) != level) {
            continue; // An unused slot of its segment, or a node of the other level.
        }
        const CVector& at = node.position;
        ASSERT_NEAR(CWorldGrid::GroundHeightAt(at.x, at.y), at.z, 0.1f) << at.x << ", " << at.y;
        for (const size_t exit : node.exits) {
            const CVector& to = nodes[exit].position;
            SCOPED_TRACE(testing::Message() << to.x << ", " << to.y);
            const CVector knee(0.0f, 0.0f, 0.7f);
            ASSERT_TRUE(
                CWorldGrid::TestLineOfSight(node.position + knee, to + knee, {.buildings = true, .dummies = true}));
        }
    }
}

/// All the island is ground at least as high as its roads, and in a named zone.
void ExpectNoGaps(const CRect2D& land) {
    for (float x = land.left + 0.3f; x < land.right; x += 3.7f) {
        for (float y = land.top + 0.3f; y < land.bottom; y += 3.7f) {
            const CVector above(x, y, 100.0f);
            ASSERT_GT(CWorldGrid::GroundHeightBelow(above), GroundHeight(y) - 0.05f) << x << ", " << y;
            const CZone* zone = CZoneTable::FindMapOrInfoZoneAt(above, true, false);
            ASSERT_TRUE(zone != nullptr && CText::Global().HasKey(zone->name.data())) << x << ", " << y;
        }
    }
}

TEST(TownThread, BothLevelsBearTheirPathsAndHaveNoGaps) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const std::vector<Node> nodes = ReadPaths();
    ASSERT_EQ(gCurrentLevel, kLevelIndustrial);
    ExpectPathsOnTheGround(nodes, kLevelIndustrial);
    ExpectNoGaps(kIsland);
    // The bridge, whose collision every level keeps, lies in the town's level from this side. The railway's deck
    // crosses it 16 up at the town end, so the probe starts between the two.
    constexpr float kBelowTheViaduct = kQuayHeight + 5.0f;
    for (float x = kBridgeDeck.left + 0.3f; x < kBridgeDeck.right; x += 3.7f) {
        ASSERT_NEAR(CWorldGrid::GroundHeightBelow({x, kBridgeRow, kBelowTheViaduct}), kQuayHeight, 0.01f) << x;
    }

    // The district's collision comes in as the player's would on the far side of the bridge.
    CResourceStreamer::LoadCollisionAround(CCollisionAreaStore::IslandReferencePoint(kLevelCommercial));
    ExpectPathsOnTheGround(nodes, kLevelCommercial);
    ExpectNoGaps(kDistrictIsland);

    float sea = -1.0f;
    EXPECT_TRUE(CWaterSurface::GetWaterLevelNoWaves(sea, 1060.0f, kIsland.top - 1.0f));
    EXPECT_EQ(sea, 0.0f);
    EXPECT_TRUE(CWaterSurface::GetWaterLevelNoWaves(sea, 600.0f, kBridgeRow));
    EXPECT_FALSE(CWaterSurface::GetWaterLevelNoWaves(sea, 1060.0f, -800.0f));
    EXPECT_FALSE(CWaterSurface::GetWaterLevelNoWaves(sea, 340.0f, -850.0f));
}

} // namespace
} // namespace sample::city
