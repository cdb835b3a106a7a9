// Keeping what each kind of path segment needs of its data lines.

#include "base/Convert.h"
#include "base/Log.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadSegments.h"
#include "world/Entity.h"

#include <algorithm>

namespace {

// The node keeps its width in eighths of a unit in one byte, so 15 units become 120.
constexpr float kMaxWidth = 15.0f;          ///< Units.
// Stored in eighths, 31 becomes 248, the largest whole number of units that a byte can hold; 32
// would need 256.
constexpr float kMaxPlacedPedWidth = 31.0f; ///< Units; free footpaths may be wider.
constexpr uint8_t kMaxSpawnRate = 15;
/// A count fills three bits; 7 tells the build that the count is not yet known.
constexpr uint8_t kMaxLanes = 7;
constexpr int kLastPosition = kNodesPerRoadSegment - 1;

CRoadSegmentStore gSegments;

/// What every kind keeps; the rest starts cleared.
CRoadSegmentNode Common(const RoadSegmentLine& line, float maxWidth) {
    CRoadSegmentNode node;
    // A type above 2 in the data becomes Empty, so code that reads the stored node meets just the
    // three named values.
    node.type =
        ToUnderlying(line.type) <= ToUnderlying(RoadSegmentNodeType::Node) ? line.type : RoadSegmentNodeType::Empty;
    // A link outside 0 to 11 becomes -1, so a kept link can index the segment's nodes directly.
    node.next = line.next >= 0 && line.next < kNodesPerRoadSegment ? line.next : int8_t{-1};
    node.position = CVector(static_cast<float>(line.x), static_cast<float>(line.y), static_cast<float>(line.z)) /
                    kRoadSegmentStepsPerUnit;
    // The limit is applied before scaling: a free footpath 40 units wide is cut to 31 and stored
    // as 248.
    node.width = SaturatingCast<uint8_t>(std::min(line.width, maxWidth) * CRoadGraphNode::kStepsPerUnit);
    node.spawnRate = std::min(line.spawnRate, kMaxSpawnRate);
    return node;
}

CRoadSegmentNode CarNode(const RoadSegmentLine& line) {
    CRoadSegmentNode node = Common(line, kMaxWidth);
    node.lanesA = std::min(line.lanesA, kMaxLanes);
    node.lanesB = std::min(line.lanesB, kMaxLanes);
    // The two flag sets number their bits differently, here 1 in the line and 2 in the node, so
    // flags are copied one by one and not as a byte.
    node.Set(SegmentNodeFlag::RoadBlockSite, line.flags.Test(RoadSegmentFlag::RoadBlockSite));
    return node;
}

CRoadSegmentNode PedNode(const RoadSegmentLine& line, float maxWidth) {
    CRoadSegmentNode node = Common(line, maxWidth);
    node.Set(SegmentNodeFlag::Crossing, line.crossing);
    return node;
}

void SetPlacedFlags(CRoadSegmentNode& node, const RoadSegmentLine& line) {
    node.Set(SegmentNodeFlag::SwitchedOff, line.flags.Test(RoadSegmentFlag::SwitchedOff));
    node.Set(SegmentNodeFlag::Avoid, line.flags.Test(RoadSegmentFlag::Avoid));
}

// Gives null for an index or position out of range, and also while the array has not been
// allocated; `Store` then drops the line.
CRoadSegmentDef* ModelSegment(const std::unique_ptr<CRoadSegmentDef[]>& segments, int modelIndex, int position) {
    if (!segments || modelIndex < 0 || modelIndex >= gSegments.numModels || position < 0 || position > kLastPosition) {
        return nullptr;
    }
    return &segments[modelIndex];
}

void Store(CRoadSegmentDef* segment, int position, const CRoadSegmentNode& node) {
    if (segment == nullptr) {
        return;
    }
    segment->nodes[position] = node;
    // Position 11 completes the segment, and its links are matched at that moment. A segment's
    // lines must therefore arrive with position 11 last; a node stored after it would miss the
    // matching.
    if (position == kLastPosition) {
        CRoadGraph::MatchLinks(*segment);
    }
}

/// The segment that a placement line goes to; null when the store is full or missing.
CRoadSegmentDef* PlacedSegment(const std::unique_ptr<CRoadSegmentDef[]>& segments, int count, int capacity,
                               int position) {
    // `count` is the number of finished segments and so also the index of the one being filled.
    // With 1024 of 1024 finished there is no slot left, and the line is dropped.
    if (!segments || count >= capacity || position < 0 || position > kLastPosition) {
        return nullptr;
    }
    return &segments[count];
}

} // namespace

CRoadSegmentStore& RoadSegments() {
    return gSegments;
}

CVector TransformPiecePoint(const CEntity& piece, const CVector& point) {
    return piece.matrix.TransformPoint(point);
}

// Must run before the lines of a level are stored, since they are dropped while the arrays are
// null. The new arrays start with Empty nodes and links of -1. `roadPieces` keeps its old
// pointers, so just the first `numRoadPieces` entries count.
void CRoadGraph::AllocSegmentDefs(int numModels) {
    gSegments.numModels = std::max(numModels, 0);
    gSegments.modelCars = std::make_unique<CRoadSegmentDef[]>(static_cast<size_t>(gSegments.numModels));
    gSegments.modelPeds = std::make_unique<CRoadSegmentDef[]>(static_cast<size_t>(gSegments.numModels));
    gSegments.placedCars = std::make_unique<CRoadSegmentDef[]>(CRoadSegmentStore::kMaxPlacedCarSegments);
    gSegments.placedPeds = std::make_unique<CRoadSegmentDef[]>(CRoadSegmentStore::kMaxPlacedPedSegments);
    gSegments.connectors = std::make_unique<CRoadConnector[]>(CRoadSegmentStore::kMaxConnectors);
    gSegments.numPlacedCars = 0;
    gSegments.numPlacedPeds = 0;
    gSegments.numConnectors = 0;
    gSegments.numRoadPieces = 0;
}

void CRoadGraph::StoreCarSegmentNode(int modelIndex, int position, const RoadSegmentLine& line) {
    Store(ModelSegment(gSegments.modelCars, modelIndex, position), position, CarNode(line));
}

void CRoadGraph::StorePedSegmentNode(int modelIndex, int position, const RoadSegmentLine& line) {
    Store(ModelSegment(gSegments.modelPeds, modelIndex, position), position, PedNode(line, kMaxWidth));
}

void CRoadGraph::StoreDynamicCarSegmentNode(int position, const RoadSegmentLine& line, bool secondNetwork) {
    CRoadSegmentNode node = CarNode(line);
    node.speedClass = line.speedClass;
    SetPlacedFlags(node, line);
    node.Set(SegmentNodeFlag::SecondNetwork, secondNetwork);
    Store(PlacedSegment(gSegments.placedCars, gSegments.numPlacedCars, CRoadSegmentStore::kMaxPlacedCarSegments,
                        position),
          position, node);
    // The count is the index used by the store above, so it moves on afterwards: with 5 finished
    // segments, positions 0 to 11 go to segment 5, and then the count becomes 6.
    if (position == kLastPosition && gSegments.placedCars &&
        gSegments.numPlacedCars < CRoadSegmentStore::kMaxPlacedCarSegments) {
        ++gSegments.numPlacedCars;
    }
}

void CRoadGraph::StoreDynamicPedSegmentNode(int position, const RoadSegmentLine& line) {
    CRoadSegmentNode node = PedNode(line, kMaxPlacedPedWidth);
    SetPlacedFlags(node, line);
    Store(PlacedSegment(gSegments.placedPeds, gSegments.numPlacedPeds, CRoadSegmentStore::kMaxPlacedPedSegments,
                        position),
          position, node);
    if (position == kLastPosition && gSegments.placedPeds &&
        gSegments.numPlacedPeds < CRoadSegmentStore::kMaxPlacedPedSegments) {
        ++gSegments.numPlacedPeds;
    }
}

bool CRoadGraph::HasModelSegment(int modelIndex) {
    // Position 0 stands for the whole segment: if it is Empty, the model counts as having none,
    // whatever the later positions hold.
    const auto hasFirst = [&](const std::unique_ptr<CRoadSegmentDef[]>& segments) {
        return ModelSegment(segments, modelIndex, 0) != nullptr &&
               segments[modelIndex].nodes[0].type != RoadSegmentNodeType::Empty;
    };
    return hasFirst(gSegments.modelCars) || hasFirst(gSegments.modelPeds);
}

void CRoadGraph::RegisterRoadPiece(CEntity* piece) {
    if (gSegments.numRoadPieces >= kMaxRoadPieces) {
        LogError("Road pieces: more than %d; the piece at %.0f, %.0f carries no road", kMaxRoadPieces,
                 piece->GetPosition().x, piece->GetPosition().y);
        return;
    }
    // Holds the bare pointer without owning the piece. The same piece registered twice takes two
    // entries.
    gSegments.roadPieces[gSegments.numRoadPieces++] = piece;
}
