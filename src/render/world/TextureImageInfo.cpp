/*
 * Reads the width, total byte size and transparency of a texture from a PVR file. The header gives
 * the pixel format and the level sizes; each level is then searched for a see-through pixel in the
 * way its format needs, with PVRTC data unpacked to 8888 first. Pixels are looked at only until
 * the first hit, while sizes are added up to the last level.
 */
#include "render/world/TextureImageInfo.h"

#include "display/gl/Pvrtc.h"
#include "display/pgl/PvrFile.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kHighestSeeThroughAlpha = 120;

/// Where the alpha lies in a pixel of an uncompressed image.
struct AlphaField {
    size_t pixelSize = 0; ///< Bytes.
    size_t byte = 0;
    uint32_t mask = 0; ///< The low bits of that byte.
};
constexpr AlphaField kAlphaOf8888 = {4, 3, 0xFF};
constexpr AlphaField kAlphaOf4444 = {2, 0, 0x0F};
constexpr AlphaField kAlphaOf5551 = {2, 0, 0x01};

bool HasSeeThroughPixel(std::span<const uint8_t> pixels, const AlphaField& field) {
    // The limit is scaled to the field's width and rounded down: 120 stays 120 for the mask 0xFF,
    // becomes 7 for 0x0F and 0 for 0x01, so a one-bit alpha counts only when it is clear.
    const uint32_t highest = kHighestSeeThroughAlpha * field.mask / 255;
    const uint8_t* bytes = pixels.data();
    for (size_t offset = field.byte, size = pixels.size(); offset < size; offset += field.pixelSize) {
        if ((bytes[offset] & field.mask) <= highest) {
            return true;
        }
    }
    return false;
}

bool HasSeeThroughPixel(const PvrHeader& header, uint32_t level, std::span<const uint8_t> data) {
    const PvrPixelType type = header.GetPixelType();
    switch (type) {
    case PvrPixelType::Rgba8888:
        return HasSeeThroughPixel(data, kAlphaOf8888);
    case PvrPixelType::Rgba4444:
        return HasSeeThroughPixel(data, kAlphaOf4444);
    case PvrPixelType::Rgba5551:
        return HasSeeThroughPixel(data, kAlphaOf5551);
    case PvrPixelType::Pvrtc2:
    case PvrPixelType::Pvrtc4: {
        if (!header.HasAlpha()) {
            return false;
        }
        // Halving stops at 1: level 5 of a 64x16 image is 2x1.
        const uint32_t width = std::max(header.width >> level, 1u);
        const uint32_t height = std::max(header.height >> level, 1u);
        std::vector<uint8_t> pixels(size_t{width} * height * kAlphaOf8888.pixelSize);
        return DecompressPvrtc(data, type == PvrPixelType::Pvrtc2, width, height, pixels) &&
               HasSeeThroughPixel(pixels, kAlphaOf8888);
    }
    default:
        // Only the graphics driver can decode the others.
        return header.HasAlpha();
    }
}

} // namespace

std::optional<TextureImageInfo> TextureImageInfo::Read(std::span<const uint8_t> file) {
    const std::optional<PvrHeader> header = ParsePvrHeader(file);
    if (!header) {
        return std::nullopt;
    }
    TextureImageInfo info;
    info.width = header->width;
    for (uint32_t level = 0; level < header->GetLevelCount(); ++level) {
        // The bytes counted so far are also this level's offset, so `size` may grow only after the
        // level has been cut out.
        const std::span<const uint8_t> data = file.subspan(header->headerSize + info.size, header->GetLevelSize(level));
        info.hasAlpha = info.hasAlpha || HasSeeThroughPixel(*header, level, data);
        info.size += data.size();
    }
    return info;
}
