#pragma once

#include "base/Matrix.h"
#include "base/RelocBlob.h"
#include "render/renderer/PvsZones.h"
#include "render/scene/PackedMesh.h"
#include "render/world/CellGrid.h"
#include "render/world/HalfFloat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The files from which the city is drawn, three to a level:
//
//   Models/<level>.img  the chunks, each a relocatable block without its header, on a sector boundary
//   Models/<level>.dir  the directory, one relocatable block: the chunks' headers and the resident resources
//   Models/<level>.lvz  the directory as a zlib stream, which is what the game reads
//
// A resource is a mesh or the name of a texture. The records below lie in the blocks exactly as declared.

constexpr uint32_t kWorldBlockTag = RelocBlobTag("WRLD");
constexpr uint32_t kRadarTileBlockTag = RelocBlobTag("tex"); ///< The block's version is the tile.

constexpr size_t kWorldSectorSize = 2048;
constexpr size_t kWorldDirectoryCapacity = 7'557'120; ///< Bytes, inflated or not.
constexpr size_t kWorldChunkBufferSize = 2'150'400;   ///< Bytes for a cell's chunk and its dependent chunks.
constexpr size_t kWorldPieceAlignment = 16;           ///< Of each chunk within that buffer.
constexpr size_t kMaxWorldPieces = 32;                ///< Chunks in that buffer.

constexpr int32_t kNumWorldSlots = 32; ///< Instance ids below this are movable slots.
constexpr int32_t kNumWorldAreas = 50; ///< Areas for which the script can choose a variant.
constexpr uint16_t kNoWorldResource = 0xFFFF;

/// "Models/indust.img", for example. Empty for a level that has no files.
std::string GetLevelFileName(int32_t level, std::string_view extension);

constexpr size_t RoundUpTo(size_t size, size_t step) {
    return (size + step - 1) / step * step;
}

/// The instances of a chunk are sorted into the first seven of these, which are drawn in this order.
enum class WorldGroup : int8_t {
    None = -1,
    FarEveryLevel = 0, ///< Stand-ins for whole districts.
    Far = 1,
    Road = 2,
    Opaque = 3,
    Alpha = 4,
    Additive = 5,
    Decal = 6,
    End = 7,    ///< Always empty.
    Fading = 8, ///< Not in the files: what an opaque instance counts as while it fades.
};
constexpr size_t kNumWorldGroups = 7;

/// When something shows: between two hours, or while an area has a certain variant.
struct WorldCondition {
    static constexpr uint8_t kHourBit = 0x80; ///< The rest of the selector is the hour at which it stops showing.
    static constexpr uint8_t kConstant = 255; ///< Its chunk is always read, and its instance never shown.

    bool IsValid() const { return (selector & kHourBit) != 0 || selector < kNumWorldAreas; }

    uint8_t selector = 0; ///< Without the hour bit, an area.
    uint8_t value = 0;    ///< The hour at which it starts showing, or the area's variant.
};

/// The header of a chunk. Chunks have no fix-ups, so the place of their table holds the chunk's offset in the archive.
struct WorldChunkRef {
    uint32_t GetImageOffset() const { return header.fixupTableOffset; }
    /// The bytes that the archive holds, and those of them that are needed after relocation.
    size_t GetStoredSize() const { return header.totalSize - sizeof(header); }
    size_t GetKeptSize() const { return header.keptSize - sizeof(header); }

    RelocBlobHeader header;
};

enum class WorldResourceKind : uint32_t { Mesh = 0, Texture = 1 };

struct WorldResourceSlot {
    const uint8_t* data = nullptr; ///< Null unless the resource is resident.
    uint64_t reserved = 0;
    WorldResourceKind kind = WorldResourceKind::Mesh; ///< Of a resident resource.
    uint32_t padding = 0;
};

/// A row's cells have consecutive chunks, up to the first of the next row.
struct WorldRowRef {
    const WorldChunkRef* chunks = nullptr;
    uint32_t firstColumn = 0; ///< The number of columns for a row without chunks.
    uint32_t padding = 0;
};

/// Hides an instance of a resident mesh while the condition does not hold.
struct WorldInstanceCondition {
    WorldCondition condition;
    uint16_t instanceId = 0;
};

/// The mesh of a model that the game places while it runs.
struct WorldDynamicModel {
    std::array<float, 3> scale{}; ///< From packed positions to model space, with the offset.
    uint16_t modelIndex = 0;
    uint16_t resourceId = 0;
    std::array<float, 3> offset{};
    uint8_t lod = 0;
    WorldGroup group = WorldGroup::Opaque;
    uint16_t alphaResourceId = 0;  ///< 0 when it has no alpha part.
    std::array<float, 4> sphere{}; ///< Centre and radius, in model space.
};

/// A chunk that replaces all others while an area has a certain variant.
struct WorldCellVariant {
    WorldCell GetCell() const { return {column, row}; }

    uint8_t column = 0;
    uint8_t row = 0;
    uint8_t area = 0;
    uint8_t value = 0;
    uint16_t chunkIndex = 0;
};

struct WorldDirectory {
    const WorldResourceSlot* resources = nullptr;            ///< By resource id.
    std::array<WorldRowRef, WorldCell::kNumRows + 1> rows{}; ///< The first row's chunks start the table of all chunks.
    uint32_t resourceCount = 0;
    std::array<std::array<float, 3>, kNumWorldSlots> slotOffsets{}; ///< The position offset of each slot's mesh.
    uint32_t conditionCount = 0;
    const WorldInstanceCondition* conditions = nullptr;
    uint64_t dynamicModelCount = 0;
    const WorldDynamicModel* dynamicModels = nullptr; ///< By model, then by level of detail.
    uint64_t variantCount = 0;
    const WorldCellVariant* variants = nullptr;
    uint64_t radarTileCount = 0;
    const WorldChunkRef* radarTiles = nullptr; ///< A copy of its tile follows each cell's chunks.
};

/// One placed mesh. The same id in two chunks is the same thing in the city.
struct WorldInstance {
    static constexpr uint16_t kHiddenBit = 0x8000;
    static constexpr int32_t kMaxId = kHiddenBit - 1;

    uint16_t GetId() const { return idAndHidden & kMaxId; }
    bool IsHidden() const { return (idAndHidden & kHiddenBit) != 0; }
    void SetHidden(bool hidden) { idAndHidden = GetId() | (hidden ? kHiddenBit : 0); }

    /// The override, when there is one.
    const std::array<float, 16>& GetRows() const { return matrixOverride != nullptr ? *matrixOverride : matrix; }
    CMatrix GetMatrix() const;
    void SetMatrix(const CMatrix& placement);

    uint16_t idAndHidden = 0;
    uint16_t resourceId = 0;
    HalfSphere sphere; ///< In world coordinates.
    uint32_t padding = 0;
    PvsZoneMask zoneMask;
    const std::array<float, 16>* matrixOverride = nullptr; ///< Null in the files.
    std::array<float, 16> matrix{};                        ///< From packed positions to the space of the chunk's cell.
};

struct WorldResourceRef {
    const uint8_t* data = nullptr;
    uint64_t id = 0;
};

/// The root of a dependent chunk.
struct WorldResourceList {
    const WorldResourceRef* entries = nullptr; ///< By id.
    uint64_t count = 0;
};

/// Resources that a cell needs only while the condition holds.
struct WorldDependentChunk {
    WorldCondition condition;
    uint16_t chunkIndex = 0;
};

/// The root of a cell's chunk.
struct WorldCellChunk {
    WorldResourceList resources;
    std::array<WorldInstance*, kNumWorldGroups + 1> groups{}; ///< Each ends where the next starts, and is sorted by id.
    uint16_t dependentCount = 0;
    std::array<uint8_t, 6> padding{};
    const WorldDependentChunk* dependents = nullptr;
    uint64_t reserved = 0;
};

/// Starts a mesh resource. Its parts follow, then padding, then the strips of each part in turn.
struct WorldMeshBlock {
    static constexpr size_t kAlignment = 16; ///< Of the block, and of the strips in it.
    static constexpr size_t kMaxVertices = 65536;

    uint16_t partCount = 0;
    uint16_t dataOffset = 0; ///< Bytes from the first part to the strips.
};

struct WorldMeshPart {
    static constexpr uint16_t kEnvironmentBit = 0x8000;
    static constexpr size_t kMaxLength = kEnvironmentBit - 1;

    size_t GetLength() const { return lengthAndFlag & kMaxLength; }

    uint16_t textureId = kNoWorldResource;
    uint16_t lengthAndFlag = 0; ///< Bytes of strips.
    std::array<Half, 2> uvScale{};
    uint16_t textureSize = 0; ///< 16 times the binary logarithm of the texture's width, plus the model's bias.
    PackedBox box;
};

/// A texture resource. The image is a file of its own.
struct WorldTextureBlock {
    static constexpr uint32_t kClampU = 0x40000;
    static constexpr uint32_t kClampV = 0x80000;

    uint64_t reserved = 0;
    uint32_t flags = 0;
    uint32_t padding = 0;
    std::array<char, 128> path{}; ///< "folder/name" in lower case, terminated.
};

static_assert(sizeof(WorldChunkRef) == 32 && sizeof(WorldResourceSlot) == 24 && sizeof(WorldRowRef) == 16);
static_assert(sizeof(WorldInstanceCondition) == 4 && sizeof(WorldDynamicModel) == 48 && sizeof(WorldCellVariant) == 6);
static_assert(sizeof(WorldDirectory) == 1208 && sizeof(WorldInstance) == 120 && sizeof(WorldCellChunk) == 104);
static_assert(sizeof(WorldMeshPart) == 22 && sizeof(WorldTextureBlock) == 144);
