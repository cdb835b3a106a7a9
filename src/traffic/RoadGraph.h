#pragma once

#include "base/Vector.h"

#include <array>
#include <cstdint>
#include <span>

class CEntity;
class CMatrix;
class CVehicle;
struct CRoadSegmentDef;
struct RoadSegmentLine;

enum class RoadNetwork : uint8_t { Cars = 0, Peds = 1 };

/// Bit numbers of `CRoadGraphNode::flags`; bits 0-3 hold the number of links, bits 11-12 the speed class.
enum class RoadNodeFlag : uint8_t {
    DeadEnd = 4,       ///< Only a dead-end branch leads on from here.
    SwitchedOff = 5,   ///< Closed to new traffic.
    Avoid = 6,         ///< Ordinary traffic keeps away.
    RoadBlockSite = 7, ///< The police may block the road here.
    SecondNetwork = 8, ///< Belongs to the second car network.
    Taken = 10,        ///< Passed over by the running n-th-nearest search.
};

/// A junction or a bend of a road or a footpath. Positions are in eighths of a unit.
struct CRoadGraphNode {
    static constexpr float kStepsPerUnit = 8.0f;
    static constexpr int16_t kNoDistance = 32766;
    static constexpr uint16_t kLinkCountMask = 0x000F;
    static constexpr int kSpeedClassShift = 11;
    static constexpr uint16_t kSpeedClassMask = 0x1800;

    CVector GetPosition() const { return {x / kStepsPerUnit, y / kStepsPerUnit, z / kStepsPerUnit}; }
    int NumLinks() const { return flags & kLinkCountMask; }
    bool Has(RoadNodeFlag flag) const { return ((flags >> ToBit(flag)) & 1) != 0; }
    void Set(RoadNodeFlag flag, bool on = true) {
        flags = static_cast<uint16_t>(on ? flags | (1u << ToBit(flag)) : flags & ~(1u << ToBit(flag)));
    }
    int SpeedClass() const { return (flags & kSpeedClassMask) >> kSpeedClassShift; }

    int16_t prev = -1; ///< Search list: -1 none, 0-511 a bucket, 512 + n node n.
    int16_t next = -1; ///< The other way along the same list.
    int16_t x = 0;     ///< In eighths of a unit, like y and z.
    int16_t y = 0;
    int16_t z = 0;
    int16_t distance = kNoDistance; ///< Whole units to the search's destination.
    int16_t firstLink = 0;          ///< Its links follow one another from here.
    uint8_t width = 0;              ///< Eighths of a unit: of the footpath, or of the road's median.
    uint8_t component = 0;          ///< Equal for all nodes that reach each other; from 1.
    uint16_t flags = 0;             ///< `RoadNodeFlag` bits, the link count and the speed class.
    uint8_t spawnRate = 0;          ///< 0 to 15.

private:
    static constexpr int ToBit(RoadNodeFlag flag) { return static_cast<int>(flag); }
};

/// One end of a link: the far node in bits 0-13, and two marks.
struct CRoadGraphLink {
    static constexpr uint16_t kNodeMask = 0x3FFF;
    static constexpr uint16_t kLightControlled = 0x4000;
    static constexpr uint16_t kCrossing = 0x8000; ///< A footpath across a road.
};

/// A stretch of road between two car nodes, shared by the links of both directions.
struct CRoadCarLink {
    static constexpr uint8_t kLaneMask = 0x07;
    static constexpr int kLanesBShift = 3;
    static constexpr uint8_t kLaneSpareBit = 0x40;
    static constexpr uint8_t kLightKindMask = 0x03;
    static constexpr uint8_t kBlocked = 0x04;

    int LanesA() const { return lanes & kLaneMask; }
    int LanesB() const { return (lanes >> kLanesBShift) & kLaneMask; }
    CVector2D Midpoint() const { return {x / CRoadGraphNode::kStepsPerUnit, y / CRoadGraphNode::kStepsPerUnit}; }

    int16_t x = 0; ///< Midpoint, in eighths of a unit.
    int16_t y = 0;
    int16_t node = 0; ///< The node whose link made the record.
    int8_t dirX = 0;  ///< Unit direction x 100, towards the end with the lower node index.
    int8_t dirY = 0;
    uint8_t lanes = 0; ///< Count A (towards `node`) in bits 0-2, count B (away from it) in bits 3-5.
    uint8_t state = 0; ///< Traffic-light kind in bits 0-1, blocked in bit 2.
    uint8_t width = 0; ///< Of the median, in eighths of a unit.
};

/// The nodes of one 40-unit square, as runs of `CRoadGraphData::cellNodes`.
struct CRoadGraphCell {
    uint16_t firstCarNode = 0;
    uint16_t firstPedNode = 0;
    uint16_t numCarNodes = 0;
    uint16_t numPedNodes = 0;
};

/// The built graph: plain fixed-capacity data. Car nodes come first, then footpath nodes.
struct CRoadGraphData {
    static constexpr int kMaxNodes = 9650;
    static constexpr int kMaxLinks = 20400;
    static constexpr int kMaxCarLinks = 3500;
    static constexpr int kNumBuckets = 512;
    static constexpr int kNumCells = 100;

    struct BucketHead {
        int16_t prev = -1;
        int16_t next = -1;
    };

    std::array<CRoadGraphNode, kMaxNodes> nodes{};
    std::array<CRoadCarLink, kMaxCarLinks> carLinks{};
    std::array<uint16_t, kMaxLinks> links{};      ///< `CRoadGraphLink` bits.
    std::array<uint8_t, kMaxLinks> linkLengths{}; ///< Whole units, at most 255.
    std::array<int16_t, kMaxLinks> linkCarLink{}; ///< For car links the record's index; -1 for none.
    int32_t numNodes = 0;
    int32_t numCarNodes = 0;
    int32_t numPedNodes = 0;
    int16_t numLinks = 0;
    int32_t numCarLinks = 0;
    std::array<uint8_t, 2> componentCount{};
    std::array<BucketHead, kNumBuckets> buckets{};
    std::array<std::array<CRoadGraphCell, kNumCells>, kNumCells> cells{}; ///< [x][y].
    std::array<uint16_t, kMaxNodes> cellNodes{};                          ///< The cells' runs, car runs first.
    std::array<uint16_t, kMaxNodes> visited{};                            ///< Of the running route search.
    int32_t numVisited = 0;
};

/// The nodes that a search passes over.
struct RoadNodeFilter {
    bool skipSwitchedOff = false;
    bool skipAvoid = false;
    bool skipTaken = false;
    bool secondNetwork = false; ///< Searches the nodes of the second sort instead of the ordinary ones.
};

/// A nearest link: the node, its neighbour and the heading from the neighbour to it, in degrees.
struct RoadLinkFound {
    int node = -1;
    int neighbour = -1;
    float heading = 0.0f;
};

/// A point found for new traffic or people: on the link from `node` to `neighbour`, `fraction` of the way.
struct RoadSpawnPoint {
    CVector position;
    int node = -1;
    int neighbour = -1;
    float fraction = 0.0f;
};

/// The roads and footpaths of the city.
class CRoadGraph {
public:
    static constexpr float kAnyDistance = 999999.9f;
    static constexpr int kUnreachable = 100000; ///< The distance of a route that does not exist.
    static constexpr int kMaxRoadPieces = 1250;

    /// Empties the graph for a new level.
    static void Init();
    static void AllocSegmentDefs(int numModels);
    static void BuildRuntimeGraph();
    /// Takes over a graph that another run built, as a game-data snapshot brings it.
    static void Adopt(const CRoadGraphData& built);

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
    /// Pairs the segment's connectors with the nodes that name them, once its last line is stored.
    static void MatchLinks(CRoadSegmentDef& segment);
    /// One network, from the segments stored for it.
    static void BuildRuntimeGraphForType(RoadNetwork network);

    /// The built graph, for reading and for the bits that change in play.
    static CRoadGraphData& Data();

    // Nearest nodes.
    /// The node's index, or -1.
    static int FindNearestNode(const CVector& position, RoadNetwork network, float radius,
                               const RoadNodeFilter& filter = {});
    /// 0 for the nearest; the nearer ones keep their taken mark until the next call.
    static int FindNthNearestNode(const CVector& position, RoadNetwork network, int n, float radius,
                                  const RoadNodeFilter& filter = {});
    /// The nodes strictly within the square; returns how many were written.
    static int CollectNodesInSquare(float x, float y, RoadNetwork network, std::span<uint16_t> out, float halfSize,
                                    const RoadNodeFilter& filter = {});
    /// The nearest node, favouring those in the direction of travel; -1 for none.
    static int FindNearestNodeAhead(const CVector& position, RoadNetwork network, float dirX, float dirY);
    /// `filter.skipTaken` is not used.
    static RoadLinkFound FindNearestLink(const CVector& position, RoadNetwork network, float minLength, float radius,
                                         const RoadNodeFilter& filter = {});

    // Nodes and links.
    /// Null for an index without a node.
    static const CRoadGraphNode* GetNode(int node);
    static int IndexOf(const CRoadGraphNode& node);
    /// (0, 0, 0) for an index without a node.
    static CVector NodePosition(int node);
    /// Degrees, 0 along +y and growing counter-clockwise.
    static float FirstLinkHeading(int node);
    /// The node at the far end of the node's first link; null when it has none.
    static const CRoadGraphNode* FirstNeighbour(int node);
    /// Beside the node, in its lane.
    static CVector NodeLanePosition(int node);
    /// The node's position, moved across the path's width by a pedestrian's own byte.
    static CVector NodeSpreadPosition(const CRoadGraphNode& node, uint8_t spread);
    /// The same offset on a point between two nodes, by the narrower path.
    static void SpreadBetweenNodes(const CRoadGraphNode& a, const CRoadGraphNode& b, uint8_t spread, float& x,
                                   float& y);
    /// Where the first lane lies across the stretch, in lane widths.
    static float CarLinkLaneOffset(int carLink);
    /// The entry of `from`'s link to `to`; -1 when they are not linked.
    static int FindLink(int from, int to);
    static bool IsLinkLightControlled(const CRoadGraphNode& from, const CRoadGraphNode& to);
    static bool IsLinkCrossing(const CRoadGraphNode& from, const CRoadGraphNode& to);
    /// Whether a car that the traffic drives has a traffic light on its next or its last stretch.
    static bool IsCarOnLightControlledLink(const CVehicle& vehicle);
    /// A factor on the population, which is the same everywhere.
    static float LocalFactor(const CVector& /*position*/) { return 1.0f; }

    // Routes.
    /// Fills `route` with the first nodes of the shortest way, and returns how many; an empty span keeps none.
    /// `startNode` and `destinationNode` may be -1. `distance` receives the whole length, or `kUnreachable`.
    static int FindRoute(RoadNetwork network, const CVector& start, int startNode, const CVector& destination,
                         std::span<const CRoadGraphNode*> route, float searchRadius = kAnyDistance,
                         int* distance = nullptr, int destinationNode = -1);
    static void BucketInsert(int node, int distance);
    static void BucketRemove(int node);
    /// Drops the first node once the position lies between it and the second; returns the dot product tested.
    static float DropPassedRouteNode(const CVector& position, std::span<const CRoadGraphNode*> route, int16_t& count);
    /// Whether a route of a few blocks leads there.
    static bool IsRouteShort(const CVector& destination, RoadNetwork network, const CVector& start);
    /// Picks the neighbour of `current` that lies most nearly in the compass direction, 0 to 7. A missing or distant
    /// `current` first becomes the nearest node; with none, `chosen` becomes null.
    static void ChooseLinkByDirection(RoadNetwork network, const CVector& position, const CRoadGraphNode*& current,
                                      const CRoadGraphNode*& chosen, int direction, uint8_t& chosenDirection);

    // Closing roads. Boxes include their bounds; a switch spreads along a road until it meets a junction.
    static void SwitchCarNodesInBox(bool switchOff, float xMin, float xMax, float yMin, float yMax, float zMin,
                                    float zMax);
    static void SwitchPedNodesInBox(bool switchOff, float xMin, float xMax, float yMin, float yMax, float zMin,
                                    float zMax);
    /// The rectangle runs from point 1 to point 2 and reaches `width` units to the left of that line.
    static void SwitchNodesInAngledArea(bool carNetwork, bool switchOn, float x1, float y1, float z1, float x2,
                                        float y2, float z2, float width);
    static void DisableNodeAndNeighbours(int node, bool switchedOff);
    /// Marks nodes that ordinary traffic keeps away from, until the next level load.
    static void SetAvoidInBox(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax);
    static void SetAvoidAndNeighbours(int node);
    /// Every stretch of road whose midpoint lies strictly inside.
    static void SetCarLinksBlockedInRect(bool blocked, float xMin, float xMax, float yMin, float yMax);

    // Places for new traffic and people, just out of view. A refresh frame only gathers candidates.
    static bool FindCarSpawnOnRing(bool inFront, RoadSpawnPoint& found, bool allowSwitchedOffEnd, float centreX,
                                   float centreY, float dirX, float dirY, float radius, float dotThreshold);
    static bool FindPedSpawnPoint(RoadSpawnPoint& found, const CMatrix* view, float centreX, float centreY,
                                  float visibleInner, float visibleOuter, float hiddenInner, float hiddenOuter);
};
