#pragma once

namespace sample {

class Bundle;
class Level;

/// The island town that is level 1 and the district across the bridge that is level 2, with their paths, zones, sea
/// and maps.
void AddCity(Bundle& bundle, Level& level);

} // namespace sample
