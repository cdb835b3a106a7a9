#pragma once

#include "base/Singleton.h"
#include "render/world/BuildMode.h"
#include "render/world/WorldGeomRecords.h"

#include <deque>
#include <functional>
#include <span>
#include <string_view>

class CSimpleModelInfo;
class IFile;
class SceneGeometry;
class SceneTexture;
class cRelocBlobWriter;

/// The script's argument. Any other value is `Write` too.
enum class WorldBuildStep : int32_t { None = 0, Gather = 1, Write = 2 };

/// What a cell and the directory may hold.
struct WorldGeomSettings {
    int32_t textureBudget = 1'228'800;       ///< Bytes of resources in a cell.
    int32_t geometryBudget = 200'000;        ///< Roughly the vertices seen from a cell.
    float smallestLodScale = 0.25f;          ///< Draw distances are not cut further to meet that.
    int32_t firstResidentBudget = 3'145'728; ///< Bytes made resident before the cells are fitted.
    int32_t residentBudget = 6'920'601;      ///< Bytes resident in the end.
};

/// Turns the placed buildings of one level into its level files: one gathering, any number of variants, one writing.
/// The level is the game's current one when the builder is created. The bundle needs a writable folder "Models".
class cWorldGeom final : public base::cSingleton<cWorldGeom> {
public:
    cWorldGeom();

    /// False, with the reason logged, once anything has not fitted the format or could not be written.
    bool BuildAll(WorldBuildStep step);
    /// Records what has been swapped, hidden or shown since the gathering as the area's variant `value`. A negated
    /// variant gets a cell of its own, which is then shown wherever the camera is.
    void RecordVariant(int32_t area, int32_t value, bool negate);

    bool HasFailed() const { return failed; }
    bool HasWrittenLevel() const { return written; }

    const WorldGeomCell& GetCell(const WorldCell& cell) const { return cells[GetCellIndex(cell)]; }

    WorldGeomSettings settings;

private:
    using ModelAndLod = std::pair<int32_t, int32_t>;

    static constexpr size_t kNumGridCells = WorldCell::kNumColumns * WorldCell::kNumRows;

    static size_t GetCellIndex(const WorldCell& cell);
    std::span<WorldGeomCell> GetGridCells() { return std::span(cells).first(kNumGridCells); }
    std::span<WorldGeomCell> GetVariantCells() { return std::span(cells).subspan(kNumGridCells); }

    /// Logs the first fault of a build.
    void Fail(const std::string& reason);

    // Gathering.
    void Gather();
    void MarkLevelCells();
    void AssignMovableSlots();
    void GatherInstance(CEntity& entity, int32_t lod);
    void GatherDynamicModel(CEntity& entity);
    void AppendWithParts(std::vector<WorldGeomInstance>& list, const WorldGeomInstance& instance) const;
    /// False when the entity is not part of this level at that level of detail.
    bool MakeInstance(CEntity& entity, WorldGeomInstance& instance, int32_t lod);
    bool IsSeenInLevel(const CEntity& entity, const CSimpleModelInfo& model, const CVector& reference,
                       int32_t lod) const;
    bool AddReplacement(std::vector<WorldGeomInstance>& replacements, CEntity& entity, int32_t lod,
                        const WorldGeomCondition& condition);
    int32_t TakeInstanceId(const ModelAndLod& key, const WorldGeomResource& resource);
    void ForEachCellWithin(const CVector& point, float distance, const std::function<void(size_t)>& visit) const;

    // Resources.
    WorldGeomResource& FindOrAddResource(const std::string& name);
    /// Null when the model has no such mesh, or one of the wrong kind.
    WorldGeomResource* MakeMeshResource(int32_t modelIndex, int32_t lod, bool dropIslandLods);
    void AnalyseMeshResource(WorldGeomResource& resource, int32_t lod, WorldMeshKind kind);
    int32_t AddMeshPart(const WorldGeomResource& whole, std::string_view prefix, WorldMeshKind kind);
    void PackMesh(WorldGeomResource& resource, const CSimpleModelInfo& model, const SceneGeometry& geometry,
                  const std::vector<const WorldGeomResource*>& textures);
    /// Null for a texture without an image.
    const WorldGeomResource* MakeTextureResource(const SceneTexture& texture, int32_t dictionarySlot);
    void AddDynamicModel(int32_t modelIndex);
    void AddKnownDynamicModels();

    // What the cells hold.
    void BuildLevel();
    void FindNearbyInstances();
    void CountUses();
    void UpdateInstanceRange(WorldGeomInstance& instance, float lodScale) const;
    /// The gathered instances in range of the cell at its present scale, in their order.
    std::vector<const WorldGeomInstance*> GetInstancesInRange(const WorldGeomCell& cell);
    bool HasResourcesOf(const WorldGeomCell& cell, const WorldGeomInstance& instance) const;
    void FillCell(WorldGeomCell& cell, float lodScale);
    void AddNeededResources(WorldGeomCell& cell, const WorldGeomInstance& instance);
    void AddConditionalResources(WorldGeomCell& cell, const WorldGeomInstance& instance);
    static void ComputeTextureTotal(WorldGeomCell& cell);
    void ComputeGeometryTotal(WorldGeomCell& cell);
    bool MakeResident(int32_t id, int32_t budget);
    static void RemoveResourceFromCell(WorldGeomCell& cell, int32_t id, int64_t size);
    std::vector<int32_t> SortByUse(std::vector<int32_t> ids) const;
    void MakeUsedResident(int32_t budget);
    /// False when so much has become resident that the cells must be looked at anew.
    bool RunFittingPass();
    void FitTextures(WorldGeomCell& cell);
    void FitGeometry(WorldGeomCell& cell);
    void MoveResourcesToDirectory(WorldGeomCell& cell);

    // The files.
    void WriteLevelFiles();
    /// Returns the cells that get a chunk, in the order of the chunk table.
    std::vector<const WorldGeomCell*> ChooseChunkCells(std::array<WorldRowRef, WorldCell::kNumRows + 1>& rows,
                                                       std::vector<size_t>& rowStarts);
    void WriteArchive(const std::vector<const WorldGeomCell*>& chunkCells);
    void WriteCellChunk(size_t chunkIndex, const WorldGeomCell& cell, IFile& archive);
    void AddInstances(cRelocBlobWriter& writer, WorldCellChunk& root, const WorldGeomCell& cell);
    WorldChunkRef WriteResourceChunk(cRelocBlobWriter& writer, WorldResourceList& list, const WorldResourceIds& ids,
                                     IFile& archive);
    void WriteRadarTile(int32_t tile, IFile& archive);
    WorldChunkRef WriteChunk(const cRelocBlobWriter& writer, uint32_t tag, uint32_t version, IFile& archive);
    const uint8_t* WriteResource(int32_t id, cRelocBlobWriter& writer) const;
    void AddResourceTable(cRelocBlobWriter& writer, WorldDirectory& root) const;
    std::vector<WorldInstanceCondition> ListConditions() const;
    std::vector<WorldDynamicModel> ListDynamicModels() const;
    std::vector<WorldCellVariant> ListVariants(size_t firstChunk);
    void WriteDirectory(const cRelocBlobWriter& writer);

    int32_t level = 0;
    bool failed = false;
    bool written = false;

    std::vector<WorldGeomCell> cells; ///< The grid column by column, then the variant cells.
    std::vector<WorldGeomInstance> instances;
    int32_t instanceSerial = kNumWorldSlots; ///< The next id to hand out.
    std::map<ModelAndLod, int32_t> movableSlots;
    std::array<CVector, kNumWorldSlots> slotOffsets{};

    std::deque<WorldGeomResource> resources; ///< By id.
    std::map<std::string, int32_t> resourcesByName;
    std::set<std::string> missingTextures; ///< By resource name.
    std::vector<int32_t> dynamicModels;    ///< Resource ids.
    std::vector<int32_t> residentList;     ///< Resource ids, in the order in which they became resident.
    int64_t residentBytes = 0;

    std::vector<WorldChunkRef> chunkRefs;
    std::vector<WorldChunkRef> radarTileRefs;
};
