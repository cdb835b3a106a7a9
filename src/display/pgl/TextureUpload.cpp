/*
 * Turns decoded pixels or a whole PVR file into a GL texture and stores its name in the record.
 * Both uploads check their input first, so a refusal creates no GL object. A scoped helper then
 * creates and binds the texture, and its destructor restores the old binding and publishes the
 * name once the images are in place. PVR data also passes through a table that maps its pixel type
 * to GL formats and to the extension the driver must offer.
 */
#include "display/pgl/TextureUpload.h"

#include "base/Log.h"
#include "display/Texture.h"
#include "display/gl/Extensions.h"
#include "display/gl/Gles.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/PvrFile.h"
#include "display/pgl/TextureRecord.h"

#include <algorithm>
#include <optional>

namespace {

// No GL pixel data type has the value 0, so it can mark the rows that go through
// glCompressedTexImage2D.
constexpr GLenum kCompressed = 0;

// One row of the table that translates a PVR pixel type. Where GL has a single format for the
// type, both format fields hold the same value.
struct PvrUploadFormat {
    PvrPixelType pixelType{};
    GLenum opaqueFormat = 0;
    GLenum alphaFormat = 0;
    GLenum dataType = kCompressed;
    // Empty when the type needs no extension check.
    std::optional<GLExtension> needs;
};

// clang-format off
constexpr PvrUploadFormat kPvrFormats[] = {
    {PvrPixelType::OldPvrtc2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kCompressed, GLExtension::Pvrtc},
    {PvrPixelType::Pvrtc2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kCompressed, GLExtension::Pvrtc},
    {PvrPixelType::OldPvrtc4, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kCompressed, GLExtension::Pvrtc},
    {PvrPixelType::Pvrtc4, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kCompressed, GLExtension::Pvrtc},
    {PvrPixelType::Rgba4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {}},
    {PvrPixelType::Rgba5551, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, {}},
    {PvrPixelType::Rgba8888, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, {}},
    {PvrPixelType::Rgb565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {}},
    {PvrPixelType::Rgb888, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, {}},
    {PvrPixelType::Intensity8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, {}},
    {PvrPixelType::AlphaIntensity88, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, {}},
    {PvrPixelType::Bgra8888, GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, GLExtension::Bgra8888},
    {PvrPixelType::Alpha8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, {}},
    {PvrPixelType::Dxt1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, kCompressed, GLExtension::S3tc},
    {PvrPixelType::Dxt3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, kCompressed, GLExtension::S3tc},
    {PvrPixelType::Dxt5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, kCompressed, GLExtension::S3tc},
    {PvrPixelType::RgbaHalfFloat, GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES, GLExtension::HalfFloatTexture},
    {PvrPixelType::RgbaFloat, GL_RGBA, GL_RGBA, GL_FLOAT, GLExtension::FloatTexture},
    {PvrPixelType::Etc1, GL_ETC1_RGB8_OES, GL_ETC1_RGB8_OES, kCompressed, GLExtension::Etc1},
};
// clang-format on

const PvrUploadFormat* FindUsableFormat(PvrPixelType type) {
    for (const PvrUploadFormat& format : kPvrFormats) {
        // A type missing from the table and one whose extension the driver lacks both end in null,
        // so the caller treats them alike.
        if (format.pixelType == type && (!format.needs || DisplayGL_HasExtensionBit(*format.needs))) {
            return &format;
        }
    }
    return nullptr;
}

/// Makes and binds a record's GL texture for the time of its upload. An upload may come in the middle of a frame,
/// when the render state relies on what it has bound.
class NewTexture {
public:
    explicit NewTexture(pglTextureRecord& owner) : record(owner) {
        const GLenum target = record.target;
        // Must be read before glBindTexture below replaces it. The query and the binding both
        // concern the active texture unit.
        glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_CUBE_MAP, &previous);
        glGenTextures(1, &name);
        glBindTexture(target, name);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, record.minFilter);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, record.magFilter);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, record.wrapS);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, record.wrapT);
    }

    ~NewTexture() {
        glBindTexture(record.target, static_cast<GLuint>(previous));
        // Stored after the image calls, since the helper outlives the upload loop. A reader that
        // sees a name other than 0 therefore does not get a texture still being filled.
        record.name = name;
    }

    NewTexture(const NewTexture&) = delete;
    NewTexture& operator=(const NewTexture&) = delete;

    GLenum FaceTarget(uint32_t face) const {
        // GL numbers the six face targets in a row from positive X, so face 3 is negative Y.
        return record.target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    }

private:
    pglTextureRecord& record;
    GLuint name = 0;
    GLint previous = 0;
};

// All or nothing: with a textureMipSkip of 2, a mipCount of 3 gives 2, but a mipCount of 1 gives 0
// rather than 1. A negative budget counts as 0.
uint32_t LevelsToSkip(const PvrHeader& header) {
    const auto skip = static_cast<uint32_t>(std::max(gPglBudgets.textureMipSkip, 0));
    return header.IsMipMapped() && skip <= header.mipCount ? skip : 0;
}

void UploadPvrFace(GLenum target, const PvrHeader& header, const PvrUploadFormat& upload, const uint8_t* data) {
    const GLenum format = header.HasAlpha() ? upload.alphaFormat : upload.opaqueFormat;
    const uint32_t skip = LevelsToSkip(header);
    // The step expression moves the data pointer by the size of the level just passed, then raises
    // the level. It runs after continue as well, so skipped levels are still stepped over in the
    // file.
    for (uint32_t level = 0; level < header.GetLevelCount(); data += header.GetLevelSize(level++)) {
        if (level < skip) {
            continue;
        }
        // GL levels must start at 0. For a file 256 wide and a skip of 1, file level 1 becomes GL
        // level 0 with a width of 128.
        const auto glLevel = static_cast<GLint>(level - skip);
        // Sides of unequal length reach 1 at different levels: at level 4 a 64 x 8 image gives 4
        // and 0, and the 0 must become 1.
        const auto width = static_cast<GLsizei>(std::max(header.width >> level, 1u));
        const auto height = static_cast<GLsizei>(std::max(header.height >> level, 1u));
        if (upload.dataType == kCompressed) {
            glCompressedTexImage2D(target, glLevel, format, width, height, 0,
                                   static_cast<GLsizei>(header.GetLevelSize(level)), data);
        } else {
            // OpenGL ES 2 wants the internal format to equal the pixel format, so one value serves
            // for both.
            glTexImage2D(target, glLevel, static_cast<GLint>(format), width, height, 0, format, upload.dataType, data);
        }
    }
}

} // namespace

void pglUploadRgbaTexture(pglTextureRecord& record, std::span<const uint8_t> pixels) {
    const uint32_t faceCount = record.target == GL_TEXTURE_CUBE_MAP ? Display::kCubeFaceCount : 1;
    // Widened to size_t before multiplying, as the product of two 16-bit sides and 4 can exceed an
    // int. A 64 x 32 face takes 8192 bytes.
    const size_t faceSize = size_t{record.width} * record.height * 4;
    // A buffer that is too short leaves the name at 0, because GL would read past its end.
    if (pixels.size() < faceCount * faceSize) {
        return;
    }
    const NewTexture texture(record);
    for (uint32_t face = 0; face < faceCount; ++face) {
        glTexImage2D(texture.FaceTarget(face), 0, GL_RGBA, record.width, record.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data() + face * faceSize);
    }
}

void pglUploadPvrTexture(pglTextureRecord& record, std::span<const uint8_t> file) {
    const std::optional<PvrHeader> header = ParsePvrHeader(file);
    const PvrUploadFormat* format = header ? FindUsableFormat(header->GetPixelType()) : nullptr;
    if (format == nullptr) {
        LogError("%s: the graphics driver cannot use this pixel type", record.path.c_str());
        return;
    }
    // Must come before the helper is constructed, which hands the filter to GL. Nearest stays
    // nearest even with several levels.
    if (record.minFilter == GL_LINEAR && header->GetLevelCount() > 1) {
        record.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    }
    const NewTexture texture(record);
    // Rows in the file are not padded. With GL's default alignment of 4, an RGB row 3 pixels wide
    // would be read as 12 bytes instead of 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t face = 0; face < header->GetFaceCount(); ++face) {
        // Each face holds its complete chain of levels. With a headerSize of 52 and a surfaceSize
        // of 1000, face 2 starts at byte 2052.
        UploadPvrFace(texture.FaceTarget(face), *header, *format,
                      &file[header->headerSize + size_t{face} * header->surfaceSize]);
    }
}

void pglDeleteTexture(pglTextureRecord& record) {
    // GL may give a deleted name to a new texture. Swapping in 0 first keeps a second call from
    // deleting that one.
    if (const GLuint name = record.name.exchange(0); name != 0) {
        glDeleteTextures(1, &name);
    }
}
