/*
 * Keeps a fixed table of kind and handle pairs, and stops the listed entities from moving while
 * the collision areas below them are not loaded. Process looks up every entry each time and sets
 * or lifts the hold through Freeze and Unfreeze, which keep the WaitingForArea flag and the moving
 * list in step. Entries hold handles rather than pointers, so an entity that has gone is simply
 * passed over.
 */
#include "script/MissionCleanupList.h"

#include "host/LevelState.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/objects/Object.h"

namespace {

bool IsGroundLoadedUnder(const CEntity& entity) {
    const int level = CZoneTable::FindLevelAtPoint(entity.GetPosition());
    // A point that lies in no level is judged by the current level instead.
    return CCollisionAreaStore::AreAreasLoadedFor(level != kLevelNone ? level : gCurrentLevel);
}

bool IsFrozen(const CEntity& entity) {
    return entity.flags.Test(EntityFlag::WaitingForArea);
}

void Freeze(CPhysical& entity) {
    if (!entity.IsStatic()) {
        entity.UnlinkFromMovingList();
    }
    entity.flags.Set(EntityFlag::WaitingForArea);
}

void Unfreeze(CPhysical& entity) {
    if (IsFrozen(entity)) {
        entity.flags.Clear(EntityFlag::WaitingForArea);
        // The flag is cleared before this test, and an entity that is still static stays off the
        // moving list.
        if (!entity.IsStatic()) {
            entity.LinkToMovingList();
        }
    }
}

bool NeedsNoGround(const CVehicle& vehicle) {
    // Either the type or the handling class is enough, so a vehicle of another type that handles
    // like a boat is exempt too.
    if (vehicle.vehicleType == eVehicleType::Heli || vehicle.vehicleType == eVehicleType::Plane) {
        return true;
    }
    const eHandlingClass kind = vehicle.GetHandlingClass();
    return kind == eHandlingClass::Heli || kind == eHandlingClass::Boat || kind == eHandlingClass::Plane;
}

void HoldVehicleOrObject(CPhysical& entity) {
    if (IsGroundLoadedUnder(entity)) {
        Unfreeze(entity);
    } else if (!entity.IsVehicle() || !NeedsNoGround(*entity.AsVehicle())) {
        Freeze(entity);
    }
}

/// A ped follows what it sits in or stands on.
void HoldPed(CPed& ped) {
    // For an occupant the ground is not checked at all; the vehicle alone decides.
    if (const CVehicle* vehicle = ped.OccupiedVehicle()) {
        vehicle->IsStatic() ? Freeze(ped) : Unfreeze(ped);
        return;
    }
    const CPhysical* carrier = ped.ground.entity;
    // Two mixed cases change nothing: loaded ground with a static carrier, and unloaded ground
    // with a moving one. A ped on a moving boat over unloaded ground is therefore not frozen.
    if (IsGroundLoadedUnder(ped)) {
        if (carrier == nullptr || !carrier->IsStatic()) {
            Unfreeze(ped);
        }
    } else if (carrier == nullptr || carrier->IsStatic()) {
        Freeze(ped);
    }
}

} // namespace

CPhysical* CMissionCleanupList::Entry::GetEntity() const {
    switch (kind) {
    case CleanupKind::Vehicle:
        return CPools::GetVehicleFromHandle(handle);
    case CleanupKind::Ped:
        return CPools::GetPedFromHandle(handle);
    case CleanupKind::Object:
        return CPools::GetObjectFromHandle(handle);
    default:
        return nullptr;
    }
}

void CMissionCleanupList::Add(CleanupKind kind, int32_t handle) {
    // Duplicates are not looked for: adding the same entity twice takes two slots and raises count
    // by 2.
    for (Entry& entry : entries) {
        if (entry.kind == CleanupKind::Free) {
            entry = {kind, handle};
            ++count;
            return;
        }
    }
}

void CMissionCleanupList::Remove(CleanupKind kind, int32_t handle) {
    for (Entry& entry : entries) {
        if (entry.kind == CleanupKind::Free || entry.kind != kind || entry.handle != handle) {
            continue;
        }
        // This must come before the entry is blanked, because GetEntity reads it. Process no
        // longer visits the entity afterwards, so a hold left on would not be lifted there.
        if (CPhysical* entity = entry.GetEntity()) {
            Unfreeze(*entity);
        }
        entry = {};
        --count;
    }
}

void CMissionCleanupList::Process() {
    for (const Entry& entry : entries) {
        if (CPhysical* entity = entry.GetEntity(); entity != nullptr && entry.kind != CleanupKind::Ped) {
            HoldVehicleOrObject(*entity);
        }
    }
    // Peds come in a second pass because HoldPed asks whether their vehicle or carrier is static,
    // which the first pass may just have changed.
    for (const Entry& entry : entries) {
        if (CPhysical* entity = entry.GetEntity(); entity != nullptr && entry.kind == CleanupKind::Ped) {
            HoldPed(*entity->AsPed());
        }
    }
}
