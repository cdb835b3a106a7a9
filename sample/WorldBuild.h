#pragma once

#include <filesystem>

namespace sample {

class Bundle;

/// Has the game make the level files from the bundle as written in `folder`, and moves them from there into `bundle`,
/// which must then be written again. Throws when the game fails.
void BuildWorld(Bundle& bundle, const std::filesystem::path& folder, const std::filesystem::path& game);

} // namespace sample
