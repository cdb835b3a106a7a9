/*
 * Owns the storage behind model numbers: a fixed pool of objects for each model class, a table
 * that maps a number to an object in a pool, and a row of effect records. Lookups go through two
 * spans, which normally cover the arrays kept here but can be pointed at a game-data snapshot's
 * memory instead. Init must run before any model is added, because an empty table refuses every
 * number. The typed getters, the name searches and the vehicle tests all build on Get, so each of
 * them accepts a number that has no model.
 */
#include "streaming/modelinfo/ModelInfoStore.h"

#include "base/Convert.h"
#include "base/Hash.h"
#include "base/Log.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "world/collision/BuiltinModels.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr float kBuiltInDrawDistance = 80.0f;
constexpr std::string_view kBuiltInDictionary = "generic";

/// The models of one class, in the order of their definition.
template <typename T, size_t Capacity>
class ClassArray {
public:
    // A negative number becomes huge in the cast, so one comparison refuses both ends of the
    // range. Both checks come before the pool is touched, so a refused model uses up no entry.
    T* Add(int modelIndex, const char* className) {
        const std::span<CBaseModelInfo*> table = CModelInfoStore::GetTable();
        if (static_cast<size_t>(modelIndex) >= table.size()) {
            LogError("Model %d refused: there is no such model number", modelIndex);
            return nullptr;
        }
        if (count == Capacity) {
            LogError("Model %d refused: there is room for only %zu %s models", modelIndex, Capacity, className);
            return nullptr;
        }
        // The array never moves its entries, so the pointer stays good in the table. emplace also
        // destroys the object that an earlier level left in this entry, since ShutDownAll does
        // not.
        T* model = &entries[count++].emplace();
        table[static_cast<size_t>(modelIndex)] = model;
        return model;
    }

    // Shuts down the entries in use but leaves the objects in place until their entries are filled
    // again. It walks the pool and not the table, so it also reaches a model whose number was
    // defined a second time.
    void ShutDownAll() {
        for (std::optional<T>& entry : std::span(entries).first(count)) {
            entry->Shutdown();
        }
        count = 0;
    }

private:
    std::array<std::optional<T>, Capacity> entries;
    size_t count = 0;
};

// Capacities are counted for each class, apart from the 4900 numbers of the table: a class can be
// full while numbers are still free. The built-in models take 8 of the simple entries at each
// Init.
ClassArray<CSimpleModelInfo, 3885> gSimpleModels;
ClassArray<CTimeModelInfo, 385> gTimeModels;
ClassArray<CWeaponModelInfo, 37> gWeaponModels;
ClassArray<CElementGroupModelInfo, 10> gElementGroupModels;
ClassArray<CVehicleModelInfo, 110> gVehicleModels;
ClassArray<CPedModelInfo, 130> gPedModels;

std::array<CBaseModelInfo*, CModelInfoStore::kNumModels> gOwnTable{};
std::array<CModelEffect, CModelInfoStore::kMaxEffects> gOwnEffects;

// The whole span is the room there is; only the first gNumEffects records are in use.
std::span<CModelEffect> gEffectRecords = gOwnEffects; ///< In use or not.
size_t gNumEffects = 0;

// The collision shapes must stand in the same order as the model numbers, starting at CarDoor.
// Number 243, for example, gets the shape three places after CarDoor. The results of
// AddSimpleModel are used unchecked, which relies on Init having just emptied the pool.
void AddBuiltInModels() {
    for (int index = FixedModel::FirstBuiltIn; index <= FixedModel::LastBuiltIn; ++index) {
        const int shape = ToUnderlying(BuiltinCollision::CarDoor) + (index - FixedModel::FirstBuiltIn);
        CSimpleModelInfo* model = CModelInfoStore::AddSimpleModel(index);
        model->numElements = 1;
        model->lodDistances[0] = kBuiltInDrawDistance;
        model->SetTexDictionary(kBuiltInDictionary);
        model->SetColModel(&GetBuiltinCollisionModel(static_cast<BuiltinCollision>(shape)), false);
    }
}

// The cast is called on the model itself, so its class decides whether the answer is a pointer or
// null.
template <typename T>
T* GetAs(int modelIndex, T* (CBaseModelInfo::*cast)()) {
    CBaseModelInfo* model = CModelInfoStore::Get(modelIndex);
    return model != nullptr ? (model->*cast)() : nullptr;
}

// Goes by the type in the model's definition, not by its number. A number in the bike range that
// has no model gives false here, although IsBikeModelNumber accepts it.
bool IsVehicleOfType(int modelIndex, eVehicleType type) {
    const CVehicleModelInfo* model = CModelInfoStore::GetVehicle(modelIndex);
    return model != nullptr && model->vehicleType == type;
}

/// The lowest number from `first` to `last` whose model has this key, or -1.
int FindKey(uint32_t nameKey, int first, int last) {
    // Limits the range to valid numbers: -5 to 6000 is searched as 0 to 4899. If first lies beyond
    // last, nothing is searched and the answer is -1.
    for (int index = std::max(first, 0); index <= std::min(last, CModelInfoStore::kNumModels - 1); ++index) {
        const CBaseModelInfo* model = CModelInfoStore::Get(index);
        if (model != nullptr && model->nameKey == nameKey) {
            return index;
        }
    }
    return -1;
}

} // namespace

// The table has to be set between the two calls: Shutdown leaves it empty, and the built-in models
// could not be added to an empty one.
void CModelInfoStore::Init() {
    Shutdown();
    table = gOwnTable;
    AddBuiltInModels();
}

void CModelInfoStore::Shutdown() {
    gVehicleModels.ShutDownAll();
    gPedModels.ShutDownAll();
    gElementGroupModels.ShutDownAll();
    gWeaponModels.ShutDownAll();
    gTimeModels.ShutDownAll();
    gSimpleModels.ShutDownAll();
    gOwnTable.fill(nullptr);
    // With an empty span, Get answers null for every number and the Add methods refuse every model
    // until the next Init.
    table = {};
    gEffectRecords = gOwnEffects;
    gNumEffects = 0;
}

CSimpleModelInfo* CModelInfoStore::GetSimple(int modelIndex) {
    return GetAs(modelIndex, &CBaseModelInfo::AsSimple);
}

CTimeModelInfo* CModelInfoStore::GetTime(int modelIndex) {
    return GetAs(modelIndex, &CBaseModelInfo::AsTime);
}

CWeaponModelInfo* CModelInfoStore::GetWeapon(int modelIndex) {
    return GetAs(modelIndex, &CBaseModelInfo::AsWeapon);
}

CElementGroupModelInfo* CModelInfoStore::GetElementGroup(int modelIndex) {
    return GetAs(modelIndex, &CBaseModelInfo::AsElementGroup);
}

CVehicleModelInfo* CModelInfoStore::GetVehicle(int modelIndex) {
    return GetAs(modelIndex, &CBaseModelInfo::AsVehicle);
}

CPedModelInfo* CModelInfoStore::GetPed(int modelIndex) {
    return GetAs(modelIndex, &CBaseModelInfo::AsPed);
}

// The null test matters because a search for null would stop at the first unused number and return
// that.
int CModelInfoStore::IndexOf(const CBaseModelInfo* model) {
    const auto found = std::find(table.begin(), table.end(), model);
    return model != nullptr && found != table.end() ? static_cast<int>(found - table.begin()) : -1;
}

CSimpleModelInfo* CModelInfoStore::AddSimpleModel(int modelIndex) {
    return gSimpleModels.Add(modelIndex, "simple");
}

CTimeModelInfo* CModelInfoStore::AddTimeModel(int modelIndex) {
    return gTimeModels.Add(modelIndex, "time");
}

CWeaponModelInfo* CModelInfoStore::AddWeaponModel(int modelIndex) {
    return gWeaponModels.Add(modelIndex, "weapon");
}

CElementGroupModelInfo* CModelInfoStore::AddElementGroupModel(int modelIndex) {
    return gElementGroupModels.Add(modelIndex, "hierarchical");
}

CVehicleModelInfo* CModelInfoStore::AddVehicleModel(int modelIndex) {
    return gVehicleModels.Add(modelIndex, "vehicle");
}

CPedModelInfo* CModelInfoStore::AddPedModel(int modelIndex) {
    return gPedModels.Add(modelIndex, "pedestrian");
}

CBaseModelInfo* CModelInfoStore::FindByName(std::string_view name, int* modelIndex) {
    return FindByKey(NameKeyUpperCrc(name), modelIndex);
}

// When nothing is found, -1 goes on to Get, which turns it into null.
CBaseModelInfo* CModelInfoStore::FindByKey(uint32_t nameKey, int* modelIndex) {
    const int found = FindKey(nameKey, 0, kNumModels - 1);
    if (found >= 0 && modelIndex != nullptr) {
        *modelIndex = found;
    }
    return Get(found);
}

CBaseModelInfo* CModelInfoStore::FindByNameInRange(std::string_view name, int first, int last) {
    return Get(FindKey(NameKeyUpperCrc(name), first, last));
}

bool CModelInfoStore::IsCarModel(int modelIndex) {
    return IsVehicleOfType(modelIndex, eVehicleType::Car);
}

bool CModelInfoStore::IsBoatModel(int modelIndex) {
    return IsVehicleOfType(modelIndex, eVehicleType::Boat);
}

bool CModelInfoStore::IsPlaneModel(int modelIndex) {
    return IsVehicleOfType(modelIndex, eVehicleType::Plane);
}

bool CModelInfoStore::IsBikeModel(int modelIndex) {
    return IsVehicleOfType(modelIndex, eVehicleType::Bike);
}

CModelEffect* CModelInfoStore::AddEffect(CBaseModelInfo& model) {
    if (gNumEffects == gEffectRecords.size()) {
        LogError("Effect of model %s refused: there is room for only %zu effects", model.GetName(), gNumEffects);
        return nullptr;
    }
    CModelEffect* effect = &gEffectRecords[gNumEffects];
    // The count grows only after the model has accepted the record, so a refused record goes to
    // the next caller. An accepted one is then reset, as it may still hold values from before.
    if (!model.AddEffect(effect)) {
        LogError("Effect of model %s refused: it has too many, or they are not listed together", model.GetName());
        return nullptr;
    }
    ++gNumEffects;
    *effect = {};
    return effect;
}

// Goes through the current table, adopted or not, so that no model keeps pointing at records that
// are about to be handed out again.
void CModelInfoStore::ClearAllEffects() {
    gEffectRecords = gOwnEffects;
    gNumEffects = 0;
    for (CBaseModelInfo* model : table) {
        if (model != nullptr) {
            model->ClearEffects();
        }
    }
}

std::span<CModelEffect> CModelInfoStore::GetEffectStore() {
    return gEffectRecords.first(gNumEffects);
}

// Uses the caller's memory without copying it, so that memory must outlive its use here. The span
// is exactly as long as the count: after 300 adopted records AddEffect finds no room, until
// ClearAllEffects or Shutdown brings back the store's own array.
void CModelInfoStore::SetEffectStore(int count, CModelEffect* snapshotEffects) {
    gNumEffects = static_cast<size_t>(std::clamp(count, 0, kMaxEffects));
    gEffectRecords = {snapshotEffects, gNumEffects};
}

// The table is used where it lies and must stay alive while the store refers to it. Render
// callbacks are addresses of program code, which a snapshot cannot be relied on to carry from one
// run to another, so vehicles that already have a group get theirs set again.
void CModelInfoStore::AdoptTable(int count, CBaseModelInfo** snapshotTable) {
    table = {snapshotTable, static_cast<size_t>(std::clamp(count, 0, kNumModels))};
    for (CBaseModelInfo* model : table) {
        CVehicleModelInfo* vehicle = model != nullptr ? model->AsVehicle() : nullptr;
        if (vehicle != nullptr && vehicle->group != nullptr) {
            vehicle->SetElementCallbacks();
        }
    }
}
