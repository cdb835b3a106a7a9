#pragma once

// The path segments that the level's files give, kept from the start of a level load until the graph is built.

#include "base/Vector.h"
#include "traffic/RoadSegmentLine.h"

#include <array>
#include <cstdint>
#include <memory>

class CEntity;

/// Bit numbers of `CRoadSegmentNode::flags`.
enum class SegmentNodeFlag : uint8_t {
    Crossing = 0,
    RoadBlockSite = 2,
    SwitchedOff = 3,
    SecondNetwork = 4,
    Avoid = 5,
};

struct CRoadSegmentNode {
    bool Has(SegmentNodeFlag flag) const { return ((flags >> static_cast<int>(flag)) & 1) != 0; }
    void Set(SegmentNodeFlag flag, bool on) {
        const auto bit = static_cast<uint8_t>(1u << static_cast<int>(flag));
        flags = static_cast<uint8_t>(on ? flags | bit : flags & ~bit);
    }

    CVector position; ///< Units; in the model's space for a model's segment.
    RoadSegmentNodeType type = RoadSegmentNodeType::Empty;
    int8_t next = -1;   ///< Position in the segment of the node that this one links to; -1 for none.
    uint8_t lanesA = 0; ///< Cars only.
    uint8_t lanesB = 0;
    uint8_t speedClass = 0; ///< 0 to 3.
    uint8_t width = 0;      ///< Eighths of a unit.
    uint8_t flags = 0;      ///< `SegmentNodeFlag` bits.
    uint8_t spawnRate = 0;  ///< 0 to 15.
};

struct CRoadSegmentDef {
    std::array<CRoadSegmentNode, kNodesPerRoadSegment> nodes{};
};

/// Where a segment's connector lies, and the node it hangs on.
struct CRoadConnector {
    CVector position;
    int16_t node = 0;
    uint8_t lanesA = 0;
    uint8_t lanesB = 0;
    uint8_t width = 0;
    bool crossing = false;
};

struct CRoadSegmentStore {
    static constexpr int kMaxPlacedCarSegments = 1024;
    static constexpr int kMaxPlacedPedSegments = 1214;
    static constexpr int kMaxConnectors = 4600;

    std::unique_ptr<CRoadSegmentDef[]> modelCars;
    std::unique_ptr<CRoadSegmentDef[]> modelPeds;
    int32_t numModels = 0;
    std::unique_ptr<CRoadSegmentDef[]> placedCars;
    std::unique_ptr<CRoadSegmentDef[]> placedPeds;
    int32_t numPlacedCars = 0;
    int32_t numPlacedPeds = 0;
    std::unique_ptr<CRoadConnector[]> connectors;
    int32_t numConnectors = 0;
    std::array<CEntity*, 1250> roadPieces{}; ///< Placed buildings whose models carry segments.
    int32_t numRoadPieces = 0;
};

CRoadSegmentStore& RoadSegments();
/// A point of a road piece's segment, in the world.
CVector TransformPiecePoint(const CEntity& piece, const CVector& point);
