// The steps in which the town is made from its plan.
#pragma once

#include "sample/city/Town.h"

namespace sample::city {

/// Roads, kerbs and pavements, with what stands on them.
void BuildStreets(Town& town, const StreetPlan& plan = kTownPlan);
/// The same along the bridge, in spans of equal length.
void BuildBridgeRoad(Town& town, int spans);
void BuildBlocks(Town& town, const StreetPlan& plan = kTownPlan);
/// The promenade round the island, its sea wall and the harbour.
void BuildWaterfront(Town& town);
/// A stretch of wall that has the sea on its right, and either a parapet or an open edge.
void BuildSeaWall(Town& town, CVector2D from, CVector2D to, bool parapet);
/// The district across the water, with its shores and the bridge that leads there.
void BuildDistrict(Town& town);

/// The elevated railway's viaduct and platforms round the island, with the steps up to them.
void BuildRailway(Town& town);
/// The two docks of the car ferry, out in the harbour, with the causeways that lead to them from the quay.
void BuildFerryDocks(Town& town);

void AddPaths(Level& level);
/// The point files of the two railway lines, the harbour ferry and the airliners.
void AddTransportRoutes(Bundle& bundle);
/// The radar's tiles and the picture of the pause map.
void AddMaps(Bundle& bundle, Level& level, const std::vector<MapPatch>& patches);

} // namespace sample::city
