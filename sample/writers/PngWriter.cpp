/*
 * Encodes an image as a PNG in memory with libpng's simplified interface.
 */
#include "sample/writers/PngWriter.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace sample {

// libpng reads the pixels straight from memory as four bytes each, so padding would garble them.
static_assert(sizeof(RgbaColour) == 4);

Bytes WritePng(const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;

    // An upper bound; the call replaces it with the length actually written, to which the buffer
    // is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    Bytes file(size);
    if (png_image_write_to_memory(&png, file.data(), &size, 0, image.Pixels().data(), 0, nullptr) == 0) {
        throw std::runtime_error(std::string("cannot encode a PNG: ") + png.message);
    }
    file.resize(size);
    return file;
}

} // namespace sample
