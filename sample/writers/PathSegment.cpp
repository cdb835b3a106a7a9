/*
 * Checks a path segment, pads it to its fixed number of nodes and formats it as a heading and one
 * line for each node. All checks come before any text is made.
 */
#include "sample/writers/PathSegment.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "sample/writers/DataColumns.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sample {
namespace {

constexpr PathNode kEmptyNode = {.type = RoadSegmentNodeType::Empty, .lanesA = 0, .lanesB = 0, .speedClass = 0};

/// The game cuts fractions off; rounding here keeps a node at the nearest step.
int ToSteps(float coordinate) {
    // At 16 steps to the unit, -0.99 is -15.84 steps and becomes -16, where cutting would give
    // -15.
    return SaturatingCast<int>(std::round(coordinate * kRoadSegmentStepsPerUnit));
}

std::string FormatNode(const PathNode& node) {
    return FormatString("\t%d, %d, %d, %d, %d, %d, %s, %d, %d, %d, %d, %s\n", ToUnderlying(node.type), node.next,
                        node.crossing, ToSteps(node.position.x), ToSteps(node.position.y), ToSteps(node.position.z),
                        FormatColumns({node.width}).c_str(), node.lanesA, node.lanesB, node.speedClass,
                        node.flags.Raw(), FormatColumns({node.spawnRate}).c_str());
}

} // namespace

std::string FormatPathSegment(const PathSegment& segment, int model) {
    std::vector<PathNode> nodes = segment.nodes;
    const auto isNode = [](const PathNode& node) { return node.type == RoadSegmentNodeType::Node; };
    // The signed size matters: a `next` of -1, meaning no link, must compare as smaller.
    const auto linksOutside = [&](const PathNode& node) { return node.next >= std::ssize(nodes); };
    if (nodes.size() > kNodesPerRoadSegment || !std::ranges::is_partitioned(nodes, isNode) ||
        std::ranges::any_of(nodes, linksOutside)) {
        throw std::invalid_argument("A path segment has up to 12 nodes, connectors last, that link among themselves");
    }
    // Only now, because linksOutside reads the current size: padding first would let a link to an
    // empty node pass.
    nodes.resize(kNodesPerRoadSegment, kEmptyNode);

    std::string text = FormatString("%d, %d, path\n", ToUnderlying(segment.kind), model);
    for (const PathNode& node : nodes) {
        text += FormatNode(node);
    }
    return text;
}

} // namespace sample
