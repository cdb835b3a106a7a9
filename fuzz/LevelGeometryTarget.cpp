// A level of the city's geometry: its directory, one of its cells and the meshes in them. The input is the directory's
// size (a 32-bit little-endian word), the directory as inflated from its compressed file, and then the cell's chunk as
// the image archive stores it. The inflating itself is zlib's, which is left out: mutations would hardly ever get past
// its checksum.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/ByteReader.h"
#include "base/Convert.h"
#include "base/RelocBlob.h"
#include "render/scene/PackedMesh.h"
#include "render/world/LevelContents.h"

namespace {

/// Both blocks are relocated in place, so they are copied into aligned memory first.
RelocBlobPtr CopyToBlock(std::span<const uint8_t> bytes) {
    RelocBlobPtr block(
        static_cast<uint8_t*>(base::cMainMemoryManager::Instance().Allocate(std::max<size_t>(bytes.size(), 1))));
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

/// The first strip of each part of a mesh, with all its vertices, as the mesh build unpacks them.
void ReadMesh(WorldResourceData data) {
    const std::optional<WorldMeshData> mesh = WorldMeshData::Read(data);
    for (const WorldMeshData::SubMesh& subMesh : mesh ? mesh->subMeshes : std::vector<WorldMeshData::SubMesh>()) {
        const std::optional<PackedStrip> strip =
            PackedStrip::Parse(subMesh.strips, ToUnderlying(PackedMeshKind::Coloured));
        for (uint32_t vertex = 0; strip && vertex < strip->GetVertexCount(); ++vertex) {
            strip->GetVertex(vertex);
        }
    }
}

void ReadMeshes(std::span<const WorldResourceData> resources) {
    for (const WorldResourceData& data : resources) {
        if (!data.empty()) {
            ReadMesh(data);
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
    // The same chunk is also read as a dependent one, which has resources alone.
    const std::span<uint8_t> kept = block.first(std::min(block.size(), reference->GetKeptSize()));
    for (const std::optional<WorldPiece>& piece :
         {WorldPiece::ReadDependent(kept, level), WorldPiece::ReadCell(kept, level)}) {
        for (const WorldPiece::Resource& resource : piece ? piece->resources : std::vector<WorldPiece::Resource>()) {
            ReadMesh(resource.data);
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
