/*
 * Reads the header of a PVR file and refuses the file unless its layout, counts and sizes agree
 * with the bytes present. ParsePvrHeader runs the checks in a fixed order, since the size check
 * walks the levels and relies on the counts being bounded. The level sizes come from GetLevelSize,
 * which applies the smallest block area of each compressed type.
 */
#include "display/pgl/PvrFile.h"

#include "base/ByteReader.h"
#include "display/Texture.h"

#include <algorithm>
#include <bit>

namespace {

// Relies on the five DXT values being consecutive.
bool IsDxt(PvrPixelType type) {
    return type >= PvrPixelType::Dxt1 && type <= PvrPixelType::Dxt5;
}

/// GL goes by the pixel type, so a header that claims fewer bits would make it read past the levels.
bool HasRightBitsPerPixel(const PvrHeader& header) {
    switch (header.GetPixelType()) {
    case PvrPixelType::Pvrtc2:
        return header.bitsPerPixel == 2;
    case PvrPixelType::Pvrtc4:
    case PvrPixelType::Etc1:
        return header.bitsPerPixel == 4;
    case PvrPixelType::Rgba4444:
    case PvrPixelType::Rgba5551:
        return header.bitsPerPixel == 16;
    case PvrPixelType::Rgba8888:
        return header.bitsPerPixel == 32;
    default:
        // DXT passes with whatever the header claims, because its level sizes come from blocks and
        // not from this field. The remaining types, such as Rgb565, are refused here.
        return IsDxt(header.GetPixelType());
    }
}

bool HasKnownLayout(const PvrHeader& header) {
    const PvrPixelType type = header.GetPixelType();
    const bool mayBeTwiddled = type == PvrPixelType::Pvrtc2 || type == PvrPixelType::Pvrtc4;
    return (header.headerSize == PvrHeader::kSize || header.headerSize == PvrHeader::kShortSize) &&
           (mayBeTwiddled || (header.flags & PvrHeader::kTwiddled) == 0) &&
           EFormatFromPvrPixelType(static_cast<uint32_t>(type), header.HasAlpha()) != EFormat::None &&
           HasRightBitsPerPixel(header);
}

// A longer side of 256 has a bit width of 9, for the levels 256 down to 1, so `mipCount` may be at
// most 8. The bound also keeps the shifts in GetLevelSize below 32. Sides must fit the 16-bit
// fields of a texture record.
bool HasSaneCounts(const PvrHeader& header) {
    const uint32_t longerSide = std::max(header.width, header.height);
    const auto fullChain = static_cast<uint32_t>(std::bit_width(longerSide));
    return header.width > 0 && header.height > 0 && longerSide <= UINT16_MAX &&
           (!header.IsMipMapped() || header.mipCount < fullChain) &&
           (!header.IsCubeMap() || header.GetFaceCount() <= Display::kCubeFaceCount);
}

// Faces lie `surfaceSize` apart, but the last needs room only for its levels. Six 8x8 Rgba8888
// faces of 256 bytes behind a 52-byte header need 52 + 5 * 256 + 256 = 1588 bytes. With a single
// face, `surfaceSize` is not consulted.
bool FitsFile(const PvrHeader& header, size_t fileSize) {
    uint64_t faceSize = 0;
    for (uint32_t level = 0; level < header.GetLevelCount(); ++level) {
        faceSize += header.GetLevelSize(level);
    }
    const uint64_t laterFaces = header.GetFaceCount() - 1;
    if (laterFaces > 0 && faceSize > header.surfaceSize) {
        return false;
    }
    return header.headerSize + laterFaces * header.surfaceSize + faceSize <= fileSize;
}

} // namespace

// A count of 0, which a short header always leaves, means one surface, or a full set of faces for
// a cube map.
uint32_t PvrHeader::GetFaceCount() const {
    if (surfaceCount != 0) {
        return surfaceCount;
    }
    return IsCubeMap() ? Display::kCubeFaceCount : 1;
}

// Small levels still occupy a minimum area: a 2x2 Pvrtc4 level counts as 8x8 at 4 bits, 32 bytes.
// DXT rounds up to whole 4x4 blocks, so a 5x5 Dxt5 level takes 2 * 2 * 16 = 64 bytes.
uint64_t PvrHeader::GetLevelSize(uint32_t level) const {
    const uint64_t w = std::max(width >> level, 1u);
    const uint64_t h = std::max(height >> level, 1u);
    const auto atLeast = [&](uint64_t minWidth, uint64_t minHeight) {
        return std::max(w, minWidth) * std::max(h, minHeight) * bitsPerPixel / 8;
    };
    const PvrPixelType type = GetPixelType();
    if (IsDxt(type)) {
        const uint64_t blockSize = type == PvrPixelType::Dxt1 ? 8 : 16;
        return ((w + 3) / 4) * ((h + 3) / 4) * blockSize;
    }
    switch (type) {
    case PvrPixelType::Pvrtc2:
        return atLeast(16, 8);
    case PvrPixelType::Pvrtc4:
        return atLeast(8, 8);
    case PvrPixelType::OldPvrtc2:
    case PvrPixelType::OldPvrtc4:
    case PvrPixelType::Etc1:
        return atLeast(4, 4);
    default:
        return atLeast(1, 1);
    }
}

std::optional<PvrHeader> ParsePvrHeader(std::span<const uint8_t> file) {
    ByteReader reader(file);
    PvrHeader header;
    for (uint32_t* field :
         {&header.headerSize, &header.height, &header.width, &header.mipCount, &header.flags, &header.surfaceSize,
          &header.bitsPerPixel, &header.redMask, &header.greenMask, &header.blueMask, &header.alphaMask}) {
        *field = reader.ReadU32();
    }
    // In a short header these bytes already belong to the texture data.
    if (header.headerSize == PvrHeader::kSize) {
        header.tag = reader.ReadU32();
        header.surfaceCount = reader.ReadU32();
    }
    if (!reader.Ok() || !HasKnownLayout(header) || !HasSaneCounts(header) || !FitsFile(header, file.size())) {
        return std::nullopt;
    }
    return header;
}
