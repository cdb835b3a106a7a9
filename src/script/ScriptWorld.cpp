// What the script changes in the world and must be able to undo: swapped and hidden buildings, and its markers.

#include "effects/marks/WorldMarkers.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/Building.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

#include <algorithm>

namespace {

// Bounds how many buildings of the model one search can compare.
constexpr size_t kMaxSwapCandidates = 16;

constexpr int kSphereGenerationShift = 16;
// Keeps the upper half of a handle below 65535, so that no valid handle equals kNoScriptHandle.
constexpr uint16_t kLastSphereGeneration = 65534;
constexpr RgbaColour kSphereColour{255, 255, 128, 228};
constexpr uint16_t kSpherePulsePeriodMs = 2048;
constexpr float kSpherePulseFraction = 0.1f;

// Asks the sectors first, then the list of kLevelNone, then that of the level at the point; each
// list is searched only while nothing has been found.
CBuilding* FindNearestBuilding(int32_t model, const CVector& point, float radius) {
    std::array<CEntity*, kMaxSwapCandidates> found = {};
    int count = CWorldGrid::CollectEntitiesOfModelNearPoint(model, point, radius, {.buildings = true}, found);
    // Buildings that are seen from afar are in no sector.
    for (const int level : {int{kLevelNone}, CZoneTable::FindLevelAtPoint(point)}) {
        if (count == 0) {
            count = CWorldGrid::CollectEntitiesOfModelInList(model, CWorldGrid::GetLevelList(level), point, radius,
                                                             true, found);
        }
    }

    // Nothing farther than twice the radius; a later candidate must be strictly nearer.
    CBuilding* nearest = nullptr;
    float nearestDistance = 2.0f * radius;
    for (CEntity* candidate : std::span(found).first(count)) {
        const float distance = Distance(candidate->GetPosition(), point);
        const bool nearer = nearest == nullptr ? distance <= nearestDistance : distance < nearestDistance;
        // The test must stay ahead of the cast, which is valid for buildings alone.
        if (candidate->IsBuilding() && nearer) {
            nearest = static_cast<CBuilding*>(candidate);
            nearestDistance = distance;
        }
    }
    return nearest;
}

/// Null finds a free entry.
ScriptModelSwap* FindSwapOf(const CBuilding* building) {
    for (ScriptModelSwap& swap : CScriptEngine::ModelSwaps) {
        if (swap.building.Get() == building) {
            return &swap;
        }
    }
    return nullptr;
}

// Keeps one row per building, with the model it had before its first swap. Going from model 5 to 6
// and then to 7 leaves current 7 and original 5; going back to 5 frees the row, since nothing is
// left to undo.
void RecordSwap(CBuilding& building, int32_t from, int32_t to) {
    if (ScriptModelSwap* earlier = FindSwapOf(&building)) {
        earlier->currentModel = to;
        if (to == earlier->originalModel) {
            *earlier = {};
        }
    } else if (ScriptModelSwap* free = FindSwapOf(nullptr)) {
        *free = {&building, to, from};
    }
}

} // namespace

void CScriptEngine::SwapBuildingModel(int32_t from, int32_t to, const CVector& point, float radius) {
    // An unknown model is refused before the world is searched, so neither the building nor the
    // table changes.
    if (CModelInfoStore::Get(to) == nullptr) {
        return;
    }
    if (CBuilding* building = FindNearestBuilding(from, point, radius)) {
        building->ReplaceModel(to);
        // The search matched on this model, so it is what the building showed until now and can
        // serve as the original in a new row.
        RecordSwap(*building, from, to);
    }
}

// Works on the buildings directly and not through SwapBuildingModel, so no new rows are recorded
// while the table is being emptied.
void CScriptEngine::UndoModelSwaps() {
    for (ScriptModelSwap& swap : ModelSwaps) {
        if (swap.building != nullptr) {
            swap.building->ReplaceModel(swap.originalModel);
        }
        swap = {};
    }
}

void CScriptEngine::RestoreHiddenEntities() {
    for (WatchedPtr<CEntity>& entity : HiddenEntities) {
        if (entity != nullptr) {
            entity->flags.Set(EntityFlag::Visible);
            // Releases the row, so a second call will not show an entity that has been hidden by
            // other means since.
            entity = nullptr;
        }
    }
}

// The handle joins the row and its generation: row 3 in generation 2 gives 2 * 65536 + 3 = 131075.
// Returns kNoScriptHandle when all rows are in use.
int32_t CScriptEngine::AddScriptSphere(uint32_t markerKey, const CVector& position, float radius) {
    for (uint32_t index = 0; index < ScriptSpheres.size(); ++index) {
        ScriptSphere& sphere = ScriptSpheres[index];
        if (!sphere.inUse) {
            sphere.inUse = true;
            // A new generation for each use makes handles from earlier uses of the row fail to
            // match. It wraps to 1, not 0.
            sphere.generation = sphere.generation >= kLastSphereGeneration ? 1 : sphere.generation + 1;
            // Adding the row keeps spheres made with the same key from sharing a marker.
            sphere.markerId = markerKey + index;
            sphere.position = {position.x, position.y, position.z, 1.0f};
            sphere.radius = radius;
            return static_cast<int32_t>(index | uint32_t{sphere.generation} << kSphereGenerationShift);
        }
    }
    return kNoScriptHandle;
}

void CScriptEngine::RemoveScriptSphere(int32_t handle) {
    const auto index = static_cast<uint16_t>(handle);
    // Shifted as unsigned because generations from 32768 up make the handle negative.
    const uint32_t generation = static_cast<uint32_t>(handle) >> kSphereGenerationShift;
    // A stale handle, or kNoScriptHandle, is ignored. The generation is left as it is, for
    // AddScriptSphere to raise.
    if (index < ScriptSpheres.size() && ScriptSpheres[index].generation == generation) {
        ScriptSpheres[index].inUse = false;
    }
}

// Places the markers anew on each call under their fixed ids. Removing a sphere merely stops this
// renewal.
void CScriptEngine::DrawScriptSpheres() {
    for (const ScriptSphere& sphere : ScriptSpheres) {
        if (sphere.inUse) {
            CWorldMarkers::PlaceTriple(sphere.markerId, MarkerType::Cylinder, sphere.position, kSphereColour,
                                       kSpherePulsePeriodMs, sphere.radius, kSpherePulseFraction);
        }
    }
}
