#pragma once

// The legacy PVR texture file: a header, then for each surface its levels from the largest down.

#include <cstdint>
#include <optional>
#include <span>

enum class PvrPixelType : uint8_t {
    OldPvrtc2 = 0x0C,
    OldPvrtc4 = 0x0D,
    Rgba4444 = 0x10,
    Rgba5551 = 0x11,
    Rgba8888 = 0x12,
    Rgb565 = 0x13,
    Rgb888 = 0x15,
    Intensity8 = 0x16,
    AlphaIntensity88 = 0x17,
    Pvrtc2 = 0x18,
    Pvrtc4 = 0x19,
    Bgra8888 = 0x1A,
    Alpha8 = 0x1B,
    Dxt1 = 0x20,
    Dxt2 = 0x21,
    Dxt3 = 0x22,
    Dxt4 = 0x23,
    Dxt5 = 0x24,
    RgbaHalfFloat = 0x32,
    RgbaFloat = 0x35,
    Etc1 = 0x36,
};

/// Little-endian 32-bit words, in this order.
struct PvrHeader {
    static constexpr uint32_t kSize = 52;
    static constexpr uint32_t kShortSize = 44; ///< Ends before the tag.
    static constexpr uint32_t kMipMapped = 0x100;
    static constexpr uint32_t kTwiddled = 0x200;
    static constexpr uint32_t kCubeMap = 0x1000;

    uint32_t headerSize = kSize;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t mipCount = 0;    ///< Levels after the first.
    uint32_t flags = 0;       ///< The low byte is the pixel type.
    uint32_t surfaceSize = 0; ///< Bytes of one surface with all its levels.
    uint32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t tag = 0;
    uint32_t surfaceCount = 0;

    PvrPixelType GetPixelType() const { return static_cast<PvrPixelType>(flags & 0xFF); }
    bool HasAlpha() const { return alphaMask != 0; }
    bool IsMipMapped() const { return (flags & kMipMapped) != 0; }
    bool IsCubeMap() const { return (flags & kCubeMap) != 0; }
    uint32_t GetLevelCount() const { return IsMipMapped() ? mipCount + 1 : 1; }
    uint32_t GetFaceCount() const;
    /// Bytes; level 0 is the largest.
    uint64_t GetLevelSize(uint32_t level) const;
};

/// The header of a file that holds everything its header promises, in a pixel type that the display library knows.
std::optional<PvrHeader> ParsePvrHeader(std::span<const uint8_t> file);
