// Texture files: a PNG or PVR picture through the texture loader, and a texture dictionary through the scene reader.
// The first byte of the input says which; the rest is the file. The loader runs without a GL context, so its uploads
// reach no driver.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "display/gl/Gles.h"
#include "display/pgl/TextureLoader.h"
#include "fuzz/Support.h"
#include "render/scene/SceneStream.h"
#include "render/scene/SceneTexture.h"

namespace {

struct TextureFileKind {
    std::string_view path; ///< For a cube map, the path of its faces without their number.
    pglTextureKind kind = pglTextureKind::Unknown;
    GLenum target = GL_TEXTURE_2D;
};

// Every face of a cube map is the same file.
constexpr std::array<TextureFileKind, 3> kPictures = {{
    {"fuzz.png", pglTextureKind::Png, GL_TEXTURE_2D},
    {"fuzz.pvr", pglTextureKind::Pvr, GL_TEXTURE_2D},
    {"cube.pvr", pglTextureKind::Pvr, GL_TEXTURE_CUBE_MAP},
}};
constexpr int kNumCubeFaces = 6;

void LoadPicture(const TextureFileKind& picture, std::span<const uint8_t> file) {
    if (picture.target == GL_TEXTURE_CUBE_MAP) {
        for (int face = 0; face < kNumCubeFaces; ++face) {
            fuzz::PutBundleFile("cube" + std::to_string(face) + ".pvr", file);
        }
    } else {
        fuzz::PutBundleFile(picture.path, file);
    }
    static pglTextureLoader loader;
    pglTextureRecord record;
    record.path = picture.path;
    record.kind = picture.kind;
    record.target = static_cast<uint16_t>(picture.target);
    loader.LoadNow(record);
}

void ReadDictionary(std::span<const uint8_t> file) {
    const std::unique_ptr<SceneStream> stream = SceneStream::Open(file, "fuzz.txd");
    if (stream->FindChunk(SceneChunkType::TexDict)) {
        if (SceneTexDict* dictionary = stream->ReadTexDict()) {
            SceneTexDict::Destroy(dictionary);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto which = static_cast<fuzz::TextureFile>(data[0] % fuzz::kNumTextureFiles);
    const std::span<const uint8_t> file(data + 1, size - 1);
    if (which == fuzz::TextureFile::Dictionary) {
        ReadDictionary(file);
    } else {
        LoadPicture(kPictures[static_cast<size_t>(which)], file);
    }
    return 0;
}
