/*
 * Turns PNG bytes or straight RGBA rows into cairo image surfaces that the views can paint.
 * LoadPng reads the whole file and passes it to DecodePng, which has libpng expand it to RGBA;
 * FromRgba then premultiplies the pixels and fills the surface. A picture owns its surface and
 * destroys it at its end. Cut copies pixels into a new surface, so a piece does not depend on the
 * picture it came from.
 */
#include "desktop/views/NativeImage.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace Desktop {
namespace {

/// Large enough for any atlas; beyond it a header is taken for damage.
constexpr png_uint_32 kLargestSide = 16384;
constexpr int kRgbaBytes = 4;

// Packs one pixel as cairo's ARGB32 wants it: alpha in the top byte, colours already multiplied by
// alpha. Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
// Alpha 255 leaves a channel unchanged and alpha 0 makes it 0.
uint32_t Premultiplied(const uint8_t* rgba) {
    const uint32_t alpha = rgba[3];
    auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
    return (alpha << 24) | (scale(rgba[0]) << 16) | (scale(rgba[1]) << 8) | scale(rgba[2]);
}

} // namespace

NativeImage::~NativeImage() {
    if (surface != nullptr) {
        cairo_surface_destroy(surface);
    }
}

std::shared_ptr<NativeImage> NativeImage::LoadPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot open the picture\n", path.c_str());
        return nullptr;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return DecodePng(bytes, path.c_str());
}

std::shared_ptr<NativeImage> NativeImage::DecodePng(std::span<const uint8_t> bytes, const char* name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        std::fprintf(stderr, "%s: not a PNG picture (%s)\n", name, image.message);
        return nullptr;
    }
    // Checked before the buffer is allocated, since the header alone decides its size. The largest
    // picture let through needs 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (image.width == 0 || image.height == 0 || image.width > kLargestSide || image.height > kLargestSide) {
        std::fprintf(stderr, "%s: picture of %ux%u pixels refused\n", name, image.width, image.height);
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: damaged PNG picture (%s)\n", name, image.message);
        png_image_free(&image);
        return nullptr;
    }
    return FromRgba(static_cast<int>(image.width), static_cast<int>(image.height), rgba);
}

std::shared_ptr<NativeImage> NativeImage::FromRgba(int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * kRgbaBytes) {
        std::fprintf(stderr, "NativeImage: %dx%d pixels need more bytes than the %zu given\n", width, height,
                     rgba.size());
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<NativeImage> picture(new NativeImage);
    picture->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    picture->width = width;
    picture->height = height;
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty after the
    // loop so that it drops anything it cached from them.
    cairo_surface_flush(picture->surface);
    uint8_t* rows = cairo_image_surface_get_data(picture->surface);
    const int stride = cairo_image_surface_get_stride(picture->surface);
    for (int y = 0; y < height; ++y) {
        // Surface rows are a stride apart, which cairo chooses; the source rows are packed at
        // width * 4 bytes.
        auto* row = reinterpret_cast<uint32_t*>(rows + ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            row[x] = Premultiplied(&rgba[(size_t(y) * size_t(width) + size_t(x)) * kRgbaBytes]);
        }
    }
    cairo_surface_mark_dirty(picture->surface);
    return picture;
}

std::shared_ptr<NativeImage> NativeImage::Cut(int x, int y, int cutWidth, int cutHeight) const {
    // Each far edge is clamped between the near edge and the picture's side, so the size cannot go
    // negative. In a picture 100 wide, x = -10 with a width of 30 leaves columns 0 to 20, not 30
    // columns moved inside.
    const int left = std::clamp(x, 0, width);
    const int top = std::clamp(y, 0, height);
    const int right = std::clamp(x + std::max(cutWidth, 0), left, width);
    const int bottom = std::clamp(y + std::max(cutHeight, 0), top, height);
    if (right == left || bottom == top) {
        return nullptr;
    }
    std::shared_ptr<NativeImage> piece(new NativeImage);
    piece->width = right - left;
    piece->height = bottom - top;
    piece->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, piece->width, piece->height);
    cairo_t* cr = cairo_create(piece->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, -left, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(piece->surface);
    return piece;
}

} // namespace Desktop
