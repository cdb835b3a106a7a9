// Every junction, street and pavement is a segment of its own; they join where their connectors meet.
#include "base/Convert.h"
#include "sample/Level.h"
#include "sample/city/Topics.h"

#include <algorithm>

namespace sample::city {
namespace {

/// From a junction's centre. Cars wait for the lights just short of the connector, so it lies behind the crossing.
constexpr float kConnectorDistance = 15.0f;
constexpr float kFirstNodeDistance = 2.0f * kConnectorDistance;
/// A long street, such as the bridge, has a node at least this often.
constexpr float kLongestLink = 60.0f;
constexpr float kFootpathLine = 10.0f;
constexpr float kFootpathWidth = 2.0f;
constexpr float kGateway = 0.5f; ///< How far outside an open block its paths meet the pavement's.
/// Open blocks have something in their middle, which people walk round.
constexpr float kCentrepieceClearance = 10.0f;

/// `inwards` is the direction of travel from the connector into its own segment.
PathNode RoadConnector(const Street& street, float along, Compass inwards, int node) {
    PathNode connector{.type = RoadSegmentNodeType::Connector, .next = node, .position = OnRoad(street.At(along))};
    if (street.kind == StreetKind::OneWay) {
        connector.lanesA = inwards == street.direction ? 2 : 0;
        connector.lanesB = 2 - connector.lanesA;
    }
    return connector;
}

PathSegment JunctionRoads(const Junction& junction) {
    PathSegment segment{RoadSegmentKind::Car, {{.position = OnRoad(junction.Centre())}}};
    for (const Compass arm : kCompass) {
        if (junction.HasRoad(arm)) {
            const Street street = *FindStreet(junction, arm);
            const float along = street.direction == arm ? kConnectorDistance : street.length - kConnectorDistance;
            segment.nodes.push_back(RoadConnector(street, along, Opposite(arm), 0));
        }
    }
    return segment;
}

/// A street's nodes in a row, with at least one between the first and the last.
PathSegment StreetRoad(const Street& street) {
    const bool runsThrough = street.RoadEnd() == street.length;
    const float last = runsThrough ? street.length - kFirstNodeDistance : street.RoadEnd() - kKerbLine;
    const int count = 2 + std::max(1, static_cast<int>((last - kFirstNodeDistance) / kLongestLink));
    PathSegment segment{RoadSegmentKind::Car, {}};
    for (int node = 0; node < count; ++node) {
        const float along =
            (kFirstNodeDistance * static_cast<float>(count - 1 - node) + last * static_cast<float>(node)) /
            static_cast<float>(count - 1);
        segment.nodes.push_back({.next = node + 1 < count ? node + 1 : -1, .position = OnRoad(street.At(along))});
    }
    segment.nodes.push_back(RoadConnector(street, kConnectorDistance, street.direction, 0));
    if (runsThrough) {
        segment.nodes[1].flags.Set(RoadSegmentFlag::RoadBlockSite);
        segment.nodes.push_back(
            RoadConnector(street, street.length - kConnectorDistance, Opposite(street.direction), count - 1));
    }
    return segment;
}

PathNode FootNode(CVector2D point, int next, RoadSegmentNodeType type = RoadSegmentNodeType::Node) {
    return {.type = type, .next = next, .position = OnPavement(point), .width = kFootpathWidth};
}

PathNode FootConnector(CVector2D point, int node) {
    return FootNode(point, node, RoadSegmentNodeType::Connector);
}

/// A ring of four corners. Corner n is to the right of arm n, and the link from it crosses that arm.
PathSegment JunctionFootpaths(const Junction& junction) {
    PathSegment segment{RoadSegmentKind::Ped, {}};
    for (const Compass arm : kCompass) {
        segment.nodes.push_back(
            FootNode(Offset(junction.Centre(), arm, kFootpathLine, kFootpathLine), ToUnderlying(TurnLeft(arm))));
        segment.nodes.back().crossing = junction.HasRoad(arm);
    }
    for (const Compass arm : kCompass) {
        if (FindStreet(junction, arm)) {
            const auto at = [&](float right) { return Offset(junction.Centre(), arm, kConnectorDistance, right); };
            segment.nodes.push_back(FootConnector(at(kFootpathLine), ToUnderlying(arm)));
            segment.nodes.push_back(FootConnector(at(-kFootpathLine), ToUnderlying(TurnLeft(arm))));
        }
    }
    return segment;
}

PathSegment Pavement(const Street& street, float side) {
    constexpr int kNodes = 5;
    const auto at = [&](float along) { return street.At(along, side * kFootpathLine); };
    PathSegment segment{RoadSegmentKind::Ped, {}};
    for (int node = 1; node <= kNodes; ++node) {
        const float share = static_cast<float>(node) / (kNodes + 1);
        segment.nodes.push_back(
            FootNode(at(kFootpathLine + share * (street.length - 2.0f * kFootpathLine)), node < kNodes ? node : -1));
    }
    segment.nodes.push_back(FootConnector(at(kConnectorDistance), 0));
    segment.nodes.push_back(FootConnector(at(street.length - kConnectorDistance), kNodes - 1));
    // Meets another only where the block is open.
    segment.nodes.push_back(
        FootConnector(street.At(street.length / 2.0f, side * (kBuildingLine - kGateway)), kNodes / 2));
    return segment;
}

/// A ring round the middle, with a spoke to each side.
PathSegment OpenBlockFootpaths(const Block& block) {
    constexpr int kSides = kCompass.size();
    PathSegment segment{RoadSegmentKind::Ped, std::vector<PathNode>(3 * kSides)};
    for (const Compass side : kCompass) {
        const int ring = ToUnderlying(side);
        const float edge = (DirectionOf(side).x != 0.0f ? block.plot.Width() : block.plot.Height()) / 2.0f;
        const auto at = [&](float ahead) { return Offset(block.plot.Centre(), side, ahead, 0.0f); };
        segment.nodes[ring] = FootNode(at(kCentrepieceClearance), ToUnderlying(TurnLeft(side)));
        segment.nodes[kSides + ring] = FootNode(at((kCentrepieceClearance + edge) / 2.0f), ring);
        segment.nodes[2 * kSides + ring] = FootConnector(at(edge + kGateway), kSides + ring);
    }
    return segment;
}

void AddStreetPaths(Level& level, const Street& street) {
    if (street.RoadEnd() > 0.0f) {
        level.placements.AddPath(StreetRoad(street));
    }
    level.placements.AddPath(Pavement(street, -1.0f));
    level.placements.AddPath(Pavement(street, 1.0f));
}

void AddPlanPaths(Level& level, const StreetPlan& plan) {
    for (const Junction& junction : ListJunctions(plan)) {
        level.placements.AddPath(JunctionRoads(junction));
        level.placements.AddPath(JunctionFootpaths(junction));
    }
    for (const Street& street : ListStreets(plan)) {
        AddStreetPaths(level, street);
    }
    for (const Block& block : ListBlocks(plan)) {
        if (block.IsOpen()) {
            level.placements.AddPath(OpenBlockFootpaths(block));
        }
    }
}

} // namespace

void AddPaths(Level& level) {
    AddPlanPaths(level, kTownPlan);
    AddPlanPaths(level, kDistrictPlan);
    AddStreetPaths(level, BridgeStreet());
}

} // namespace sample::city
