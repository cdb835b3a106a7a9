/*
 * Writes an image as an uncompressed PVR file: a header, the full-size pixels and, if asked for,
 * the smaller levels after them. The surface is built first, because the header states its size
 * and the number of levels.
 */
#include "sample/writers/PvrWriter.h"

#include <array>
#include <bit>
#include <stdexcept>

#include "base/ByteWriter.h"

namespace sample {
namespace {

constexpr uint32_t kTag = 0x21525650; ///< "PVR!"

/// Where red, green, blue and alpha lie in a little-endian pixel.
struct PixelLayout {
    uint32_t bitsPerPixel = 0;
    std::array<uint32_t, 4> masks{};
};

PixelLayout LayoutOf(PvrPixelType type) {
    switch (type) {
    case PvrPixelType::Rgba8888:
        return {32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}};
    case PvrPixelType::Rgba4444:
        return {16, {0xF000, 0x0F00, 0x00F0, 0x000F}};
    case PvrPixelType::Rgba5551:
        return {16, {0xF800, 0x07C0, 0x003E, 0x0001}};
    default:
        throw std::invalid_argument("only uncompressed RGBA can be written as PVR");
    }
}

// Scales 0 to 255 to the width of the mask, rounding to the nearest step. For 128 and mask 0xF000
// this is (1920 + 127) / 255 = 8, shifted to 0x8000. A one-bit alpha is set from 128 upwards.
uint32_t PackChannel(uint8_t value, uint32_t mask) {
    const int shift = std::countr_zero(mask);
    return (value * (mask >> shift) + 127) / 255 << shift;
}

void WriteLevel(ByteWriter& out, const Image& level, const PixelLayout& layout) {
    for (const RgbaColour pixel : level.Pixels()) {
        const uint32_t packed = PackChannel(pixel.red, layout.masks[0]) | PackChannel(pixel.green, layout.masks[1]) |
                                PackChannel(pixel.blue, layout.masks[2]) | PackChannel(pixel.alpha, layout.masks[3]);
        // Takes the first bytes of the word in memory, which for 16-bit pixels hold the value only
        // on a little-endian machine.
        out.WriteBytes(&packed, layout.bitsPerPixel / 8);
    }
}

} // namespace

Bytes WritePvr(const Image& image, const PvrOptions& options) {
    const PixelLayout layout = LayoutOf(options.pixelType);
    const auto width = static_cast<uint32_t>(image.Width());
    const auto height = static_cast<uint32_t>(image.Height());
    // A size of zero has no bit set and is refused here too.
    if (options.mipMaps && !(std::has_single_bit(width) && std::has_single_bit(height))) {
        throw std::invalid_argument("a mipmapped texture needs power-of-two sizes");
    }

    ByteWriter surface;
    WriteLevel(surface, image, layout);
    uint32_t mipCount = 0;
    // Halves down to a single pixel. The full image does not count: 8x8 adds 4x4, 2x2 and 1x1, so
    // mipCount is 3.
    for (Image level = image; options.mipMaps && level.Pixels().size() > 1; ++mipCount) {
        level = level.Halved();
        WriteLevel(surface, level, layout);
    }

    const uint32_t flags = static_cast<uint32_t>(options.pixelType) | (options.mipMaps ? PvrHeader::kMipMapped : 0);
    const uint32_t surfaceCount = 1;
    ByteWriter file;
    // The order of these 13 words is the layout of the header, 52 bytes in all; height comes
    // before width.
    for (const uint32_t word :
         {PvrHeader::kSize, height, width, mipCount, flags, static_cast<uint32_t>(surface.Size()), layout.bitsPerPixel,
          layout.masks[0], layout.masks[1], layout.masks[2], layout.masks[3], kTag, surfaceCount}) {
        file.WriteU32(word);
    }
    file.WriteBytes(surface.Bytes());
    return file.Take();
}

} // namespace sample
