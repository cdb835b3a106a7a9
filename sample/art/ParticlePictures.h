#pragma once

#include "sample/writers/TexDictionaryWriter.h"

#include <vector>

namespace sample {

class Bundle;

/// The pictures of the particle systems and the tyre marks, added to the "particle" dictionary's list, and the
/// table of the systems, "Data/PARTICLE.CFG".
void AddParticlePictures(Bundle& bundle, std::vector<TextureName>& names);

} // namespace sample
