/*
 * Moves pictures between the framebuffer, memory and PNG files. In memory a picture is RGBA with
 * the top row first, so a capture is flipped after reading, and saving strips the alpha into a
 * separate RGB copy. The PNG work goes through libpng's simplified interface, whose image record
 * carries size, format and error message from call to call.
 */
#include "desktop/Screenshot.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <algorithm>

#include "base/Log.h"
#include "platform/File.h"

namespace Desktop {
namespace {

/// Pixels. A few bytes of PNG could otherwise ask for gigabytes.
constexpr png_uint_32 kMaxPngSide = 8192;

/// GL counts rows from the bottom.
void FlipRows(Picture& picture) {
    const auto row = [&](int y) { return picture.pixels.begin() + ptrdiff_t{y} * picture.width; };
    // Swapping stops at the middle: with 5 rows, 0 trades with 4 and 1 with 3, and row 2 stays.
    // Going further would undo the swaps.
    for (int y = 0; y < picture.height / 2; ++y) {
        std::swap_ranges(row(y), row(y + 1), row(picture.height - 1 - y));
    }
}

std::vector<uint8_t> WithoutAlpha(const Picture& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (const Pixel& pixel : picture.pixels) {
        rgb.push_back(pixel[0]);
        rgb.push_back(pixel[1]);
        rgb.push_back(pixel[2]);
    }
    return rgb;
}

} // namespace

Picture CaptureFramebuffer(int width, int height) {
    Picture picture{width, height, std::vector<Pixel>(static_cast<size_t>(width) * height)};
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
    FlipRows(picture);
    return picture;
}

bool SavePng(const Picture& picture, const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;

    const std::vector<uint8_t> rgb = WithoutAlpha(picture);
    // An upper bound for the encoded size. The write call replaces it with the bytes actually
    // used, and the buffer is cut to that before saving.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> encoded(size);
    if (png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
        LogError("%s: cannot be encoded: %s", path.c_str(), image.message);
        return false;
    }
    encoded.resize(size);
    return Platform::ReplaceFile(path, encoded);
}

std::optional<Picture> LoadPng(const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    // This reads just the header, so the size is checked before any pixels are allocated. At the
    // limit, 8192 x 8192 x 4 bytes is 256 MiB.
    if (png_image_begin_read_from_file(&image, path.c_str()) != 0 &&
        std::max(image.width, image.height) <= kMaxPngSide) {
        image.format = PNG_FORMAT_RGBA;
        Picture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                        std::vector<Pixel>(size_t{image.width} * image.height)};
        if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0) {
            return picture;
        }
    }
    LogError("%s: cannot be read: %s", path.c_str(), PNG_IMAGE_FAILED(image) ? image.message : "too large");
    // A picture refused for its size still holds libpng's reader and the open file, which this
    // releases. After a libpng failure there is nothing left to free, and the call does no harm.
    png_image_free(&image);
    return std::nullopt;
}

} // namespace Desktop
