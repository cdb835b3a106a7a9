// Questions about the road and footpath networks, and the script's say over the traffic on them.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/RoadGraph.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

#include <algorithm>
#include <array>

namespace {

/// Wide enough for any point of the map.
constexpr float kAnywhere = 999999.875f;

CVector BoxMin(const CVector& a, const CVector& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

CVector BoxMax(const CVector& a, const CVector& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

void MarkRoadsInArea(CVector a, CVector b) {
    const CVector low = BoxMin(a, b);
    const CVector high = BoxMax(a, b);
    CRoadGraph::SetAvoidInBox(low.x, high.x, low.y, high.y, low.z, high.z);
}

void ClearAreaOfPeds(CVector a, CVector b) {
    CWorldGrid::RemovePedsInBox(BoxMin(a, b), BoxMax(a, b));
}

/// The nodes' lane positions and the heading from the second to the first; all zeros when no link is near enough.
void GetClosestVehicleNodePair(GroundPoint point, float minLength, float radius, CVector& first, CVector& second,
                               float& heading) {
    const RoadLinkFound found = CRoadGraph::FindNearestLink(point, RoadNetwork::Cars, minLength, radius,
                                                            {.skipSwitchedOff = true, .skipAvoid = true});
    if (found.node < 0 || found.neighbour < 0) {
        first = second = CVector(0.0f, 0.0f, 0.0f);
        heading = 0.0f;
        return;
    }
    first = CRoadGraph::NodeLanePosition(found.node);
    second = CRoadGraph::NodeLanePosition(found.neighbour);
    heading = found.heading;
}

/// 1 or less is the nearest. Nodes closed to traffic are passed over, as by the single nearest-node searches.
int FindNthNearestNode(GroundPoint point, RoadNetwork network, int32_t n) {
    return CRoadGraph::FindNthNearestNode(point, network, std::max(n - 1, 0), kAnywhere,
                                          {.skipSwitchedOff = true, .skipAvoid = true});
}

void GetNthNearestVehicleNode(GroundPoint point, int32_t n, CVector& result) {
    const int node = FindNthNearestNode(point, RoadNetwork::Cars, n);
    result = node >= 0 ? CRoadGraph::NodeLanePosition(node) : CVector(0.0f, 0.0f, 0.0f);
}

void GetNthNearestPedNode(GroundPoint point, int32_t n, CVector& result) {
    const int node = FindNthNearestNode(point, RoadNetwork::Peds, n);
    result = node >= 0 ? CRoadGraph::NodePosition(node) : CVector(0.0f, 0.0f, 0.0f);
}

/// The shares are each class's part out of 1,000; the zones keep them added up.
void SetZoneVehicleClassShares(ScriptText name, bool day,
                               std::array<int32_t, CPopulationInfo::kNumCarClasses> carShares,
                               std::array<int32_t, CPopulationInfo::kNumBoatClasses> boatShares) {
    for (int zone = CZoneTable::FindFirstByName(name, ZoneType::Population); zone >= 0;
         zone = CZoneTable::FindNextByName(name, ZoneType::Population)) {
        CZoneTable::SetClassShares(zone, day, carShares, boatShares);
    }
}

} // namespace

void AddRoadGraphCommands(ScriptCommandTable& table) {
    table.Add(1067, "MarkRoadsInArea", MarkRoadsInArea);
    table.Add(1072, "ClearAreaOfPeds", ClearAreaOfPeds);
    table.Add(1214, "GetClosestVehicleNodePair", GetClosestVehicleNodePair);
    table.Add(1240, "GetNthNearestVehicleNode", GetNthNearestVehicleNode);
    table.Add(1241, "GetNthNearestPedNode", GetNthNearestPedNode);
    table.Add(1221, "AddScriptRoadblock",
              [](GroundPoint a, GroundPoint b) { CPoliceRoadblocks::AddScriptBlock(a, b); });
    table.Add(1222, "ClearScriptRoadblocks", CPoliceRoadblocks::ClearScriptBlocks);
    table.Add(1265, "SetZoneVehicleClassShares", SetZoneVehicleClassShares);
}
