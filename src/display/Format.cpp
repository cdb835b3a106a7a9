/*
 * Translates the engine's pixel formats into OpenGL ES enums, and PVR pixel types into engine
 * formats. One constant table feeds both GL lookups, which fetch a row and pick a column from it;
 * the attachment point and the PVR mapping are worked out without the table. Nothing here keeps
 * state or calls GL, so the functions may be called in any order.
 */
#include "display/Format.h"

#include "display/gl/Gles.h"
#include "display/pgl/PvrFile.h"

#include <cassert>

namespace {

/// GL_NONE stands where a format has no such form.
struct GlForm {
    EFormat format = EFormat::None;
    GLenum texture = GL_NONE;
    GLenum dataType = GL_NONE;
    GLenum sized = GL_NONE; ///< For renderbuffers, where that differs from the texture's.
};

// Rows are found by their format, so their order is free. Columns left out stay GL_NONE, which is
// how the compressed formats come to have no data type.
constexpr GlForm kGlForms[] = {
    {EFormat::Colour, GL_RGBA, GL_UNSIGNED_BYTE},
    {EFormat::Rgba8888, GL_RGBA, GL_UNSIGNED_BYTE},
    {EFormat::Rgba4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {EFormat::Rgba5551, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {EFormat::Luminance8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {EFormat::Bgra8888, GL_RGBA, GL_UNSIGNED_BYTE},
    {EFormat::RgbaHalfFloat, GL_RGBA, GL_HALF_FLOAT_OES},
    {EFormat::Rgb888, GL_RGBA, GL_UNSIGNED_BYTE},
    {EFormat::Rgba1010102, GL_RGBA, GL_UNSIGNED_BYTE},
    {EFormat::RedFloat, GL_RGBA, GL_UNSIGNED_BYTE},
    {EFormat::RgbaFloat, GL_RGBA, GL_HALF_FLOAT_OES},
    {EFormat::Depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_DEPTH_COMPONENT16},
    {EFormat::Depth32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_DEPTH_COMPONENT32_OES},
    {EFormat::Depth24Stencil8, GL_DEPTH24_STENCIL8_OES, GL_UNSIGNED_BYTE},
    {EFormat::Depth24Stencil8Surface, GL_DEPTH24_STENCIL8_OES},
    {EFormat::RedHalfFloat, GL_RED_EXT, GL_HALF_FLOAT_OES},
    {EFormat::Pvrtc2Rgb, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG},
    {EFormat::Pvrtc2Rgba, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG},
    {EFormat::Pvrtc4Rgb, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG},
    {EFormat::Pvrtc4Rgba, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG},
    {EFormat::Etc1, GL_ETC1_RGB8_OES},
};

// Returns a copy of the row. A format without one, such as None or Dxt1, yields an all-GL_NONE
// row, which the callers' asserts catch.
GlForm FindGlForm(EFormat format) {
    for (const GlForm& form : kGlForms) {
        if (form.format == format) {
            return form;
        }
    }
    return {};
}

} // namespace

uint32_t EFormatToGLESFormat(EFormat format, bool forRenderbuffer) {
    const GlForm form = FindGlForm(format);
    assert(form.texture != GL_NONE);
    // Depth16 gives GL_DEPTH_COMPONENT16 for a renderbuffer and GL_DEPTH_COMPONENT for a texture.
    // Depth24Stencil8 has no sized entry, so both uses get the same enum.
    return forRenderbuffer && form.sized != GL_NONE ? form.sized : form.texture;
}

uint32_t EFormatToGLESDataType(EFormat format) {
    const GlForm form = FindGlForm(format);
    assert(form.dataType != GL_NONE);
    return form.dataType;
}

uint32_t EFormatToAttachmentType(EFormat format) {
    assert(format != EFormat::None);
    return Display::IsDepthFormat(format) ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
}

EFormat EFormatFromPvrPixelType(uint32_t pixelType, bool hasAlpha) {
    // Larger values are turned away before the cast, so none can wrap round to a known type.
    if (pixelType > UINT8_MAX) {
        return EFormat::None;
    }
    switch (static_cast<PvrPixelType>(pixelType)) {
    case PvrPixelType::Rgba4444:
        return EFormat::Rgba4444;
    case PvrPixelType::Rgba5551:
        return EFormat::Rgba5551;
    case PvrPixelType::Rgba8888:
        return EFormat::Rgba8888;
    case PvrPixelType::Pvrtc2:
        // Only the PVRTC types need `hasAlpha`, as GL has separate RGB and RGBA enums for them.
        return hasAlpha ? EFormat::Pvrtc2Rgba : EFormat::Pvrtc2Rgb;
    case PvrPixelType::Pvrtc4:
        return hasAlpha ? EFormat::Pvrtc4Rgba : EFormat::Pvrtc4Rgb;
    case PvrPixelType::Dxt1:
        return EFormat::Dxt1;
    case PvrPixelType::Dxt2:
        return EFormat::Dxt2;
    case PvrPixelType::Dxt3:
        return EFormat::Dxt3;
    case PvrPixelType::Dxt4:
        return EFormat::Dxt4;
    case PvrPixelType::Dxt5:
        return EFormat::Dxt5;
    case PvrPixelType::Etc1:
        return EFormat::Etc1;
    default:
        return EFormat::None;
    }
}
