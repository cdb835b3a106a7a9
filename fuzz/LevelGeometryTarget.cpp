// A level of the city's geometry: its directory and one of its cells. The input is the directory's size (a 32-bit
// little-endian word), the directory as inflated from its compressed file, and then the cell's chunk as the image
// archive stores it. The inflating itself is zlib's, which is left out: mutations would hardly ever get past its
// checksum.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/ByteReader.h"
#include "base/RelocBlob.h"
#include "render/world/LevelContents.h"

namespace {

/// Both blocks are relocated in place, so they are copied into aligned memory first.
RelocBlobPtr CopyToBlock(std::span<const uint8_t> bytes) {
    RelocBlobPtr block(
        static_cast<uint8_t*>(base::cMainMemoryManager::Instance().Allocate(std::max<size_t>(bytes.size(), 1))));
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

void ReadMeshes(std::span<const WorldResourceData> resources) {
    for (const WorldResourceData& data : resources) {
        if (!data.empty()) {
            WorldMeshData::Read(data);
        }
    }
}

void ReadCell(const WorldLevel& level, std::span<const uint8_t> stored) {
    const WorldChunkRef* reference = level.GetChunk(0);
    if (reference == nullptr || stored.size() < reference->GetStoredSize()) {
        return;
    }
    const RelocBlobPtr chunk = CopyToBlock(stored);
    const std::span<uint8_t> block(chunk.get(), reference->GetStoredSize());
    if (RelocBlob_FixupDetached(reference->header, block) == nullptr) {
        return;
    }
    const std::optional<WorldPiece> piece =
        WorldPiece::ReadCell(block.first(std::min(block.size(), reference->GetKeptSize())), level);
    if (piece) {
        for (const WorldPiece::Resource& resource : piece->resources) {
            ReadMeshes({&resource.data, 1});
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader input(data, size);
    const uint32_t directorySize = input.ReadU32();
    if (!input.CanRead(directorySize)) {
        return 0;
    }
    const std::span<const uint8_t> directoryBytes = input.ReadSpan(directorySize);
    const RelocBlobPtr directory = CopyToBlock(directoryBytes);
    const std::span<uint8_t> block(directory.get(), directorySize);
    if (RelocBlob_Fixup(block, {.tag = kWorldBlockTag}) == nullptr) {
        return 0;
    }
    const std::optional<WorldLevel> level = WorldLevel::Read(block.subspan(sizeof(RelocBlobHeader)));
    if (level) {
        ReadMeshes(level->resources);
        ReadCell(*level, input.ReadSpan(input.Remaining()));
    }
    return 0;
}
