// The steps in which the town is made from its plan.
#pragma once

#include "sample/city/Town.h"

namespace sample::city {

/// Roads, kerbs and pavements, with what stands on them.
void BuildStreets(Town& town);
void BuildBlocks(Town& town);
/// The promenade round the island, its sea wall and the harbour.
void BuildWaterfront(Town& town);

/// The elevated railway's viaduct and platforms round the island.
void BuildRailway(Town& town);

void AddPaths(Level& level);
/// The point files of the two railway lines, the harbour ferry and the airliners.
void AddTransportRoutes(Bundle& bundle);
/// The radar's tiles and the picture of the pause map.
void AddMaps(Bundle& bundle, Level& level, const std::vector<MapPatch>& patches);

} // namespace sample::city
