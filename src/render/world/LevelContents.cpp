/*
 * Turns the pointers, counts and indices of relocated level blocks into spans that stay inside
 * their block. The directory and chunk readers put one BlockChecker through the whole block and
 * ask for Ok only at the end, so a single failed check discards the result. The directory has to
 * be read first, since the chunk readers test resource ids and chunk indices against it.
 */
#include "render/world/LevelContents.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace {

/// Turns the pointers of a relocated block into spans. One that leads outside the block fails the checker for good.
class BlockChecker {
public:
    explicit BlockChecker(std::span<const uint8_t> blockBytes) : block(blockBytes) {}

    bool Ok() const { return ok; }
    void Require(bool condition) { ok = ok && condition; }

    /// A copy of the root; a blank one when the block is too short.
    template <typename T>
    T Root() {
        T root;
        Require(ByteReader(block).ReadBytes(&root, sizeof(root)));
        return root;
    }

    /// As many records as fit between `first` and the end of the block.
    template <typename T>
    std::span<T> Rest(T* first) {
        // An address before the block wraps round to a huge offset, so one comparison covers both
        // ends.
        const uintptr_t offset = Address(first) - Address(block.data());
        Require(offset <= block.size() && Address(first) % alignof(T) == 0);
        // The division rounds down: 100 remaining bytes hold four records of 24 bytes.
        return ok ? std::span<T>(first, (block.size() - offset) / sizeof(T)) : std::span<T>();
    }

    template <typename T>
    std::span<T> Array(T* first, uint64_t count) {
        // A count of zero never looks at the pointer, which may then be null.
        const std::span<T> rest = count > 0 ? Rest(first) : std::span<T>();
        // Compared in records, not bytes, so that a huge count cannot overflow a product.
        Require(count <= rest.size());
        return ok ? rest.first(count) : std::span<T>();
    }

    template <typename T>
    std::span<T> Between(T* first, T* end) {
        // An end that lies before the start wraps to a huge number of bytes, which fails either
        // here or in Array.
        const uintptr_t bytes = Address(end) - Address(first);
        Require(bytes % sizeof(T) == 0);
        return Array(first, bytes / sizeof(T));
    }

private:
    static uintptr_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

    std::span<const uint8_t> block;
    bool ok = true;
};

void ReadRows(WorldLevel& level, const WorldDirectory& root, BlockChecker& checker) {
    level.chunks = checker.Rest(root.rows.front().chunks);
    size_t firstChunk = 0;
    for (size_t row = 0; row < level.rows.size(); ++row) {
        // The rows have to lie one after the other. The last one ends at the extra entry that
        // root.rows has beyond the grid's rows.
        const size_t count = checker.Between(root.rows[row].chunks, root.rows[row + 1].chunks).size();
        // Rows of 3, 5 and 2 chunks start at chunks 0, 3 and 8.
        level.rows[row] = {firstChunk, count, root.rows[row].firstColumn};
        firstChunk += count;
    }
}

std::vector<WorldPiece::Resource> ReadResources(const WorldResourceList& list, const WorldLevel& level,
                                                BlockChecker& checker) {
    std::vector<WorldPiece::Resource> resources;
    for (const WorldResourceRef& entry : checker.Array(list.entries, list.count)) {
        // Needs level.resources at its full size, so the directory's slots must have been read
        // before any chunk.
        checker.Require(entry.id < level.resources.size());
        resources.push_back({entry.id, checker.Rest(entry.data)});
    }
    return resources;
}

} // namespace

std::optional<WorldLevel> WorldLevel::Read(std::span<const uint8_t> block) {
    BlockChecker checker(block);
    const auto root = checker.Root<WorldDirectory>();

    WorldLevel level;
    for (const WorldResourceSlot& slot : checker.Array(root.resources, root.resourceCount)) {
        // A resource that is not resident still gets an empty entry, which keeps the index equal
        // to the id. Its null pointer would make Rest fail the whole directory.
        level.resources.push_back(slot.data != nullptr ? checker.Rest(slot.data) : WorldResourceData());
    }
    // Has to come before the variants, whose chunk indices GetChunk tests against level.chunks.
    ReadRows(level, root, checker);
    std::transform(root.slotOffsets.begin(), root.slotOffsets.end(), level.slotPivots.begin(),
                   [](const std::array<float, 3>& offset) { return CVector(offset[0], offset[1], offset[2]); });

    level.conditions = checker.Array(root.conditions, root.conditionCount);
    for (const WorldInstanceCondition& entry : level.conditions) {
        checker.Require(entry.condition.IsValid());
    }
    level.variants = checker.Array(root.variants, root.variantCount);
    for (const WorldCellVariant& variant : level.variants) {
        checker.Require(variant.area < kNumWorldAreas && level.GetChunk(variant.chunkIndex) != nullptr);
    }
    level.radarTiles = checker.Array(root.radarTiles, root.radarTileCount);
    return checker.Ok() ? std::optional(std::move(level)) : std::nullopt;
}

const WorldChunkRef* WorldLevel::FindChunk(const WorldCell& cell) const {
    if (cell.row < 0 || cell.row >= WorldCell::kNumRows || cell.column < 0) {
        return nullptr;
    }
    const Row& row = rows[cell.row];
    const auto column = static_cast<size_t>(cell.column);
    // The first test keeps the unsigned subtraction from wrapping. With firstColumn 10 and four
    // chunks, columns 10 to 13 pass, and column 12 gets the chunk at firstChunk + 2.
    const bool inRun = column >= row.firstColumn && column - row.firstColumn < row.chunkCount;
    return inRun ? GetChunk(row.firstChunk + column - row.firstColumn) : nullptr;
}

// The block is writable because the instances are used in place and changed here.
std::optional<WorldPiece> WorldPiece::ReadCell(std::span<uint8_t> block, const WorldLevel& level) {
    BlockChecker checker(block);
    const auto root = checker.Root<WorldCellChunk>();

    WorldPiece piece;
    piece.resources = ReadResources(root.resources, level, checker);
    for (const WorldDependentChunk& dependent : checker.Array(root.dependents, root.dependentCount)) {
        checker.Require(dependent.condition.IsValid() && level.GetChunk(dependent.chunkIndex) != nullptr);
        piece.dependents.push_back(dependent);
    }
    for (size_t group = 0; group < kNumWorldGroups; ++group) {
        piece.groups[group] = checker.Between(root.groups[group], root.groups[group + 1]);
    }
    // The same records as in the groups, so what the loop resets shows there too.
    piece.instances = checker.Between(root.groups.front(), root.groups.back());
    for (WorldInstance& instance : piece.instances) {
        checker.Require(instance.resourceId < level.resources.size());
        // Cleared whatever the block holds, because GetRows follows any override that is not null.
        instance.matrixOverride = nullptr;
    }
    return checker.Ok() ? std::optional(std::move(piece)) : std::nullopt;
}

std::optional<WorldPiece> WorldPiece::ReadDependent(std::span<const uint8_t> block, const WorldLevel& level) {
    BlockChecker checker(block);
    WorldPiece piece;
    piece.resources = ReadResources(checker.Root<WorldResourceList>(), level, checker);
    return checker.Ok() ? std::optional(std::move(piece)) : std::nullopt;
}

// A mesh holds lengths and offsets instead of pointers, so it is read in sequence. One reader
// takes the part table while the other goes on through the strips behind it.
std::optional<WorldMeshData> WorldMeshData::Read(WorldResourceData data) {
    ByteReader reader(data);
    WorldMeshBlock block;
    reader.ReadBytes(&block, sizeof(block));
    ByteReader parts = reader.ReadBlock(block.dataOffset);
    // Tested before the resize, so that no list is made for parts that the table cannot hold.
    if (!parts.CanRead(block.partCount, sizeof(WorldMeshPart))) {
        return std::nullopt;
    }

    WorldMeshData mesh;
    mesh.subMeshes.resize(block.partCount);
    for (SubMesh& subMesh : mesh.subMeshes) {
        parts.ReadBytes(&subMesh.part, sizeof(subMesh.part));
        subMesh.strips = reader.ReadSpan(subMesh.part.GetLength());
    }
    // Two parts with 64 and 32 bytes of strips and a dataOffset of 44 give 4 + 44 + 96 = 144.
    mesh.size = reader.Position();
    return reader.Ok() ? std::optional(std::move(mesh)) : std::nullopt;
}
