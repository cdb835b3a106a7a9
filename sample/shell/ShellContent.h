#pragma once

namespace sample {

class Bundle;

/// What the game shows before it has a level: the intro, the loading pictures and the textures that stand in for
/// others.
void AddShellContent(Bundle& bundle);

} // namespace sample
