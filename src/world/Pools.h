#pragma once

#include "base/FixedPool.h"

#include <cstdint>

class CBuilding;
class CDummy;
class CObject;
class CPed;
class CTreadable;
class CVehicle;
struct CEntityListNode;
struct CPositionalSound;
struct CSectorEntry;

/// The pools in which everything in the world lives. Each record type allocates from its own.
class CPools {
public:
    /// Creates the pools, empty, in place of any earlier ones.
    static void Initialise();
    /// Frees the pools. Records still in them are not destructed.
    static void Shutdown();

    // A pointer from outside its pool gives -1; a handle that is not valid gives null.
    static int32_t GetPedHandle(const CPed* ped) { return PedPool->GetHandle(ped); }
    static int32_t GetVehicleHandle(const CVehicle* vehicle) { return VehiclePool->GetHandle(vehicle); }
    static int32_t GetObjectHandle(const CObject* object) { return ObjectPool->GetHandle(object); }
    static CPed* GetPedFromHandle(int32_t handle) { return PedPool->GetFromHandle(handle); }
    static CVehicle* GetVehicleFromHandle(int32_t handle) { return VehiclePool->GetFromHandle(handle); }
    static CObject* GetObjectFromHandle(int32_t handle) { return ObjectPool->GetFromHandle(handle); }

    /// Empties a slot of the object pool, so that a saved object can be restored into it: debris and projectiles are
    /// deleted, anything else moves to another slot. False when the object could not be moved and is still there.
    static bool FreeObjectSlot(int32_t index);

    // Null until `Initialise`.
    static inline CFixedPool<CPed>* PedPool = nullptr;
    static inline CFixedPool<CVehicle>* VehiclePool = nullptr;
    static inline CFixedPool<CObject>* ObjectPool = nullptr;
    static inline CFixedPool<CPositionalSound>* AudioScriptObjectPool = nullptr;

    // When the level comes from a game-data snapshot, these come with it.
    static inline CFixedPool<CEntityListNode>* EntityListNodePool = nullptr;
    static inline CFixedPool<CSectorEntry>* EntitySectorLinkPool = nullptr;
    static inline CFixedPool<CBuilding>* BuildingPool = nullptr;
    static inline CFixedPool<CTreadable>* TreadablePool = nullptr;
    static inline CFixedPool<CDummy>* DummyPool = nullptr;
};
