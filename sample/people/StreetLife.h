#pragma once

namespace sample {

class Bundle;
class Level;

/// The groups of people who walk each district, and the street furniture that they stop at: a cash machine, a bus
/// stop, a rain shelter and the seats of the benches.
void AddStreetLife(Bundle& bundle, Level& level);

} // namespace sample
