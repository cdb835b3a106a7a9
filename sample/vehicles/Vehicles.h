#pragma once

namespace sample {

class Bundle;
class Level;

/// The cars: their models, wheel, collision, definitions and colours.
void AddVehicles(Bundle& bundle, Level& level);

} // namespace sample
