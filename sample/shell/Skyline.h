#pragma once

#include "sample/writers/Image.h"

namespace sample {

enum class TimeOfDay { Dawn = 0, Noon = 1, Dusk = 2, Night = 3 };

/// The harbour town seen from the water, with the game's name. Each time of day shows another stretch of the shore.
Image PaintSkyline(int width, int height, TimeOfDay time);

/// A trawler in silhouette, afloat at the bottom edge of a clear picture.
Image PaintTrawler(int length);

} // namespace sample
