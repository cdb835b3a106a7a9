/*
 * Writes a dictionary chunk that holds the number of textures and then one nested chunk for each,
 * in the order given. The fields that would describe platform and raster are zeros, and the pixel
 * chunks are empty. Passing the body of each chunk as a lambda makes the nesting in the code
 * mirror that of the file.
 */
#include "sample/writers/TexDictionaryWriter.h"

#include "sample/writers/ChunkWriter.h"

namespace sample {
namespace {

constexpr size_t kPlatformStructSize = 8;
constexpr size_t kRasterStructSize = 20;

// The order of these chunks is part of the format, so the empty ones must stay even though they
// carry nothing.
void WriteTexture(ChunkWriter& out, const TextureName& texture) {
    out.Chunk(SceneChunkType::Struct, [&] { out.WriteZeros(kPlatformStructSize); });
    out.NameChunk(texture.name);
    out.NameChunk(texture.maskName);
    // The wrapper of the raster's description and of its pixels, of which there are none.
    out.EmptyChunk(SceneChunkType::Struct);
    out.Chunk(SceneChunkType::Struct, [&] { out.WriteZeros(kRasterStructSize); });
    out.EmptyChunk(SceneChunkType::Struct);
}

} // namespace

Bytes WriteTexDictionary(const std::vector<TextureName>& textures) {
    ChunkWriter out;
    out.Chunk(SceneChunkType::TexDict, [&] {
        out.Chunk(SceneChunkType::Struct, [&] { out.WriteU32(static_cast<uint32_t>(textures.size())); });
        for (const TextureName& texture : textures) {
            out.Chunk(SceneChunkType::NativeTexture, [&] { WriteTexture(out, texture); });
        }
    });
    return out.Take();
}

} // namespace sample
