#pragma once

namespace sample {

class Bundle;
class Level;

/// The island town that is level 1, with its paths, zones, sea and maps.
void AddCity(Bundle& bundle, Level& level);

} // namespace sample
