#pragma once

#include "base/Vector.h"

#include <cstdint>
#include <span>

class CEntity;
struct RoadSegmentLine;

enum class RoadNetwork : uint8_t { Cars = 0, Peds = 1 };

/// A junction or a bend of a road or a footpath.
struct CRoadGraphNode {
    static constexpr float kStepsPerUnit = 8.0f;

    CVector GetPosition() const { return {x / kStepsPerUnit, y / kStepsPerUnit, z / kStepsPerUnit}; }

    int16_t x = 0; ///< In eighths of a unit, like y and z.
    int16_t y = 0;
    int16_t z = 0;
};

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
    /// Null for an index without a node.
    static const CRoadGraphNode* GetNode(int node);
    static CVector NodePosition(int node);
    /// The node's position, moved across the path's width by a pedestrian's own byte.
    static CVector NodeSpreadPosition(const CRoadGraphNode& node, uint8_t spread);
    /// Picks the neighbour of `current` that lies most nearly in the compass direction, 0 to 7. A missing or distant
    /// `current` first becomes the nearest node; with none, `chosen` becomes null.
    static void ChooseLinkByDirection(RoadNetwork network, const CVector& position, const CRoadGraphNode*& current,
                                      const CRoadGraphNode*& chosen, int direction, uint8_t& chosenDirection);
    static bool IsLinkLightControlled(const CRoadGraphNode& from, const CRoadGraphNode& to);
    static bool IsLinkCrossing(const CRoadGraphNode& from, const CRoadGraphNode& to);
    /// Fills `route` with the first nodes of the shortest way, and returns how many. `startNode` may be -1.
    static int FindRoute(RoadNetwork network, const CVector& start, int startNode, const CVector& destination,
                         std::span<const CRoadGraphNode*> route, float searchRadius = kAnyDistance);
    /// The node at the far end of the node's first link; null when it has none.
    static const CRoadGraphNode* FirstNeighbour(int node);
    /// Beside the node, in its lane.
    static CVector NodeLanePosition(int node);
    /// A factor on the population, which is the same everywhere.
    static float DensityAt(const CVector2D& /*point*/) { return 1.0f; }
};
