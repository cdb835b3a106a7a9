// What each cell of a level holds. A cell is fitted to its budgets by shortening its draw distances, and by making the
// most widely used resources resident: they move to the directory, and stay loaded for the whole level.

#include "base/Convert.h"
#include "effects/GameClock.h"
#include "render/world/WorldGeom.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"

#include <algorithm>

namespace {

constexpr float kCellMargin = 70.0f; ///< Added to every draw distance.
constexpr float kShortestDrawDistance = 100.0f;
constexpr int32_t kNearDistanceLod = 2; ///< The distance at which a far stand-in takes over.

constexpr float kShrinkFactor = 0.95f;
// The inverse of the shrink factor, so one step up undoes one step down.
constexpr float kGrowthFactor = 1.0526316f;
constexpr float kSmallestTextureScale = 0.1f;
constexpr int64_t kGrowthThatRestarts = 262'144; ///< Resident bytes.
constexpr int32_t kFullScaleKey = 100;

int32_t GetScaleKey(const WorldGeomCell& cell) {
    // Compares scales in whole hundredths: 0.9025 gives 90, and full scale gives 100.
    return SaturatingCast<int32_t>(cell.lodScale * kFullScaleKey);
}

/// What is there while no variant is chosen, less what the cell's own variant replaces.
bool CountsTowardsGeometry(const WorldGeomCell& cell, const WorldGeomCondition& condition) {
    // Value 0 is the state without a variant. A negated condition of that kind drops out in the
    // cell whose own variant excludes it.
    const bool replaced = condition.IsNegated() && !cell.Admits(condition);
    return condition.IsAlways() || (condition.value == 0 && !replaced);
}

} // namespace

float GetCellDrawDistance(const CSimpleModelInfo& model, int32_t lod, float lodScale) {
    // The margin is not scaled. At scale 0.5 a distance of 300 becomes 220, while 40 would give 90
    // and is raised to 100.
    return std::max(model.GetLodDistance(lod) * lodScale + kCellMargin, kShortestDrawDistance);
}

void cWorldGeom::BuildLevel() {
    // The order matters: counting needs the nearby lists, and residency goes by the counts. The
    // cells are filled only after the first resources have become resident, so they are not
    // charged for those.
    FindNearbyInstances();
    CountUses();
    residentBytes = 0;
    AddKnownDynamicModels();
    // Dynamic models come before the most used resources, while the first budget still has room.
    for (const int32_t id : dynamicModels) {
        MakeResident(id, settings.firstResidentBudget);
        if (resources[id].alphaPartId != 0) {
            MakeResident(resources[id].alphaPartId, settings.firstResidentBudget);
        }
    }
    MakeUsedResident(settings.firstResidentBudget);

    for (WorldGeomCell& cell : cells) {
        FillCell(cell, 1.0f);
    }
    // This ends because a pass asks for another only after resident bytes have grown by more than
    // a fixed amount, and residency is never taken back and is bounded by the budget.
    while (!RunFittingPass()) {
    }

    MakeUsedResident(settings.residentBudget);
    // The last residents have been taken out of the cells, so the totals are worked out again.
    for (WorldGeomCell& cell : cells) {
        ComputeTextureTotal(cell);
    }
}

/// No scale is above 1, so a cell never has to look at any other instance.
void cWorldGeom::FindNearbyInstances() {
    for (WorldGeomCell& cell : cells) {
        cell.nearby.clear();
    }
    for (size_t index = 0; index < instances.size(); ++index) {
        WorldGeomInstance& instance = instances[index];
        UpdateInstanceRange(instance, 1.0f);
        ForEachCellWithin(instance.referencePosition, instance.farDistance,
                          [&](size_t cell) { cells[cell].nearby.push_back(index); });
        // ForEachCellWithin visits the grid only, so variant cells are given every instance;
        // GetInstancesInRange still tests the distance.
        for (WorldGeomCell& cell : GetVariantCells()) {
            cell.nearby.push_back(index);
        }
    }
}

void cWorldGeom::CountUses() {
    // Counts one use per instance and cell: a texture needed by two instances that are each in
    // range of three cells has six. It has to run before anything is resident, as MakeResident
    // strikes ids from `needed`.
    for (const WorldGeomCell& cell : GetGridCells()) {
        for (const WorldGeomInstance* instance : GetInstancesInRange(cell)) {
            if (!cell.Admits(instance->condition)) {
                continue;
            }
            for (const int32_t id : resources[instance->resourceId].needed) {
                ++resources[id].useCount;
            }
        }
    }
}

void cWorldGeom::UpdateInstanceRange(WorldGeomInstance& instance, float lodScale) const {
    const CSimpleModelInfo& model = *CModelInfoStore::GetSimple(resources[instance.resourceId].modelIndex);
    if (model.IsBigModel()) {
        instance.farDistance = GetCellDrawDistance(model, 0, lodScale);
        instance.nearDistance = GetCellDrawDistance(model, kNearDistanceLod, lodScale);
    } else {
        instance.farDistance = GetCellDrawDistance(model, instance.lod, lodScale);
        // The near limit is computed just like the far limit of the finer level, so the two meet
        // at any scale. With distances of 100 and 300 and a scale of 0.5, level 0 reaches to 120
        // and level 1 runs from 120 to 220.
        instance.nearDistance = instance.lod > 0 ? GetCellDrawDistance(model, instance.lod - 1, lodScale) : 0.0f;
    }
}

std::vector<const WorldGeomInstance*> cWorldGeom::GetInstancesInRange(const WorldGeomCell& cell) {
    const CVector2D centre = cell.position.GetCentre();
    std::vector<const WorldGeomInstance*> inRange;
    for (const size_t index : cell.nearby) {
        WorldGeomInstance& instance = instances[index];
        // The range is stored in the shared instance and holds only for the cell asked about last,
        // so it is set anew before each test.
        UpdateInstanceRange(instance, cell.lodScale);
        const float distance = Distance(centre, instance.referencePosition.XY());
        // The near limit is included and the far one is not, so at the exact changeover only one
        // level of detail is chosen.
        if (distance >= instance.nearDistance && distance < instance.farDistance) {
            inRange.push_back(&instance);
        }
    }
    return inRange;
}

bool cWorldGeom::HasResourcesOf(const WorldGeomCell& cell, const WorldGeomInstance& instance) const {
    const WorldResourceIds& needed = resources[instance.resourceId].needed;
    // Resident resources are no longer in `needed`, so they count as present; an empty set gives
    // true.
    return std::all_of(needed.begin(), needed.end(), [&](int32_t id) { return cell.allResources.contains(id); });
}

void cWorldGeom::FillCell(WorldGeomCell& cell, float lodScale) {
    cell.allResources.clear();
    cell.baseResources.clear();
    cell.conditional.clear();
    cell.baseBytes = 0;
    cell.lodScale = lodScale;

    for (const WorldGeomInstance* instance : GetInstancesInRange(cell)) {
        // The two tests are independent: an instance with a condition that the cell admits is
        // entered both in `allResources` and under its condition.
        if (cell.Admits(instance->condition)) {
            AddNeededResources(cell, *instance);
        }
        if (instance->condition.IsTested()) {
            AddConditionalResources(cell, *instance);
        }
    }
    ComputeTextureTotal(cell);
}

void cWorldGeom::AddNeededResources(WorldGeomCell& cell, const WorldGeomInstance& instance) {
    for (const int32_t id : resources[instance.resourceId].needed) {
        cell.allResources.insert(id);
        // The size is added only on first insertion, so a texture shared by many meshes is paid
        // for once.
        if (!instance.condition.IsTested() && cell.baseResources.insert(id).second) {
            cell.baseBytes += resources[id].size;
        }
    }
}

/// Only what the base holds so far is left out: a resource that an unconditional instance takes later stays in both.
void cWorldGeom::AddConditionalResources(WorldGeomCell& cell, const WorldGeomInstance& instance) {
    for (const int32_t id : resources[instance.resourceId].needed) {
        if (cell.baseResources.contains(id)) {
            continue;
        }
        WorldGeomCell::ConditionalResources& needs = cell.conditional[instance.condition];
        if (needs.ids.insert(id).second) {
            needs.bytes += resources[id].size;
        }
    }
}

// Takes the worst case: the base, the busiest hour, and the largest variant of each selector,
// since an area shows one value at a time. With a base of 500, windows 8-12 of 100 and 14-18 of
// 80, and variants of 50 and 70, the total is 670.
void cWorldGeom::ComputeTextureTotal(WorldGeomCell& cell) {
    std::array<int64_t, CGameClock::kHoursPerDay> bytesByHour{};
    std::map<int32_t, int64_t> largestByArea;
    for (const auto& [condition, needs] : cell.conditional) {
        if (!condition.IsHourWindow()) {
            largestByArea[condition.selector] = std::max(largestByArea[condition.selector], needs.bytes);
            continue;
        }
        for (int hour = 0; hour < std::ssize(bytesByHour); ++hour) {
            if (CGameClock::HourInRange(condition.value, condition.selector & ~WorldCondition::kHourBit, hour)) {
                bytesByHour[hour] += needs.bytes;
            }
        }
    }

    cell.textureTotal = cell.baseBytes + *std::max_element(bytesByHour.begin(), bytesByHour.end());
    for (const auto& [area, bytes] : largestByArea) {
        cell.textureTotal += bytes;
    }
    // The geometry total is reset here, so a caller that needs it must run ComputeGeometryTotal
    // afterwards.
    cell.geometryTotal = 0;
    cell.dirty = false;
}

void cWorldGeom::ComputeGeometryTotal(WorldGeomCell& cell) {
    cell.geometryTotal = 0;
    for (const WorldGeomInstance* instance : GetInstancesInRange(cell)) {
        if (CountsTowardsGeometry(cell, instance->condition) && HasResourcesOf(cell, *instance)) {
            cell.geometryTotal += resources[instance->resourceId].geometryMeasure;
        }
    }
}

bool cWorldGeom::MakeResident(int32_t id, int32_t budget) {
    WorldGeomResource& resource = resources[id];
    if (resource.resident) {
        return true;
    }
    // A mesh is only of use with its textures.
    WorldResourceIds textures = resource.needed;
    // `textures` is a copy because the nested MakeResident calls erase ids from `resource.needed`.
    // The resource itself is removed, as its size is counted separately.
    textures.erase(id);
    int64_t bytes = resource.size;
    for (const int32_t texture : textures) {
        bytes += resources[texture].size;
    }
    // All or nothing: with 3,000,000 bytes resident and a budget of 3,145,728, a mesh of 100,000
    // with a new texture of 60,000 is refused, though the mesh alone would fit.
    if (residentBytes + bytes > budget) {
        return false;
    }
    for (const int32_t texture : textures) {
        MakeResident(texture, budget);
    }

    resource.resident = true;
    residentBytes += resource.size;
    residentList.push_back(id);
    // Once struck from `needed`, the resource is no longer charged to cells that are filled later;
    // the cells already filled are corrected below.
    resource.needed.erase(id);
    if (resource.isTexture) {
        for (WorldGeomResource& mesh : resources) {
            mesh.needed.erase(id);
        }
    }
    for (WorldGeomCell& cell : cells) {
        RemoveResourceFromCell(cell, id, resource.size);
    }
    return true;
}

void cWorldGeom::RemoveResourceFromCell(WorldGeomCell& cell, int32_t id, int64_t size) {
    if (cell.allResources.empty() || cell.allResources.erase(id) == 0) {
        return;
    }
    if (cell.baseResources.erase(id) != 0) {
        cell.baseBytes -= size;
    }
    for (auto& [condition, needs] : cell.conditional) {
        if (needs.ids.erase(id) != 0) {
            needs.bytes -= size;
        }
    }
    // Marks the totals as outdated, so that the next pass fits a grid cell again, perhaps at a
    // larger scale.
    cell.dirty = true;
}

/// The most used first; of equally used ones, the newest.
std::vector<int32_t> cWorldGeom::SortByUse(std::vector<int32_t> ids) const {
    std::sort(ids.begin(), ids.end(), [this](int32_t a, int32_t b) {
        return std::pair(resources[a].useCount, a) > std::pair(resources[b].useCount, b);
    });
    return ids;
}

void cWorldGeom::MakeUsedResident(int32_t budget) {
    std::vector<int32_t> used;
    for (const WorldGeomResource& resource : resources) {
        if (resource.useCount > 0) {
            used.push_back(resource.id);
        }
    }
    for (const int32_t id : SortByUse(std::move(used))) {
        // A refusal does not end the walk, since a smaller resource further on may still fit.
        MakeResident(id, budget);
    }
}

bool cWorldGeom::RunFittingPass() {
    for (WorldGeomCell& cell : GetGridCells()) {
        if (cell.dirty) {
            FitTextures(cell);
        }
    }

    // The cells that are worst off get the first claim on the directory.
    std::vector<WorldGeomCell*> order;
    for (WorldGeomCell& cell : cells) {
        order.push_back(&cell);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const WorldGeomCell* a, const WorldGeomCell* b) { return GetScaleKey(*a) < GetScaleKey(*b); });

    const int64_t residentAtStart = residentBytes;
    for (WorldGeomCell* cell : order) {
        FitGeometry(*cell);
        if (cell->textureTotal >= settings.textureBudget) {
            MoveResourcesToDirectory(*cell);
            // So much has left the cells that those fitted earlier may now afford longer
            // distances. Returning false starts a new pass over them.
            if (residentBytes - residentAtStart > kGrowthThatRestarts) {
                return false;
            }
        }
        if (cell->lodScale < 1.0f) {
            // Moving resources resets the geometry total through ComputeTextureTotal, so a
            // shortened cell has it counted again.
            ComputeGeometryTotal(*cell);
        }
    }
    return true;
}

void cWorldGeom::FitTextures(WorldGeomCell& cell) {
    ComputeTextureTotal(cell);
    // Growth may overshoot the budget by one step, which the second loop takes back.
    while (cell.lodScale < 1.0f && cell.textureTotal < settings.textureBudget) {
        FillCell(cell, std::min(cell.lodScale * kGrowthFactor, 1.0f));
    }
    while (cell.lodScale > kSmallestTextureScale && cell.textureTotal > settings.textureBudget) {
        FillCell(cell, cell.lodScale * kShrinkFactor);
    }
}

void cWorldGeom::FitGeometry(WorldGeomCell& cell) {
    if (GetScaleKey(cell) == kFullScaleKey) {
        ComputeTextureTotal(cell);
    } else {
        // Starts again from full scale whatever FitTextures settled on; that scale has served to
        // order the cells. Textures that are then over budget are left to
        // MoveResourcesToDirectory.
        FillCell(cell, 1.0f);
    }
    ComputeGeometryTotal(cell);
    // The limit is tested before each step, so the final scale can lie just below it: from 1, the
    // 28th step leads from about 0.250 to 0.238.
    while (cell.geometryTotal > settings.geometryBudget && cell.lodScale > settings.smallestLodScale) {
        FillCell(cell, cell.lodScale * kShrinkFactor);
        ComputeGeometryTotal(cell);
    }
}

void cWorldGeom::MoveResourcesToDirectory(WorldGeomCell& cell) {
    // SortByUse gets a copy of the ids, because MakeResident erases from the cell's own set during
    // the loop. A resource that does not fit is passed over and the next one tried.
    for (const int32_t id : SortByUse({cell.allResources.begin(), cell.allResources.end()})) {
        MakeResident(id, settings.residentBudget);
        ComputeTextureTotal(cell);
        if (cell.textureTotal < settings.textureBudget) {
            return;
        }
    }
}
