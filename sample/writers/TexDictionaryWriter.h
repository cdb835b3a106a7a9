#pragma once

#include "sample/Bytes.h"

#include <string>
#include <vector>

namespace sample {

struct TextureName {
    std::string name;
    std::string maskName = {}; ///< When set, names the image file and makes the texture blend.
};

/// A texture dictionary, which holds names only. Each image is a file of its own:
/// "Textures_PVR/<dictionary>/<name>.pvr", or "Textures_Shared/<dictionary>/<name>.png" for the dictionaries of the
/// HUD, the menus, the radar and the particles. The game lists the textures in reverse order.
Bytes WriteTexDictionary(const std::vector<TextureName>& textures);

} // namespace sample
