// The world-geometry builder: which placed things go into a level, and their variants.

#include "render/world/WorldGeom.h"

#include "base/Log.h"
#include "base/StringUtil.h"
#include "host/LevelState.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "traffic/LiftBridge.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <utility>

namespace {

/// From a cell's centre to the four points that decide which levels it belongs to.
constexpr CVector2D kLevelProbe{60.0f, 51.96f};

constexpr float kPartnerSearchRadius = 100.0f;
constexpr size_t kMaxPartnersFound = 16;
// The search starts from this value, so a partner at least this far away would not replace the
// entity's own position.
constexpr float kNoPartnerDistance = 10000.0f;

/// A model that the game moves, and the slots of its first two levels of detail.
struct MovableModel {
    ModelEntry entry{};
    std::array<int32_t, 2> slots{};
};
// The slots double as instance ids and as indices into `slotOffsets`, so no two entries may share
// one.
constexpr MovableModel kMovableModels[] = {
    {ModelEntry::BridgeLiftSection, {0, 3}}, {ModelEntry::BridgeLiftWeight, {1, 4}},
    {ModelEntry::BridgeLiftRoad, {2, 5}},    {ModelEntry::CrusherCrane, {6, 7}},
    {ModelEntry::SpareCrane1, {8, 9}},       {ModelEntry::SpareCrane2, {10, 11}},
    {ModelEntry::SpareCrane3, {12, 13}},     {ModelEntry::SpareCrane4, {14, 15}},
    {ModelEntry::SpareCrane5, {16, 17}},
};

// One probe point inside the level is enough, so a cell on a border can belong to two levels.
// Underground has no area of its own on the map and takes every cell.
bool IsCellOfLevel(const WorldCell& cell, int32_t level) {
    if (level == kLevelUnderground) {
        return true;
    }
    const CVector origin = cell.GetOrigin();
    for (const float x : {-kLevelProbe.x, kLevelProbe.x}) {
        for (const float y : {-kLevelProbe.y, kLevelProbe.y}) {
            if (CZoneTable::FindLevelAtPoint(origin + CVector(x, y, 0.0f)) == level) {
                return true;
            }
        }
    }
    return false;
}

/// A far stand-in is measured from the building that it stands in for, so that the two change over together.
CVector FindReferencePosition(const CEntity& entity, const CSimpleModelInfo& model) {
    // The entity's own position remains the answer for ordinary models, for big ones without a
    // partner model, and when no partner stands within the search radius.
    CVector reference = entity.GetPosition();
    if (!model.IsBigModel() || model.partner == nullptr) {
        return reference;
    }
    std::array<CEntity*, kMaxPartnersFound> found{};
    const int count =
        CWorldGrid::CollectEntitiesOfModelNearPoint(CModelInfoStore::IndexOf(model.partner), entity.GetPosition(),
                                                    kPartnerSearchRadius, {.buildings = true}, found);
    float nearest = kNoPartnerDistance;
    for (const CEntity* partner : std::span(found).first(count)) {
        const float distance = Distance(partner->GetPosition(), entity.GetPosition());
        if (distance < nearest) {
            nearest = distance;
            reference = partner->GetPosition();
        }
    }
    return reference;
}

void PackInstance(WorldGeomInstance& instance, const CMatrix& matrix, const WorldGeomResource& resource) {
    instance.resourceId = resource.id;
    // The resource's scale and offset are folded into the matrix: a mesh vertex v lands at matrix
    // * (v * scale + offset), so the placement is only right for this one resource.
    instance.placement = {matrix.right * resource.scale.x, matrix.forward * resource.scale.y,
                          matrix.up * resource.scale.z, matrix.TransformPoint(resource.offset)};
    const CVector centre = matrix.TransformPoint(resource.sphereCentre);
    instance.sphere.SetCentre(centre);
    instance.sphere.radius = RoundUpRadiusToHalf(centre, resource.sphereRadius);
}

bool FitsByte(int32_t value, int32_t limit = UINT8_MAX) {
    return value >= 0 && value <= limit;
}

} // namespace

cWorldGeom::cWorldGeom() : level(gCurrentLevel), cells(kNumGridCells) {
    for (int32_t column = 0; column < WorldCell::kNumColumns; ++column) {
        for (int32_t row = 0; row < WorldCell::kNumRows; ++row) {
            cells[GetCellIndex({column, row})].position = {column, row};
        }
    }
}

size_t cWorldGeom::GetCellIndex(const WorldCell& cell) {
    // Columns are the outer step, so the cells of one column lie next to each other. Neither
    // coordinate is checked here; callers must pass a cell of the grid.
    return static_cast<size_t>(cell.column * WorldCell::kNumRows + cell.row);
}

void cWorldGeom::Fail(const std::string& reason) {
    // Only the first reason is logged. Nothing clears `failed` again, so from then on each build
    // step returns false.
    if (!std::exchange(failed, true)) {
        LogError("The world geometry of level %d cannot be built: %s", level, reason.c_str());
    }
}

bool cWorldGeom::BuildAll(WorldBuildStep step) {
    if (step == WorldBuildStep::None) {
        return !failed;
    }
    if (GetLevelFileName(level, "").empty()) {
        Fail("there is no such level");
    }
    if (failed) {
        return false;
    }

    // The bridge's parts must stand at one known place.
    CLiftBridge::SetState(LiftBridgeState::HeldDown);
    CLiftBridge::Update();
    // The game may have moved to another level since the builder was created; the builder keeps to
    // its own.
    gCurrentLevel = level;
    MarkLevelCells();

    if (step == WorldBuildStep::Gather) {
        Gather();
    } else {
        BuildLevel();
        WriteLevelFiles();
    }
    return !failed;
}

void cWorldGeom::MarkLevelCells() {
    for (WorldGeomCell& cell : GetGridCells()) {
        cell.inLevel = IsCellOfLevel(cell.position, level);
    }
}

void cWorldGeom::Gather() {
    // This must come first: TakeInstanceId looks up the slots, and the serial numbers start behind
    // them.
    AssignMovableSlots();
    const auto gatherBuilding = [this](CEntity& building) {
        const CSimpleModelInfo* model = CModelInfoStore::GetSimple(building.modelIndex);
        // An ordinary building gives one instance for each level of detail. Big models are passed
        // over here, and the level lists below are taken at level of detail 0 only.
        for (int32_t lod = 0; model != nullptr && !model->IsBigModel() && lod < model->numElements; ++lod) {
            GatherInstance(building, lod);
        }
    };
    for (CBuilding* building : *CPools::BuildingPool) {
        gatherBuilding(*building);
    }
    for (CTreadable* treadable : *CPools::TreadablePool) {
        gatherBuilding(*treadable);
    }
    // Dummies and objects do not become instances. Only their models are noted, so that the
    // resources are at hand when such a thing appears.
    for (CDummy* dummy : *CPools::DummyPool) {
        GatherDynamicModel(*dummy);
    }
    for (CObject* object : *CPools::ObjectPool) {
        GatherDynamicModel(*object);
    }
    for (int list = 0; list < CWorldGrid::kNumLevelLists; ++list) {
        for (CEntity* entity : CEntityListWalk(CWorldGrid::GetLevelList(list))) {
            GatherInstance(*entity, 0);
        }
    }
}

void cWorldGeom::AssignMovableSlots() {
    for (const MovableModel& movable : kMovableModels) {
        for (size_t lod = 0; lod < movable.slots.size(); ++lod) {
            // If two entries resolve to the same model, the first one keeps its slot.
            movableSlots.try_emplace({CModelIndices::Get(movable.entry), lod}, movable.slots[lod]);
        }
    }
    instanceSerial = kNumWorldSlots;
}

void cWorldGeom::GatherInstance(CEntity& entity, int32_t lod) {
    WorldGeomInstance instance;
    if (MakeInstance(entity, instance, lod)) {
        AppendWithParts(instances, instance);
    }
}

void cWorldGeom::GatherDynamicModel(CEntity& entity) {
    const CBaseModelInfo* model = entity.GetModelInfo();
    WorldGeomInstance unused;
    // The instance is made for its checks and for the mesh resource that comes with it, then
    // dropped. The id that it took is not given to anything else, unless it is a movable model's
    // slot.
    if (model != nullptr && model->type == ModelInfoType::Simple && MakeInstance(entity, unused, 0)) {
        AddDynamicModel(entity.modelIndex);
    }
}

// The opaque mesh comes first and its alpha and decal parts directly behind it, alike in
// everything but the resource. AddReplacement relies on that order. `instance` must not be an
// element of `list`, since the first push may move the elements.
void cWorldGeom::AppendWithParts(std::vector<WorldGeomInstance>& list, const WorldGeomInstance& instance) const {
    list.push_back(instance);
    const WorldGeomResource& resource = resources[instance.resourceId];
    for (const int32_t partId : {resource.alphaPartId, resource.decalPartId}) {
        // Id 0 stands for "no such part", so the resource with id 0 can never be a part.
        if (partId != 0) {
            list.emplace_back(instance).resourceId = partId;
        }
    }
}

// The tests come before anything is created, so an entity outside the level leaves neither a
// resource nor a used-up id behind.
bool cWorldGeom::MakeInstance(CEntity& entity, WorldGeomInstance& instance, int32_t lod) {
    const CSimpleModelInfo* model = CModelInfoStore::GetSimple(entity.modelIndex);
    if (model == nullptr) {
        return false;
    }
    instance.referencePosition = FindReferencePosition(entity, *model);
    if (!IsSeenInLevel(entity, *model, instance.referencePosition, lod)) {
        return false;
    }
    const WorldGeomResource* resource = MakeMeshResource(entity.modelIndex, lod, true);
    if (resource == nullptr) {
        return false;
    }

    if (const CTimeModelInfo* timed = CModelInfoStore::GetTime(entity.modelIndex)) {
        // The off hour shares the selector with `kHourBit` and must leave that bit alone. A model
        // shown from 20 to 6 gets the selector `kHourBit | 6` and the value 20;
        // ComputeTextureTotal takes them apart again. Fail does not leave the method, hence the
        // mask on the next assignment.
        if (!FitsByte(timed->hourOn) || !FitsByte(timed->hourOff, WorldCondition::kHourBit - 2)) {
            Fail(FormatString("model %s has impossible hours", model->GetName()));
        }
        instance.condition = {WorldCondition::kHourBit | (timed->hourOff & UINT8_MAX), timed->hourOn};
    }
    instance.entity = &entity;
    instance.lod = lod;
    instance.visible = entity.flags.Test(EntityFlag::Visible);
    instance.inEveryLevel = entity.level == kEveryLevel;
    instance.id = static_cast<uint16_t>(TakeInstanceId({entity.modelIndex, lod}, *resource));
    PackInstance(instance, entity.matrix, *resource);
    // PackInstance must have run by now, because the range is looked up through the instance's
    // resource id.
    UpdateInstanceRange(instance, 1.0f);
    return true;
}

bool cWorldGeom::IsSeenInLevel(const CEntity& entity, const CSimpleModelInfo& model, const CVector& reference,
                               int32_t lod) const {
    const bool underground = model.flags.Test(SimpleModelFlag::Underground);
    if (level == kLevelUnderground) {
        // An ordinary model counts as underground too when it stands in a zone marked so. Above
        // ground only the model's own flag shuts it out.
        return underground || (CAttributeZones::GetFlagsAt(entity.GetPosition()) & ZoneAttribute::Underground) != 0;
    }
    if (underground) {
        return false;
    }
    if (model.IsBigModel() && entity.level != kEveryLevel) {
        const int zoneLevel = CZoneTable::FindLevelAtPoint(reference);
        if (zoneLevel != kLevelNone && zoneLevel != level) {
            return false;
        }
    }
    bool seen = false;
    // The entity itself may stand outside the level: it belongs as soon as one of the level's
    // cells lies within its full draw distance.
    ForEachCellWithin(reference, GetCellDrawDistance(model, lod, 1.0f),
                      [&](size_t index) { seen = seen || cells[index].inLevel; });
    return seen;
}

int32_t cWorldGeom::TakeInstanceId(const ModelAndLod& key, const WorldGeomResource& resource) {
    // All instances of a movable model at one level of detail share the slot's id, and the offset
    // kept is that of the latest one.
    if (const auto slot = movableSlots.find(key); slot != movableSlots.end()) {
        slotOffsets[slot->second] = resource.offset;
        return slot->second;
    }
    if (instanceSerial > WorldInstance::kMaxId) {
        Fail("it has too many instances");
    }
    return instanceSerial++;
}

/// Visits the grid cells whose centres are nearer to the point than `distance`, on the ground plane.
void cWorldGeom::ForEachCellWithin(const CVector& point, float distance,
                                   const std::function<void(size_t)>& visit) const {
    // The rectangle is one cell larger than the distance on each side, so that no centre in reach
    // is missed; the exact test below drops the surplus. The loops clamp it to the grid, so a
    // point outside the city is allowed.
    const CVector reach(distance + WorldCell::kColumnWidth, distance + WorldCell::kRowHeight, 0.0f);
    const WorldCell first = WorldCell::At(point - reach);
    const WorldCell last = WorldCell::At(point + reach);
    for (int32_t column = std::max(first.column, 0); column <= std::min(last.column, WorldCell::kNumColumns - 1);
         ++column) {
        for (int32_t row = std::max(first.row, 0); row <= std::min(last.row, WorldCell::kNumRows - 1); ++row) {
            if (Distance(WorldCell{column, row}.GetCentre(), point.XY()) < distance) {
                visit(GetCellIndex({column, row}));
            }
        }
    }
}

void cWorldGeom::RecordVariant(int32_t area, int32_t value, bool negate) {
    if (instances.empty()) {
        return;
    }
    if (area < 0 || area >= kNumWorldAreas || !FitsByte(value)) {
        Fail(FormatString("area %d cannot have a variant %d", area, value));
        return;
    }
    // Value 0 is the area's state at the gathering, and `value` the state that the world shows
    // now.
    const WorldGeomCondition original{WorldGeomCondition::OfArea(area, negate), 0};
    const WorldGeomCondition changed{original.selector, value};
    // The cells of the level are judged at the height shift of this moment, as in the gathering.
    MarkLevelCells();

    std::vector<WorldGeomInstance> replacements;
    CVector lastPosition;
    for (WorldGeomInstance& instance : instances) {
        CEntity* entity = instance.entity.Get();
        if (entity == nullptr) {
            continue;
        }
        const bool visible = entity->flags.Test(EntityFlag::Visible);
        // A thing that has appeared since the gathering exists only under `changed`, one that has
        // vanished only under `original`. With area 3 and value 2, a newly hidden wall stays for
        // value 0 alone. An instance that already has a condition, such as hours, keeps it.
        if (visible != instance.visible && instance.condition.IsAlways()) {
            instance.condition = visible ? changed : original;
        }
        const bool swapped = entity->modelIndex != resources[instance.resourceId].modelIndex;
        // An instance already tied to `original` is accepted as well, so one building can have a
        // different model for each of several values. Replacements from earlier variants carry
        // another condition and are not replaced again.
        if (swapped && (instance.condition.IsAlways() || instance.condition == original) &&
            AddReplacement(replacements, *entity, instance.lod, changed)) {
            // Only done once the replacement exists; otherwise the old model would vanish with
            // nothing in its place.
            instance.condition = original;
            lastPosition = entity->GetPosition();
        }
    }

    // Added after the loop, since growing `instances` inside it would invalidate the iteration.
    instances.insert(instances.end(), replacements.begin(), replacements.end());
    if (negate && !replacements.empty()) {
        // Variant cells go behind the grid, so grid indices stay valid. The cell is placed at the
        // last thing replaced, and its position is not clamped, hence the check below.
        WorldGeomCell& cell = cells.emplace_back();
        cell.position = WorldCell::At(lastPosition);
        cell.variant = changed;
        if (!FitsByte(cell.position.column) || !FitsByte(cell.position.row)) {
            Fail(FormatString("a variant of area %d lies outside the city", area));
        }
    }
}

/// False when the entity's new model is not part of the level.
bool cWorldGeom::AddReplacement(std::vector<WorldGeomInstance>& replacements, CEntity& entity, int32_t lod,
                                const WorldGeomCondition& condition) {
    // The old model's alpha and decal shares follow its opaque one, and are replaced with it.
    if (!replacements.empty() && replacements.back().entity.Get() == &entity && replacements.back().lod == lod) {
        // True makes the caller put this share under the original condition too, although its
        // substitute was added along with the opaque one.
        return true;
    }
    WorldGeomInstance fresh;
    if (!MakeInstance(entity, fresh, lod)) {
        return false;
    }
    // Set between the two calls: MakeInstance may have written an hour window, and AppendWithParts
    // copies the condition to the parts.
    fresh.condition = condition;
    AppendWithParts(replacements, fresh);
    return true;
}
