#pragma once

namespace sample {

class Bundle;
class Level;

/// Assembles "main.txt" of this folder into the mission script. The level's models must all be defined by then.
void AddScript(Bundle& bundle, const Level& level);

} // namespace sample
