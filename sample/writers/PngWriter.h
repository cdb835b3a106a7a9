#pragma once

#include "sample/Bytes.h"
#include "sample/writers/Image.h"

namespace sample {

/// An 8-bit RGBA PNG file.
Bytes WritePng(const Image& image);

} // namespace sample
