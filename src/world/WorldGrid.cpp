#include "world/WorldGrid.h"

#include "audio/SoundFrontEnd.h"
#include "base/Log.h"
#include "gameplay/weapons/ProjectileList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "streaming/DataMode.h"
#include "streaming/cutscene/Cutscene.h"
#include "vehicles/Vehicle.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <utility>

namespace {

constinit CWorldGrid::Data ownData;

void SetSoundActive(const CEntity& entity, bool active) {
    if (entity.IsVehicle() || entity.IsPed()) {
        CSoundFrontEnd::SetEntityActive(entity.audioHandle, active);
    }
}

bool LinkIntoLevelList(CEntity* entity) {
    if (CWorldGrid::GetLevelList(entity->level).Add(entity) == nullptr) {
        LogError("No room in the level lists for an entity of model %d", entity->modelIndex);
        return false;
    }
    return true;
}

void DestroyAllIn(const CEntityList& list) {
    for (CEntity* entity : CEntityListWalk(list)) {
        CWorldGrid::DestroyEntity(entity);
    }
}

template <class Pool>
void DestroyAllInPool(const Pool& pool) {
    if (pool != nullptr) {
        for (CEntity* entity : *pool) {
            CWorldGrid::DestroyEntity(entity);
        }
    }
}

void DestroyPlanes() {
    for (CEntity* entity : CEntityListWalk(CWorldGrid::GetLevelList(kEveryLevel))) {
        if (entity->IsVehicle() && entity->AsVehicle()->vehicleType == eVehicleType::Plane) {
            CWorldGrid::DestroyEntity(entity);
        }
    }
}

void DestroyPlayerPed() {
    CPlayerInfo& player = gPlayers[0];
    if (player.ped != nullptr) {
        CWorldGrid::DestroyEntity(player.ped);
        player.ped = nullptr;
    }
}

} // namespace

CWorldGrid::Data* CWorldGrid::s_data = &ownData;

void CWorldGrid::Initialise(Data* adopted) {
    secondControlPass = false;
    repeatCollisionPass = false;
    finalShiftPass = false;
    cutsceneOnly = false;
    lineOptions = {};
    if (adopted == nullptr && !gDataMode.loadFromTextFiles) {
        return; // The sectors and level lists came with the game-data snapshot, filled.
    }

    ownData.sectors.fill({});
    ownData.levelLists.fill({});
    s_data = adopted != nullptr ? adopted : &ownData;
    s_occupied.fill(0);
    if (adopted != nullptr) {
        std::ranges::for_each(adopted->sectors, MarkOccupied);
    }
}

void CWorldGrid::DestroyAllMovers() {
    DestroyPlayerPed();
    DestroyAllInPool(CPools::PedPool);
    DestroyAllInPool(CPools::VehiclePool);
    DestroyAllInPool(CPools::ObjectPool);
}

void CWorldGrid::Shutdown() {
    DestroyAllMovers();
    DestroyAllInPool(CPools::DummyPool);
    DestroyAllInPool(CPools::BuildingPool);
    DestroyAllInPool(CPools::TreadablePool);
    Initialise();
}

bool CWorldGrid::AddEntity(CEntity* entity) {
    SetSoundActive(*entity, true);
    bool linked = entity->flags.Test(EntityFlag::OnLevelList) ? LinkIntoLevelList(entity) : entity->LinkIntoSectors();
    CPhysical* physical = entity->AsPhysical();
    if (linked && physical != nullptr && !physical->IsStatic()) {
        physical->LinkToMovingList();
        linked = physical->movingListNode != nullptr;
    }
    if (!linked) {
        RemoveEntity(entity);
    }
    return linked;
}

void CWorldGrid::RemoveEntity(CEntity* entity) {
    SetSoundActive(*entity, false);
    if (!entity->flags.Test(EntityFlag::OnLevelList)) {
        entity->UnlinkFromSectors();
    } else if (entity->IsPhysical()) {
        // One that moves may have changed its level since it was added.
        for (CEntityList& list : s_data->levelLists) {
            list.RemoveEntity(entity);
        }
    } else {
        GetLevelList(entity->level).RemoveEntity(entity);
    }
    // One put to rest since its last control step is still listed; that step takes it off, or its destructor does.
    if (CPhysical* physical = entity->AsPhysical(); physical != nullptr && !physical->IsStatic()) {
        physical->UnlinkFromMovingList();
    }
}

void CWorldGrid::DestroyEntity(CEntity* entity) {
    RemoveEntity(entity);
    delete entity;
}

void CWorldGrid::RemoveAllForRestart() {
    // One still waiting for its models is left to finish loading.
    if (CutsceneState == CutsceneLoadState::Ready) {
        Cutscene_Delete();
    }
    CProjectileList::RemoveAll();
    CObject::RemoveTemporaryObjects();
    CObject::RemoveSystemObjects();
    CPedPopulation::ConvertAllObjectsToDummies();
    DestroyPlayerPed();
    gPlayers[0].Reset();

    DestroyPlanes();
    ForEachSector(kAllSectors, [](const CSector& sector) {
        DestroyAllIn(sector[SectorList::Peds]);
        DestroyAllIn(sector[SectorList::Vehicles]);
    });
}

CEntityList& CWorldGrid::GetLevelList(int level) {
    return s_data->levelLists[level >= 0 && level < kNumLevelLists ? level : kEveryLevel];
}

void CWorldGrid::MarkOccupied(const CSector& sector) {
    const size_t index = &sector - s_data->sectors.data();
    s_occupied[index / kSectorsPerWord] |= uint64_t{1} << (index % kSectorsPerWord);
}

void CWorldGrid::AdvanceScanCode() {
    if (++scanCode == 0) {
        ResetScanCodes();
        scanCode = 1;
    }
}

void CWorldGrid::ResetScanCodes() {
    for (const CSector& sector : s_data->sectors) {
        // Every linked entity has one node in a centre list, so these reach each of them once.
        for (const SectorList list : {SectorList::Buildings, SectorList::Vehicles, SectorList::Peds,
                                      SectorList::Objects, SectorList::Dummies}) {
            for (CEntity* entity : sector[list]) {
                entity->scanCode = 0;
            }
        }
    }
}

void CPointerWatches::ClearPlayerWatches() {
    if (CVehicle* vehicle = GetCurrentPlayerVehicle()) {
        vehicle->ClearWatchedPointers();
    }
    if (CPed* ped = GetCurrentPlayerPed()) {
        ped->ClearWatchedPointers();
    }
}
