#pragma once

#include "render/world/LevelFormat.h"

#include <optional>
#include <span>
#include <vector>

// What the blocks of the level files hold, once every pointer, count and index in them has been checked. The spans
// lead into the block, which must outlive them.

/// The bytes from a resource's start to the end of the block that it lies in; empty while it is not loaded.
using WorldResourceData = std::span<const uint8_t>;

/// A level's directory.
struct WorldLevel {
    /// `block` is the relocated directory, without its header. Nothing for one that makes no sense.
    static std::optional<WorldLevel> Read(std::span<const uint8_t> block);

    /// Null for a cell without a chunk.
    const WorldChunkRef* FindChunk(const WorldCell& cell) const;
    /// Null for an index that leads outside the directory.
    const WorldChunkRef* GetChunk(size_t index) const { return index < chunks.size() ? &chunks[index] : nullptr; }

    struct Row {
        size_t firstChunk = 0;
        size_t chunkCount = 0;
        size_t firstColumn = 0;
    };

    std::vector<WorldResourceData> resources; ///< By id: the resident ones, and those of the cells being drawn.
    std::array<Row, WorldCell::kNumRows> rows{};
    std::span<const WorldChunkRef> chunks; ///< The files do not say where these end, so check each before use.
    std::array<CVector, kNumWorldSlots> slotPivots{};
    std::span<const WorldInstanceCondition> conditions;
    std::span<const WorldCellVariant> variants;
    std::span<const WorldChunkRef> radarTiles;
};

/// A chunk in memory. A dependent chunk has nothing but resources.
struct WorldPiece {
    /// `block` is the relocated chunk. Nothing for one that makes no sense in this level.
    static std::optional<WorldPiece> ReadCell(std::span<uint8_t> block, const WorldLevel& level);
    static std::optional<WorldPiece> ReadDependent(std::span<const uint8_t> block, const WorldLevel& level);

    struct Resource {
        size_t id = 0;
        WorldResourceData data;
    };

    std::vector<Resource> resources;
    std::span<WorldInstance> instances; ///< Of all groups.
    std::array<std::span<WorldInstance>, kNumWorldGroups> groups{};
    std::vector<WorldDependentChunk> dependents;
};

/// A mesh resource.
struct WorldMeshData {
    /// Nothing when its parts do not fit into the data.
    static std::optional<WorldMeshData> Read(WorldResourceData data);

    struct SubMesh {
        WorldMeshPart part;
        std::span<const uint8_t> strips;
    };

    std::vector<SubMesh> subMeshes;
    size_t size = 0; ///< Bytes of the whole resource.
};
