#pragma once

#include "base/Vector.h"
#include "traffic/RoadSegmentLine.h"

#include <string>
#include <vector>

namespace sample {

struct PathNode {
    RoadSegmentNodeType type = RoadSegmentNodeType::Node;
    int next = -1;         ///< Index in the segment of the node that it links to; -1 for none.
    CVector position = {}; ///< World units; the file keeps sixteenths.
    float width = 0.0f;    ///< Of a road's median or of a footpath.
    int lanesA = 1;
    int lanesB = 1;
    bool crossing = false; ///< Footpaths: the link to `next` crosses a road.
    int speedClass = 1;
    RoadSegmentFlags flags = {};
    float spawnRate = 1.0f; ///< 0 to 1.
};

/// Up to twelve nodes, the connectors last. Segments join where two connectors lie within one unit of each other.
struct PathSegment {
    RoadSegmentKind kind = RoadSegmentKind::Car;
    std::vector<PathNode> nodes;
};

/// The thirteen lines of a segment in a "path" section. Throws when the game could not build a graph from it.
std::string FormatPathSegment(const PathSegment& segment, int model);

} // namespace sample
