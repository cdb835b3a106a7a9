#pragma once

#include "display/pgl/PvrFile.h"
#include "sample/Bytes.h"
#include "sample/writers/Image.h"

namespace sample {

struct PvrOptions {
    PvrPixelType pixelType = PvrPixelType::Rgba8888; ///< Or Rgba4444 or Rgba5551.
    bool mipMaps = true;                             ///< Every level down to 1 x 1; needs power-of-two sizes.
};

/// An uncompressed legacy PVR file. Throws for options that the game could not draw.
Bytes WritePvr(const Image& image, const PvrOptions& options = {});

} // namespace sample
