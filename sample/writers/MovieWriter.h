#pragma once

#include "sample/Bytes.h"
#include "sample/writers/Image.h"

#include <functional>

namespace sample {

struct MovieFrame {
    Image picture;           ///< Of the movie's size.
    float brightness = 1.0f; ///< 0 is black.
};

struct Movie {
    int width = 0; ///< Even, like the height.
    int height = 0;
    int framesPerSecond = 24;
    int frameCount = 0;
    std::function<MovieFrame(float seconds)> paint;
    std::function<float(float seconds)> sound; ///< Mono, -1 to 1. Empty for a silent movie.
};

/// An MPEG-4 file. Throws when it cannot be encoded.
Bytes WriteMovie(const Movie& movie);

} // namespace sample
