// How the world-geometry builder writes a level's archive and directory.

#include "base/RelocBlobWriter.h"
#include "base/StringUtil.h"
#include "frontend/hud/Radar.h"
#include "platform/Deflate.h"
#include "platform/FileAccess.h"
#include "platform/Paths.h"
#include "render/world/WorldGeom.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/SceneImage.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr size_t kWordAlignment = 4;
constexpr size_t kVectorAlignment = 16;
constexpr size_t kTableTrailer = 4; ///< Zero bytes behind the instances and behind the chunk references.

// The file name is resolved against the bundle folder each time, so the write, the read-back and
// the removal of one level's file all arrive at the same path.
std::string GetOutputPath(int32_t level, std::string_view extension) {
    return Platform::MatchPathCase(Platform::GetBundlePath(), GetLevelFileName(level, extension));
}

// Only the first letter of `mode` chooses between reading and writing; the full text serves the
// failure message. Null comes back when the file cannot be opened, and the caller decides whether
// that fails the build.
std::unique_ptr<Platform::File> OpenLevelFile(int32_t level, std::string_view extension, const char* mode) {
    const std::string path = GetOutputPath(level, extension);
    auto file = Platform::File::Open(path, mode[0] == 'r' ? Platform::FileMode::Read : Platform::FileMode::Write);
    if (!file) {
        LogOpenFailure(path, mode);
    }
    return file;
}

/// Adds an array that a field of an added object points at, and returns its length.
template <typename T>
size_t AddList(cRelocBlobWriter& writer, const T*& field, std::vector<T> values, size_t alignment) {
    // Taken before the move below, after which the vector's length can no longer be relied on.
    const size_t count = values.size();
    field = writer.AddArray(std::move(values), alignment);
    // The address registered is that of the field itself, so `field` has to be the member inside
    // the added object and not a local copy of it.
    writer.AddPointer(&field);
    return count;
}

std::array<float, 3> ToArray(const CVector& v) {
    return {v.x, v.y, v.z};
}

// Big models go to one of the two far groups, whatever their mesh kind; the rest are sorted by
// flags and kind in `ChooseNearGroup`. For the far groups either mark is enough: the one on the
// instance or the one on the model.
WorldGroup ChooseGroup(const WorldGeomInstance& instance, const WorldGeomResource& resource) {
    const CSimpleModelInfo& model = *CModelInfoStore::GetSimple(resource.modelIndex);
    if (!model.IsBigModel()) {
        return ChooseNearGroup(model, resource.kind);
    }
    return instance.inEveryLevel || model.flags.Test(SimpleModelFlag::InEveryLevel) ? WorldGroup::FarEveryLevel
                                                                                    : WorldGroup::Far;
}

// The matrix is stored relative to the cell's corner, while the sphere stays in world coordinates.
// With an origin at x = 1200, a placement at x = 1230 is stored as 30, so a reader has to add the
// origin of the same cell back.
WorldInstance ToStored(const WorldGeomInstance& instance, const CVector& origin) {
    WorldInstance stored{.idAndHidden = instance.id,
                         .resourceId = static_cast<uint16_t>(instance.resourceId),
                         .sphere = instance.sphere,
                         .zoneMask = instance.zoneMask};
    CMatrix placement = instance.placement;
    placement.position -= origin;
    stored.SetMatrix(placement);
    return stored;
}

/// Whether the stream's buffer holds these chunks at once, each over the relocation table of the one before.
bool FitChunkBuffer(std::span<const WorldChunkRef> pieces) {
    // Each piece must fit with its relocation table, but the cursor then moves on by the kept part
    // alone. Say the alignment is 16 and a piece stores 1000 bytes and keeps 900: it needs 1000
    // free bytes, and the next one starts at 912. The result therefore depends on the order of the
    // pieces, which has to be the order of loading.
    size_t cursor = 0;
    for (const WorldChunkRef& piece : pieces) {
        if (cursor + piece.GetStoredSize() > kWorldChunkBufferSize) {
            return false;
        }
        cursor += RoundUpTo(piece.GetKeptSize(), kWorldPieceAlignment);
    }
    return pieces.size() <= kMaxWorldPieces;
}

} // namespace

// The archive comes before most of the directory, because chunk positions, radar tiles and the
// indices of dependent chunks are known only once the chunks are written. The directory's root is
// added blank and filled in through `root` as the results arrive; it is turned into bytes only in
// `WriteDirectory`.
void cWorldGeom::WriteLevelFiles() {
    if (failed) {
        return;
    }
    CResourceStreamer::RemoveIdleModels();
    // `ToStored` copies the masks into the chunks, so they have to be set before `WriteArchive`
    // runs.
    for (WorldGeomInstance& instance : instances) {
        PvsZones::AssignZoneMask(level, instance.zoneMask, instance.placement);
    }

    cRelocBlobWriter writer;
    WorldDirectory& root = *writer.AddCopy(WorldDirectory{});
    std::transform(slotOffsets.begin(), slotOffsets.end(), root.slotOffsets.begin(), ToArray);
    root.conditionCount = static_cast<uint32_t>(AddList(writer, root.conditions, ListConditions(), kWordAlignment));
    root.dynamicModelCount = AddList(writer, root.dynamicModels, ListDynamicModels(), kVectorAlignment);

    std::vector<size_t> rowStarts;
    WriteArchive(ChooseChunkCells(root.rows, rowStarts));
    const WorldChunkRef* table = writer.AddArray(chunkRefs, kWordAlignment, kTableTrailer);
    // The loop includes the extra row behind the last real one. Its pointer lands where the
    // variants' chunks begin, so every real row ends where the next one starts.
    for (size_t row = 0; row < root.rows.size(); ++row) {
        root.rows[row].chunks = table + rowStarts[row];
        writer.AddPointer(&root.rows[row].chunks);
    }
    root.radarTileCount = AddList(writer, root.radarTiles, radarTileRefs, kWordAlignment);
    // The last row start is the number of ordinary chunks, and so the index of the first variant's
    // chunk.
    root.variantCount = AddList(writer, root.variants, ListVariants(rowStarts.back()), kWordAlignment);
    AddResourceTable(writer, root);

    // Tested again after this call, since writing the directory can fail as well.
    if (!failed) {
        WriteDirectory(writer);
    }
    if (failed) {
        // An earlier build's directory would not fit this archive.
        Platform::File::Remove(GetOutputPath(level, ".lvz"));
    }
    written = !failed;
}

// Lists the cells in the order of their chunks: row by row, then the variants. Within a row
// everything from the first to the last column in the level is taken, gaps included, so that a
// chunk is found as row start + column - first column. With columns 3 and 5 in the level, 3, 4 and
// 5 all get chunks, and column 5 is at row start + 2.
std::vector<const WorldGeomCell*> cWorldGeom::ChooseChunkCells(std::array<WorldRowRef, WorldCell::kNumRows + 1>& rows,
                                                               std::vector<size_t>& rowStarts) {
    std::vector<const WorldGeomCell*> chosen;
    for (int32_t row = 0; row < WorldCell::kNumRows; ++row) {
        // These starting values make a row without any cell come out empty: the second loop does
        // not run, and the next row gets the same start.
        int32_t first = WorldCell::kNumColumns;
        int32_t last = -1;
        for (int32_t column = 0; column < WorldCell::kNumColumns; ++column) {
            if (GetCell({column, row}).inLevel) {
                first = std::min(first, column);
                last = column;
            }
        }
        rows[row].firstColumn = static_cast<uint32_t>(first);
        rowStarts.push_back(chosen.size());
        for (int32_t column = first; column <= last; ++column) {
            chosen.push_back(&GetCell({column, row}));
        }
    }
    rowStarts.push_back(chosen.size());
    // `ListVariants` counts through the same cells to number them, so both must keep the order of
    // `GetVariantCells`.
    for (const WorldGeomCell& cell : GetVariantCells()) {
        chosen.push_back(&cell);
    }
    return chosen;
}

void cWorldGeom::WriteArchive(const std::vector<const WorldGeomCell*>& chunkCells) {
    // The chosen cells get their places in advance, so their indices match `chunkCells`; dependent
    // chunks are appended behind them during the loop.
    chunkRefs.assign(chunkCells.size(), {});
    radarTileRefs.clear();
    const std::unique_ptr<Platform::File> archive = OpenLevelFile(level, ".img", "w+b");
    for (size_t index = 0; archive && !failed && index < chunkCells.size(); ++index) {
        WriteCellChunk(index, *chunkCells[index], *archive);
    }
    if (!archive || !archive->Flush()) {
        Fail("its archive could not be written");
    }
    // Chunk indices are stored in 16 bits, by dependents and variants alike. The count is final
    // only after the loop, since cells append their dependent chunks there.
    if (chunkRefs.size() > UINT16_MAX) {
        Fail("it has too many chunks");
    }
}

void cWorldGeom::WriteCellChunk(size_t chunkIndex, const WorldGeomCell& cell, IFile& archive) {
    cRelocBlobWriter writer;
    WorldCellChunk& root = *writer.AddCopy(WorldCellChunk{});
    AddInstances(writer, root, cell);

    // These two lists run in step: entry n of one describes the chunk made from entry n of the
    // other. A condition without resources of its own gets neither.
    std::vector<WorldDependentChunk> dependents;
    std::vector<const WorldResourceIds*> dependentIds;
    for (const auto& [condition, needs] : cell.conditional) {
        if (!needs.ids.empty()) {
            // Predicts the index that the chunk will get when it is appended below. With 400
            // references so far, two dependents are numbered 400 and 401, so nothing else may be
            // appended to `chunkRefs` before them, and their order must not change.
            dependents.push_back({condition.ToStored(), static_cast<uint16_t>(chunkRefs.size() + dependents.size())});
            dependentIds.push_back(&needs.ids);
        }
    }
    root.dependentCount = static_cast<uint16_t>(AddList(writer, root.dependents, dependents, kWordAlignment));

    // This turns the cell's writer into bytes, so the instances and the list of dependents have to
    // be in it by now.
    std::vector<WorldChunkRef> pieces = {WriteResourceChunk(writer, root.resources, cell.baseResources, archive)};
    chunkRefs[chunkIndex] = pieces.front();
    for (const WorldResourceIds* ids : dependentIds) {
        cRelocBlobWriter dependent;
        pieces.push_back(WriteResourceChunk(dependent, *dependent.AddCopy(WorldResourceList{}), *ids, archive));
        chunkRefs.push_back(pieces.back());
    }
    // Tests the worst case, in which every condition of the cell holds and all of its dependent
    // chunks are loaded behind the main one.
    if (!failed && !FitChunkBuffer(pieces)) {
        Fail(FormatString("cell (%d, %d) holds too much", cell.position.column, cell.position.row));
    }
    WriteRadarTile(cell.position.GetRadarTile(), archive);
}

void cWorldGeom::AddInstances(cRelocBlobWriter& writer, WorldCellChunk& root, const WorldGeomCell& cell) {
    const CVector origin = cell.position.GetOrigin();
    std::array<std::vector<WorldInstance>, kNumWorldGroups> groups;
    for (const WorldGeomInstance* instance : GetInstancesInRange(cell)) {
        // An instance with a negated condition is kept only in the cell that its form belongs to;
        // `Admits` lets all other conditions through, as those are tested while the game runs.
        if (cell.Admits(instance->condition) && HasResourcesOf(cell, *instance)) {
            const WorldGroup group = ChooseGroup(*instance, resources[instance->resourceId]);
            groups[static_cast<size_t>(group)].push_back(ToStored(*instance, origin));
        }
    }

    std::vector<WorldInstance> all;
    for (std::vector<WorldInstance>& group : groups) {
        // Orders each group by id; instances with equal ids stay in the order in which they were
        // gathered.
        std::stable_sort(group.begin(), group.end(),
                         [](const WorldInstance& a, const WorldInstance& b) { return a.GetId() < b.GetId(); });
        all.insert(all.end(), group.begin(), group.end());
    }
    // A blank instance closes the array, so the end pointer of the last group refers to a stored
    // element, even in a cell without instances.
    all.emplace_back();

    root.groups.front() = writer.AddArray(std::move(all), kVectorAlignment, kTableTrailer);
    // Each group ends where the next begins. Groups of 2, 0 and 3 instances start at 0, 2 and 2,
    // and the end at 5 is the blank instance.
    for (size_t group = 0; group < groups.size(); ++group) {
        root.groups[group + 1] = root.groups[group] + groups[group].size();
    }
    for (WorldInstance*& start : root.groups) {
        writer.AddPointer(&start);
    }
}

WorldChunkRef cWorldGeom::WriteResourceChunk(cRelocBlobWriter& writer, WorldResourceList& list,
                                             const WorldResourceIds& ids, IFile& archive) {
    std::vector<WorldResourceRef> entries;
    // The ids come from a set, so the entries are in ascending order without duplicates.
    for (const int32_t id : ids) {
        entries.push_back({WriteResource(id, writer), static_cast<uint64_t>(id)});
    }
    list.count = AddList(writer, list.entries, std::move(entries), alignof(WorldResourceRef));
    // Registered only now, because the entries have moved into the writer's array; addresses taken
    // inside the loop above would have belonged to the local vector.
    for (const WorldResourceRef& entry : std::span(list.entries, list.count)) {
        writer.AddPointer(&entry.data);
    }
    return WriteChunk(writer, kWorldBlockTag, 0, archive);
}

void cWorldGeom::WriteRadarTile(int32_t tile, IFile& archive) {
    const int32_t slot = CRadar::tiles[tile].dictionarySlot;
    if (!CTexDictionaryPool::IsSlotInUse(slot)) {
        return;
    }
    // A dictionary that is in use but not in memory is loaded on the spot. If it still is not
    // there afterwards, the tile is left out without failing the build.
    if (CTexDictionaryPool::GetDictionary(slot) == nullptr) {
        CResourceStreamer::RequestResource(kFirstTexDictResource + slot, {ResourceFlag::Wanted});
        CResourceStreamer::LoadAllRequested(false);
    }
    if (const SceneTexDict* dictionary = CTexDictionaryPool::GetDictionary(slot)) {
        cRelocBlobWriter writer;
        RelocWrite_TexDictionary(*dictionary, writer);
        radarTileRefs.push_back(WriteChunk(writer, kRadarTileBlockTag, static_cast<uint32_t>(tile), archive));
    }
}

WorldChunkRef cWorldGeom::WriteChunk(const cRelocBlobWriter& writer, uint32_t tag, uint32_t version, IFile& archive) {
    WorldChunkRef reference;
    std::vector<uint8_t> bytes = writer.WriteToMemory(tag, version, &reference.header);
    // Every write to the archive passes through here, so padding each chunk to whole sectors also
    // makes the next one start on a sector boundary.
    bytes.resize(RoundUpTo(bytes.size(), kWorldSectorSize));

    const int64_t offset = archive.Tell();
    // In the reference this header field holds the chunk's position in the archive. The bytes were
    // produced before the change and keep their own value.
    reference.header.fixupTableOffset = static_cast<uint32_t>(offset);
    // The end of the chunk has to fit in 32 bits too, which also covers the narrowing of the
    // offset above. A short write counts as a failure.
    if (bytes.empty() || offset + std::ssize(bytes) > UINT32_MAX ||
        archive.Write(bytes.data(), std::ssize(bytes)) != std::ssize(bytes)) {
        Fail("its archive could not be written");
    }
    return reference;
}

// Returns the address of the builder's own block, which the writer now knows as an object, so a
// caller can store it in a field and register that field as a pointer. The block must not be
// changed or moved until the writer has produced its bytes.
const uint8_t* cWorldGeom::WriteResource(int32_t id, cRelocBlobWriter& writer) const {
    const WorldGeomResource& resource = resources[id];
    writer.AddObject(resource.block.data(), resource.block.size(),
                     resource.isTexture ? alignof(WorldTextureBlock) : WorldMeshBlock::kAlignment);
    return resource.block.data();
}

void cWorldGeom::AddResourceTable(cRelocBlobWriter& writer, WorldDirectory& root) const {
    // Indexed by resource id, so resources that are not resident still take up a blank slot. Of
    // five resources with 1 and 3 resident, slots 0, 2 and 4 stay blank.
    std::vector<WorldResourceSlot> table(resources.size());
    for (const int32_t id : residentList) {
        table[id].data = WriteResource(id, writer);
        table[id].kind = resources[id].isTexture ? WorldResourceKind::Texture : WorldResourceKind::Mesh;
    }
    root.resourceCount =
        static_cast<uint32_t>(AddList(writer, root.resources, std::move(table), alignof(WorldResourceSlot)));
    for (const WorldResourceSlot& slot : std::span(root.resources, root.resourceCount)) {
        writer.AddPointer(&slot.data);
    }
}

/// A mesh that is not resident needs no entry: it is only read while its condition holds.
std::vector<WorldInstanceCondition> cWorldGeom::ListConditions() const {
    std::vector<WorldInstanceCondition> list;
    for (const WorldGeomInstance& instance : instances) {
        // Negated conditions are passed over, because they were settled when the instances were
        // shared out among the cells.
        if (instance.condition.IsTested() && resources[instance.resourceId].resident) {
            list.push_back({instance.condition.ToStored(), instance.id});
        }
    }
    return list;
}

std::vector<WorldDynamicModel> cWorldGeom::ListDynamicModels() const {
    std::vector<WorldDynamicModel> list;
    for (const int32_t id : dynamicModels) {
        const WorldGeomResource& mesh = resources[id];
        list.push_back({.scale = ToArray(mesh.scale),
                        .modelIndex = static_cast<uint16_t>(mesh.modelIndex),
                        .resourceId = static_cast<uint16_t>(id),
                        .offset = ToArray(mesh.offset),
                        .lod = static_cast<uint8_t>(mesh.lod),
                        .group = ChooseNearGroup(*CModelInfoStore::GetSimple(mesh.modelIndex), mesh.kind),
                        .alphaResourceId = static_cast<uint16_t>(mesh.alphaPartId),
                        .sphere = {mesh.sphereCentre.x, mesh.sphereCentre.y, mesh.sphereCentre.z, mesh.sphereRadius}});
    }
    // Keeps a model's levels of detail together and in ascending order: (7, 1), (3, 0), (7, 0)
    // becomes (3, 0), (7, 0), (7, 1).
    std::sort(list.begin(), list.end(), [](const WorldDynamicModel& a, const WorldDynamicModel& b) {
        return std::tie(a.modelIndex, a.lod) < std::tie(b.modelIndex, b.lod);
    });
    return list;
}

std::vector<WorldCellVariant> cWorldGeom::ListVariants(size_t firstChunk) {
    std::vector<WorldCellVariant> list;
    for (const WorldGeomCell& cell : GetVariantCells()) {
        // The list's length before the insertion is the variant's number, so with `firstChunk` at
        // 400 the first two variants get 400 and 401.
        list.push_back({.column = static_cast<uint8_t>(cell.position.column),
                        .row = static_cast<uint8_t>(cell.position.row),
                        .area = static_cast<uint8_t>(cell.variant.GetNegatedArea()),
                        .value = static_cast<uint8_t>(cell.variant.value),
                        .chunkIndex = static_cast<uint16_t>(firstChunk + list.size())});
    }
    return list;
}

// Writes the directory plain first, then reads it back and compresses it into the `.lvz` file.
// `WriteLevelFiles` removes that second file if anything here fails.
void cWorldGeom::WriteDirectory(const cRelocBlobWriter& writer) {
    if (!writer.WriteFile(GetLevelFileName(level, ".dir"), kWorldBlockTag, 0, true)) {
        Fail("its directory could not be written");
        return;
    }
    // Read from the disk, not through the game's file system, where a packed older copy would win.
    const std::unique_ptr<Platform::File> plain = OpenLevelFile(level, ".dir", "rb");
    const std::unique_ptr<Platform::File> compressed = plain ? OpenLevelFile(level, ".lvz", "wb") : nullptr;
    const int64_t size = compressed ? DeflateFileToFile(*plain, *compressed) : -1;
    // A size of 0 or more means that both files were opened, so `compressed` is not null when it
    // is flushed.
    if (size < 0 || !compressed->Flush()) {
        Fail("its directory could not be compressed");
    } else if (static_cast<size_t>(size) > kWorldDirectoryCapacity) {
        Fail("its directory is too large");
    }
}
