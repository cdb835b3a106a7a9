// Closing and opening the roads and footpaths in a box, and the density of the traffic.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"

#include <algorithm>

namespace {

// Selects the node set at compile time, so each command below is a function of its own with
// nothing but the two corners as parameters.
enum class Network : uint8_t { Roads, Footpaths };

/// The corners may come in either order.
template <Network Kind, bool SwitchOff>
void SwitchNodesInBox(CVector corner1, CVector corner2) {
    // The results are references into corner1 and corner2, which live as long as the call. Corners
    // with x 50 and -20 give xMin -20 and xMax 50.
    const auto [xMin, xMax] = std::minmax(corner1.x, corner2.x);
    const auto [yMin, yMax] = std::minmax(corner1.y, corner2.y);
    const auto [zMin, zMax] = std::minmax(corner1.z, corner2.z);
    if constexpr (Kind == Network::Roads) {
        CRoadGraph::SwitchCarNodesInBox(SwitchOff, xMin, xMax, yMin, yMax, zMin, zMax);
    } else {
        CRoadGraph::SwitchPedNodesInBox(SwitchOff, xMin, xMax, yMin, yMax, zMin, zMax);
    }
}

} // namespace

void AddRoadNodeSwitchCommands(ScriptCommandTable& table) {
    // The second template argument is SwitchOff, so the commands that open roads pass false.
    table.Add(492, "SwitchRoadsOn", SwitchNodesInBox<Network::Roads, false>);
    table.Add(493, "SwitchRoadsOff", SwitchNodesInBox<Network::Roads, true>);
    table.Add(559, "SwitchPedRoadsOn", SwitchNodesInBox<Network::Footpaths, false>);
    table.Add(560, "SwitchPedRoadsOff", SwitchNodesInBox<Network::Footpaths, true>);
    table.Add(496, "SetVehicleDensityMultiplier",
              [](float multiplier) { CTrafficManager::densityMultiplier = multiplier; });
}
