/*
 * Walks chunked data held wholly in memory, whether it came from a file or from the caller. Reads
 * start at the position, which is kept within the block, so GetRemaining cannot wrap below zero.
 * FindChunk leaves the stream at a payload for the reading that follows.
 */
#include "render/scene/SceneStream.h"

#include "base/Log.h"
#include "platform/FileAccess.h"

#include <algorithm>

std::unique_ptr<SceneStream> SceneStream::Open(std::string_view fileName) {
    constexpr int kOpenRetries = 10;
    const FilePtr file(CFileAccess::Open(fileName, "rb", kOpenRetries));
    if (!file) {
        return nullptr;
    }
    std::unique_ptr<SceneStream> stream(new SceneStream);
    stream->name = fileName;
    std::optional<std::vector<uint8_t>> contents = ReadToEnd(*file);
    if (!contents) {
        LogError("%s: cannot be read", stream->name.c_str());
        return nullptr;
    }
    stream->fileContents = std::move(*contents);
    // Set after the move, so that the view covers the bytes where they now live.
    stream->block = stream->fileContents;
    return stream;
}

std::unique_ptr<SceneStream> SceneStream::Open(std::span<const uint8_t> block, std::string_view name) {
    std::unique_ptr<SceneStream> stream(new SceneStream);
    stream->block = block;
    stream->name = name;
    return stream;
}

size_t SceneStream::Read(std::span<uint8_t> buffer) {
    const size_t count = std::min(buffer.size(), GetRemaining());
    std::copy_n(block.subspan(position).begin(), count, buffer.begin());
    position += count;
    return count;
}

ByteReader SceneStream::ReadBlock(size_t byteCount) {
    // Taken before Skip moves the position. When too few bytes are left, the stream still moves to
    // its end.
    ByteReader rest(block.subspan(position));
    Skip(byteCount);
    return rest.ReadBlock(byteCount);
}

bool SceneStream::Skip(size_t byteCount) {
    const size_t count = std::min(byteCount, GetRemaining());
    position += count;
    return count == byteCount;
}

void SceneStream::Seek(size_t newPosition) {
    position = std::min(newPosition, block.size());
}

std::optional<SceneChunkHeader> SceneStream::ReadChunkHeader() {
    ByteReader reader = ReadBlock(SceneChunkHeader::kSize);
    // The braces make the three reads run from left to right; as arguments of a function they
    // could run in any order.
    const SceneChunkHeader header{reader.Read<SceneChunkType>(), reader.ReadU32(), reader.ReadU32()};
    return reader.Ok() ? std::optional(header) : std::nullopt;
}

std::optional<SceneChunkHeader> SceneStream::FindChunk(SceneChunkType type) {
    while (const std::optional<SceneChunkHeader> header = ReadChunkHeader()) {
        if (header->type == type) {
            // A size of 24 with 20 bytes left fails here, and the position stays just after the
            // header.
            const bool usable = header->GetVersion() >= kSceneOldestVersion && header->size <= GetRemaining();
            return usable ? header : std::nullopt;
        }
        if (header->type > SceneChunkType::Element || !Skip(header->size)) {
            break;
        }
    }
    return std::nullopt;
}
