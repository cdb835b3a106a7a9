#pragma once

#include "base/FlagSet.h"

#include <cstdint>

constexpr int kNodesPerRoadSegment = 12;
/// The data files give path coordinates in sixteenths of a world unit.
constexpr float kRoadSegmentStepsPerUnit = 16.0f;

enum class RoadSegmentKind : int32_t { Ped = 0, Car = 1, SecondNetworkCar = 2 };

enum class RoadSegmentNodeType : uint8_t {
    Empty = 0,
    Connector = 1, ///< Joins a neighbouring segment.
    Node = 2,
};

/// Bit numbers.
enum class RoadSegmentFlag : uint8_t { SwitchedOff = 0, RoadBlockSite = 1, Avoid = 2 };
using RoadSegmentFlags = FlagSet<RoadSegmentFlag, 8>;

/// One node of a path segment as its line gives it. Each kind of segment keeps only some of the fields.
struct RoadSegmentLine {
    RoadSegmentNodeType type = RoadSegmentNodeType::Empty;
    int8_t next = -1;      ///< Position in the segment of the node that it links to; -1 for none.
    bool crossing = false; ///< That link crosses a road.
    int32_t x = 0;         ///< Sixteenths of a world unit.
    int32_t y = 0;
    int32_t z = 0;
    float width = 0.0f; ///< World units.
    uint8_t lanesA = 0;
    uint8_t lanesB = 0;
    uint8_t speedClass = 0;
    RoadSegmentFlags flags;
    uint8_t spawnRate = 0; ///< 15 is the full rate.
};
