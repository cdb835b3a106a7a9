/*
 * Writes chunk headers with a size of zero, which Chunk patches afterwards, and names as String
 * chunks.
 */
#include "sample/writers/ChunkWriter.h"

#include "render/scene/SceneTexture.h"

#include <stdexcept>
#include <string>

namespace sample {

void ChunkWriter::EmptyChunk(SceneChunkType type) {
    Write(type);
    WriteU32(0);
    WriteU32(kStamp);
}

void ChunkWriter::NameChunk(std::string_view name) {
    if (name.size() > SceneTexture::kMaxNameLength) {
        throw std::invalid_argument("texture name too long: " + std::string(name));
    }
    // Leaves at least one byte after the name: 3 characters take 4 bytes, 4 take 8.
    Chunk(SceneChunkType::String, [&] { WriteFixedString(name, (name.size() / 4 + 1) * 4); });
}

} // namespace sample
