#pragma once

#include "base/Vector.h"

#include <cstdint>

enum class RoadNetwork : uint8_t { Cars = 0, Peds = 1 };

/// The nodes that a search passes over.
struct RoadNodeFilter {
    bool skipSwitchedOff = false;
    bool skipAvoid = false;
    bool skipTaken = false;
    bool secondNetwork = false; ///< Searches the nodes of the second sort instead of the ordinary ones.
};

/// The roads and footpaths of the city.
class CRoadGraph {
public:
    static constexpr float kAnyDistance = 999999.9f;

    static void Init();
    static void AllocSegmentDefs(int numModels);
    static void BuildRuntimeGraph();

    /// The node's index, or -1.
    static int FindNearestNode(const CVector& position, RoadNetwork network, float radius,
                               const RoadNodeFilter& filter = {});
    static CVector NodePosition(int node);
    /// Beside the node, in its lane.
    static CVector NodeLanePosition(int node);
};
