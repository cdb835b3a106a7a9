#pragma once

#include <cstdint>

/// Pixel formats of textures and surfaces. Bit 16 marks the compressed ones.
enum class EFormat : int32_t {
    None = 0,
    Colour = 1, ///< The device's ordinary colour format.
    Rgba8888 = 2,
    Rgba4444 = 3,
    Rgba5551 = 4,
    Luminance8 = 5,
    Bgra8888 = 6, ///< Stored as RGBA 8888.
    RgbaHalfFloat = 7,
    Rgb888 = 8,      ///< Stored as RGBA 8888.
    Rgba1010102 = 9, ///< Stored as RGBA 8888.
    RedFloat = 10,   ///< Stored as RGBA 8888.
    RgbaFloat = 11,  ///< Stored as half floats.
    Depth16 = 12,
    Depth32 = 13, ///< Attaches as colour, and does not count as a depth format.
    Depth24Stencil8 = 14,
    Depth24Stencil8Surface = 15, ///< For renderbuffers only: it has no texture data type.
    RedHalfFloat = 16,
    Pvrtc2Rgb = 65537,
    Pvrtc2Rgba = 65538,
    Pvrtc4Rgb = 65539,
    Pvrtc4Rgba = 65540,
    Etc1 = 65541,
    Dxt1 = 65542,
    Dxt2 = 65543,
    Dxt3 = 65544,
    Dxt4 = 65545,
    Dxt5 = 65546,
};

/// The GL format; `forRenderbuffer` picks the sized form of the depth formats. Asserts on None and the DXT formats.
uint32_t EFormatToGLESFormat(EFormat format, bool forRenderbuffer);

/// The GL data type of a texture in this format. Asserts on None, Depth24Stencil8Surface and compressed formats.
uint32_t EFormatToGLESDataType(EFormat format);

/// GL_DEPTH_ATTACHMENT for the depth formats, else GL_COLOR_ATTACHMENT0. Asserts on None.
uint32_t EFormatToAttachmentType(EFormat format);

/// The format of a legacy PVR header's pixel type; None for a type that cannot be loaded.
EFormat EFormatFromPvrPixelType(uint32_t pixelType, bool hasAlpha);

namespace Display {

constexpr bool IsCompressedFormat(EFormat format) {
    constexpr int32_t kCompressedBit = 0x10000;
    return (static_cast<int32_t>(format) & kCompressedBit) != 0;
}

constexpr bool HasStencil(EFormat format) {
    return format == EFormat::Depth24Stencil8 || format == EFormat::Depth24Stencil8Surface;
}

constexpr bool IsDepthFormat(EFormat format) {
    return format == EFormat::Depth16 || HasStencil(format);
}

} // namespace Display
