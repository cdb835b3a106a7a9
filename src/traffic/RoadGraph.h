#pragma once

#include "base/Vector.h"

#include <cstdint>

class CEntity;
struct RoadSegmentLine;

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

    // The lines of a path segment arrive in order, at positions 0 to 11. The first two store the segment of a model,
    // whose number is in range; the others add a segment in world space.
    static void StoreCarSegmentNode(int modelIndex, int position, const RoadSegmentLine& line);
    static void StorePedSegmentNode(int modelIndex, int position, const RoadSegmentLine& line);
    static void StoreDynamicCarSegmentNode(int position, const RoadSegmentLine& line, bool secondNetwork);
    static void StoreDynamicPedSegmentNode(int position, const RoadSegmentLine& line);
    /// Whether the model's car or ped segment has a first node.
    static bool HasModelSegment(int modelIndex);
    /// A placed building of such a model.
    static void RegisterRoadPiece(CEntity* piece);

    /// The node's index, or -1.
    static int FindNearestNode(const CVector& position, RoadNetwork network, float radius,
                               const RoadNodeFilter& filter = {});
    static CVector NodePosition(int node);
    /// Beside the node, in its lane.
    static CVector NodeLanePosition(int node);
};
