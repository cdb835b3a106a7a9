// The hospitals and police stations, and the choice of the one to start again from.
#include "gameplay/RespawnPoints.h"

#include "traffic/RoadGraph.h"
#include "world/ZoneTable.h"

#include <span>

namespace {

void Append(std::span<RespawnPoint> points, uint16_t& count, const CVector& position, float heading) {
    if (count >= points.size()) {
        return;
    }
    points[count] = {position, heading};
    ++count;
}

/// The nearest point within reach, among those whose level passes; -1 for none. `anyPassed` tells
/// whether any point passed the level test, near or far.
template <typename LevelTest>
int FindNearest(std::span<const RespawnPoint> points, const CVector& position, LevelTest levelPasses,
                bool* anyPassed = nullptr) {
    int best = -1;
    float bestDistanceSq = CRespawnPoints::kMaxDistanceSq;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!levelPasses(points[i])) {
            continue;
        }
        if (anyPassed != nullptr) {
            *anyPassed = true;
        }
        const float distanceSq = DistanceSquared(points[i].position, position);
        if (distanceSq < bestDistanceSq) {
            bestDistanceSq = distanceSq;
            best = static_cast<int>(i);
        }
    }
    return best;
}

RespawnPoint FindPoint(std::span<const RespawnPoint> points, uint8_t levelByte, const CVector& position) {
    const int level = CZoneTable::FindLevelAtPoint(position);
    if (CRespawnPoints::overrideSet) {
        CRespawnPoints::overrideSet = false;
        return CRespawnPoints::overridePoint;
    }
    bool anyInLevel = false;
    const auto inLevel = [&](const RespawnPoint& point) {
        const int pointLevel = CZoneTable::FindLevelAtPoint(point.position);
        if (levelByte != 0) {
            return pointLevel == levelByte;
        }
        return level == 0 || pointLevel == level;
    };
    int found = FindNearest(points, position, inLevel, &anyInLevel);
    // Only a level without points of its own borrows one from another level; a level whose points are
    // all out of reach falls through to the footpaths.
    if (!anyInLevel) {
        found = FindNearest(points, position, [](const RespawnPoint&) { return true; });
    }
    if (found >= 0) {
        return points[static_cast<size_t>(found)];
    }
    // No point at all: the nearest footpath node, or where he fell when the town has no footpaths.
    const int node = CRoadGraph::FindNearestNode(position, RoadNetwork::Peds, CRoadGraph::kAnyDistance);
    if (node < 0) {
        return {position, 0.0f};
    }
    return {CRoadGraph::NodePosition(node), 0.0f};
}

} // namespace

void CRespawnPoints::Init() {
    numHospitals = 0;
    numPolice = 0;
    hospitals.fill({});
    policeStations.fill({});
    overrideSet = false;
    overridePoint = {};
    fadeInAfterDeath = true;
    fadeInAfterArrest = true;
    hospitalLevel = 0;
    policeLevel = 0;
}

void CRespawnPoints::AddHospital(const CVector& position, float heading) {
    Append(hospitals, numHospitals, position, heading);
}

void CRespawnPoints::AddPolice(const CVector& position, float heading) {
    Append(policeStations, numPolice, position, heading);
}

void CRespawnPoints::SetOverride(const CVector& position, float heading) {
    overrideSet = true;
    overridePoint = {position, heading};
}

void CRespawnPoints::ClearOverride() {
    overrideSet = false;
}

RespawnPoint CRespawnPoints::FindHospital(const CVector& position) {
    return FindPoint(std::span(hospitals.data(), numHospitals), hospitalLevel, position);
}

RespawnPoint CRespawnPoints::FindPolice(const CVector& position) {
    return FindPoint(std::span(policeStations.data(), numPolice), policeLevel, position);
}
