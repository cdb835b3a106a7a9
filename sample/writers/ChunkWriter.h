#pragma once

#include "base/ByteWriter.h"
#include "render/scene/SceneChunk.h"

#include <string_view>

namespace sample {

/// Writes the nested chunks of model files and texture dictionaries.
class ChunkWriter : public ByteWriter {
public:
    /// Version 0x34003, which every reader takes.
    static constexpr uint32_t kStamp = 0x1003FFFF;

    /// A chunk whose payload is whatever `writePayload` writes.
    template <typename WritePayload>
    void Chunk(SceneChunkType type, WritePayload writePayload) {
        const size_t start = Size();
        EmptyChunk(type);
        writePayload();
        PatchU32(start + sizeof(type), static_cast<uint32_t>(Size() - start - SceneChunkHeader::kSize));
    }

    void EmptyChunk(SceneChunkType type);
    /// Throws for a name of more than 31 characters.
    void NameChunk(std::string_view name);
};

} // namespace sample
