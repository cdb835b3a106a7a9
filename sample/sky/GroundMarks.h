#pragma once

#include "sample/writers/TexDictionaryWriter.h"

#include <vector>

namespace sample {

class Bundle;

/// The shadows, light pools and marks on the ground, and the markers' own textures, for the "particle" dictionary.
void AddGroundMarkPictures(Bundle& bundle, std::vector<TextureName>& names);
/// The arrows and the zone cylinder that mark places.
void AddMarkerModels(Bundle& bundle);

} // namespace sample
