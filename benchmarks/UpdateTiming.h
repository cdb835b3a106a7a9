#pragma once

namespace bench {

/// Wall-clock seconds that the world update of the last frame took, measured inside the game's own frame.
double LastWorldUpdateSeconds();

} // namespace bench
