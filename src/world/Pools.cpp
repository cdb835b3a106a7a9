#include "world/Pools.h"

#include "audio/PositionalSound.h"
#include "gameplay/weapons/ProjectileList.h"
#include "peds/CivilianPed.h"
#include "peds/CopPed.h"
#include "peds/EmergencyPed.h"
#include "peds/player/PlayerPed.h"
#include "streaming/DataMode.h"
#include "vehicles/Boat.h"
#include "vehicles/Ferry.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/EntityList.h"
#include "world/Sector.h"
#include "world/WorldGrid.h"
#include "world/objects/CutsceneObject.h"
#include "world/objects/DummyObject.h"
#include "world/objects/Projectile.h"
#include "world/objects/SpikeStrip.h"

#include <algorithm>
#include <typeinfo>

namespace {

constexpr int32_t kNumPeds = 70;
constexpr int32_t kNumVehicles = 70;
constexpr int32_t kNumObjects = 475;
constexpr int32_t kNumListNodes = 30100;
constexpr int32_t kNumSectorLinks = 4000;
constexpr int32_t kNumBuildings = 6757;
constexpr int32_t kNumTreadables = 1300;
constexpr int32_t kNumDummies = 3000;
constexpr int32_t kNumPositionalSounds = 192;

/// Whether the level's own pools were made here, rather than adopted from a snapshot.
bool gOwnsLevelPools = false;

/// A pool whose records fit `Base` and each of `Kinds`.
template <typename Base, typename... Kinds>
CFixedPool<Base>* NewPool(int32_t capacity) {
    static_assert(((alignof(Kinds) <= alignof(Base)) && ...));
    return new CFixedPool<Base>(capacity, std::max({sizeof(Base), sizeof(Kinds)...}));
}

/// A pool that came with a game-data snapshot stays: it lives as long as the run, and the level uses it again.
template <typename T>
void DropPool(CFixedPool<T>*& pool, bool owned = true) {
    if (owned) {
        delete pool;
        pool = nullptr;
    }
}

} // namespace

void CPools::Initialise() {
    Shutdown();
    PedPool = NewPool<CPed, CCivilianPed, CCopPed, CEmergencyPed, CPlayerPed>(kNumPeds);
    VehiclePool = NewPool<CVehicle, CAutomobile, CBike, CBoat, CFerry, CHeli, CPlane, CTrain>(kNumVehicles);
    ObjectPool = NewPool<CObject, CCutsceneObject, CProjectile, CStingerSegment>(kNumObjects);
    if (gDataMode.loadFromTextFiles) {
        EntityListNodePool = NewPool<CEntityListNode>(kNumListNodes);
        EntitySectorLinkPool = NewPool<CSectorEntry>(kNumSectorLinks);
        BuildingPool = NewPool<CBuilding>(kNumBuildings);
        TreadablePool = NewPool<CTreadable>(kNumTreadables);
        DummyPool = NewPool<CDummy, CDummyObject>(kNumDummies);
        gOwnsLevelPools = true;
    }
    AudioScriptObjectPool = NewPool<CPositionalSound>(kNumPositionalSounds);
}

void CPools::Shutdown() {
    DropPool(PedPool);
    DropPool(VehiclePool);
    DropPool(ObjectPool);
    DropPool(EntityListNodePool, gOwnsLevelPools);
    DropPool(EntitySectorLinkPool, gOwnsLevelPools);
    DropPool(BuildingPool, gOwnsLevelPools);
    DropPool(TreadablePool, gOwnsLevelPools);
    DropPool(DummyPool, gOwnsLevelPools);
    DropPool(AudioScriptObjectPool);
    gOwnsLevelPools = false;
}

bool CPools::FreeObjectSlot(int32_t index) {
    CObject* object = ObjectPool->GetAt(index);
    if (object == nullptr) {
        return true;
    }
    if (object->ownerKind == ObjectOwnerKind::Temporary) {
        CWorldGrid::DestroyEntity(object);
        return true;
    }
    if (CProjectileList::RemoveByObject(object)) {
        return true;
    }

    // The derived kinds have fields that a plain object cannot take over.
    CObject* moved = typeid(*object) == typeid(CObject) ? new CObject : nullptr;
    if (moved == nullptr) {
        return false;
    }
    CWorldGrid::RemoveEntity(object);
    *moved = *object;
    moved->m_firstWatch = nullptr;
    moved->matrix.TakeAttachment(object->matrix);
    CWorldGrid::AddEntity(moved);

    // The instance and the references on the two models now belong to the copy.
    object->renderObject = nullptr;
    object->colourSourceModel = -1;
    delete object;
    return true;
}
