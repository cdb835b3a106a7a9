#pragma once

#include "base/ByteReader.h"
#include "render/scene/SceneChunk.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SceneElementGroup;
class SceneTexDict;

/// Reads chunks from a file or from a block of memory.
class SceneStream {
public:
    /// Reads a game file below the path prefix of CFileAccess; null when it does not open.
    static std::unique_ptr<SceneStream> Open(std::string_view fileName);
    /// The block must outlive the stream. `name` appears in error messages.
    static std::unique_ptr<SceneStream> Open(std::span<const uint8_t> block, std::string_view name = "memory");

    /// Returns the number of bytes read.
    size_t Read(std::span<uint8_t> buffer);
    /// A reader over the next bytes, which the stream passes; a failed one when the stream ends first.
    ByteReader ReadBlock(size_t byteCount);
    /// False when the stream ends first.
    bool Skip(size_t byteCount);
    void Seek(size_t newPosition);
    size_t Tell() const { return position; }
    size_t GetRemaining() const { return block.size() - position; }
    const std::string& GetName() const { return name; }

    /// Nothing when fewer than 12 bytes are left.
    std::optional<SceneChunkHeader> ReadChunkHeader();
    /// Skips chunks up to one of the given type and stops at its payload. Fails at the end of the stream, at any other
    /// chunk whose type is above Element, and when the chunk is too old or cut short.
    std::optional<SceneChunkHeader> FindChunk(SceneChunkType type);

    /// These two follow a FindChunk of their type. Bad data gives null and one line in the log.
    SceneElementGroup* ReadElementGroup();
    SceneTexDict* ReadTexDict();

private:
    SceneStream() = default;

    std::vector<uint8_t> fileContents; ///< Behind `block` when the stream was opened on a file.
    std::span<const uint8_t> block;
    std::string name;
    size_t position = 0;
};
