#pragma once

namespace sample {

class Bundle;
class Level;

/// Assembles the script files of this folder, "main.txt" last, into the mission script. The level's models must all
/// be defined by then.
void AddScript(Bundle& bundle, const Level& level);

} // namespace sample
