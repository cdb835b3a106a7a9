/*
 * Makes, places, registers and deletes the entities that script commands work with. A new ped
 * passes through three steps in order: NewMissionPed builds it or gives null, PlaceNewEntity puts
 * it at its position, and AddScriptEntity hands it to the world and returns the script's handle.
 * The later steps rely on the earlier ones, since the ped's level is read from the position
 * already set. Threads of a mission also share one clean-up list, which records what the mission
 * owns; other threads leave it alone.
 */
#include "script/commands/Spawning.h"

#include "base/Convert.h"
#include "peds/CivilianPed.h"
#include "peds/CopPed.h"
#include "peds/EmergencyPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ClearPlace.h"
#include "script/ScriptEngine.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

// The model must be a ped's as well as ready, so a loaded vehicle model is refused.
bool IsPedModelReady(int32_t model) {
    return CModelInfoStore::GetPed(model) != nullptr && IsModelReady(model);
}

// The operand may be a cop model or, for the street and undercover cops, the number of the kind
// itself. Any other number gives no ped.
CPed* NewCop(int32_t model) {
    switch (model) {
    case ToUnderlying(CopKind::Street):
    case FixedModel::StreetCop:
        return IsPedModelReady(FixedModel::StreetCop) ? new CCopPed(CopKind::Street) : nullptr;
    case FixedModel::TacticalCop:
        return IsPedModelReady(model) ? new CCopPed(CopKind::Tactical) : nullptr;
    case FixedModel::FederalAgent:
        return IsPedModelReady(model) ? new CCopPed(CopKind::Agent) : nullptr;
    case FixedModel::Soldier:
        return IsPedModelReady(model) ? new CCopPed(CopKind::Soldier) : nullptr;
    case ToUnderlying(CopKind::Undercover):
        return new CCopPed(CopKind::Undercover);
    default:
        return nullptr;
    }
}

bool IsEmergencyType(ePedType type) {
    return type == ePedType::Emergency || type == ePedType::Fireman;
}

/// Its type decides its model. A model operand that is one of the two types is taken as the type.
CPed* NewEmergencyPed(ePedType type, int32_t model) {
    // The model operand wins over the type: type Emergency with Fireman's number as the model
    // makes a fireman.
    if (IsEmergencyType(static_cast<ePedType>(model))) {
        type = static_cast<ePedType>(model);
    }
    const bool ready = IsPedModelReady(type == ePedType::Fireman ? FixedModel::Fireman : FixedModel::Medic);
    return ready ? new CEmergencyPed(type) : nullptr;
}

// Cops and emergency peds have classes of their own and are sorted out first; whatever is left
// becomes a CCivilianPed.
CPed* NewPed(ePedType type, int32_t model) {
    if (type == ePedType::Cop) {
        return NewCop(model);
    }
    if (IsEmergencyType(type)) {
        return NewEmergencyPed(type, model);
    }
    // The type is a raw script number cast to the enum, so its range is checked here. Both bounds
    // are exclusive: Player1 and Invalid themselves are refused.
    const bool valid = type > ePedType::Player1 && type < ePedType::Invalid && IsPedModelReady(model);
    return valid ? new CCivilianPed(type, model) : nullptr;
}

// Whatever is neither a ped nor a vehicle is taken for an object, so callers must pass one of
// these three.
CMissionCleanupList::Entry EntryOf(CPhysical& entity) {
    if (const CPed* ped = entity.AsPed()) {
        return {CleanupKind::Ped, CPools::GetPedHandle(ped)};
    }
    if (const CVehicle* vehicle = entity.AsVehicle()) {
        return {CleanupKind::Vehicle, CPools::GetVehicleHandle(vehicle)};
    }
    return {CleanupKind::Object, CPools::GetObjectHandle(entity.AsObject())};
}

} // namespace

// Before the streamer is initialised, it is enough that the model has an info entry; afterwards it
// must also be loaded.
bool IsModelReady(int32_t model) {
    return CModelInfoStore::Get(model) != nullptr &&
           (!CResourceStreamer::IsInitialised() || CResourceStreamer::IsLoaded(model));
}

// Gives null when the type or model cannot be used. The ped is not in the world or in the mission
// count until AddScriptEntity takes it.
CPed* NewMissionPed(int32_t pedType, int32_t model) {
    CPed* ped = NewPed(static_cast<ePedType>(pedType), model);
    if (ped != nullptr) {
        ped->createdBy = ePedCreationType::Mission;
        ped->pedFlags.Clear({PedFlag::ReactsToThreats, PedFlag::MedicsMayAttend, PedFlag::IgnoresPlayerAttacks});
    }
    return ped;
}

void PlaceNewEntity(const CScriptThread& thread, CPhysical& entity, const CVector& position) {
    entity.SetPosition(position);
    entity.SetHeading(0.0f);
    // Follows the position and heading, so that the frame to be drawn picks up both.
    entity.UpdateRenderFrame();
    RemoveEntitiesOverlapping(position, entity);
    // Objects do not wait, whichever thread makes them.
    if (thread.IsMission && !entity.IsObject()) {
        entity.flags.Set(EntityFlag::WaitingForArea);
    }
}

// Takes over the entity, which must come from new. When the world refuses it, it is deleted here,
// so the caller must not touch it after getting kNoScriptHandle.
int32_t AddScriptEntity(const CScriptThread& thread, CPhysical& entity) {
    if (!CWorldGrid::AddEntity(&entity)) {
        delete &entity;
        return kNoScriptHandle;
    }
    if (entity.IsPed()) {
        entity.level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(entity.GetPosition()));
        ++CPedPopulation::numMissionPeds;
    }
    const CMissionCleanupList::Entry entry = EntryOf(entity);
    if (thread.IsMission) {
        CMissionCleanupList& list = CScriptEngine::cleanupList;
        // Only the list would ever let it move again.
        if (list.count == list.entries.size() && entity.flags.Test(EntityFlag::WaitingForArea)) {
            entity.flags.Clear(EntityFlag::WaitingForArea);
            entity.LinkToMovingList();
        }
        // Has to follow the test for a full list: an entity that takes the last slot is listed,
        // but testing afterwards would treat it as left out.
        list.Add(entry.kind, entry.handle);
    }
    return entry.handle;
}

void ClaimPedForMission(const CScriptThread& thread, CPed& ped) {
    ped.createdBy = ePedCreationType::Mission;
    ped.pedFlags.Clear(PedFlag::ReactsToThreats);
    ++CPedPopulation::numMissionPeds;
    if (!thread.IsMission) {
        return;
    }
    // A ped that a mission claims again and again would otherwise fill the list with itself, and what the mission
    // makes after that would outlive it.
    CMissionCleanupList& list = CScriptEngine::cleanupList;
    const int32_t handle = CPools::GetPedHandle(&ped);
    // The kind is compared too, because handles of different pools may share a number.
    const auto listed = [handle](const CMissionCleanupList::Entry& entry) {
        return entry.kind == CleanupKind::Ped && entry.handle == handle;
    };
    if (std::none_of(list.entries.begin(), list.entries.end(), listed)) {
        list.Add(CleanupKind::Ped, handle);
    }
}

void ForgetScriptEntity(const CScriptThread& thread, CleanupKind kind, int32_t handle) {
    if (thread.IsMission) {
        CScriptEngine::cleanupList.Remove(kind, handle);
    }
}

// The entity must still exist for the first two calls, so the delete comes last. Any reference the
// caller holds is dead afterwards.
void DeleteFromWorld(CEntity& entity) {
    CWorldGrid::RemoveEntity(&entity);
    CWorldGrid::ForgetEntityInPools(&entity);
    delete &entity;
}

// Turns a point on the ground into the entity's own position: with a height of 1 above its base, a
// z of 10 becomes 11.
CVector RaiseOntoBase(const CEntity& entity, CVector point) {
    point.z += entity.HeightAboveBase();
    return point;
}

// Returns the raised position and not the point passed in, so callers can go on with the place
// where the entity now stands.
CVector TeleportAndClearPlace(CEntity& entity, const CVector& point) {
    const CVector position = RaiseOntoBase(entity, point);
    entity.Teleport(position);
    RemoveEntitiesOverlapping(position, entity);
    return position;
}
