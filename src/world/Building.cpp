/*
 * Gives static map geometry its pool storage and lets a placed building change its model.
 * Buildings and treadables come from separate pools, yet share one entity type, so the validity
 * check asks both. A model change takes the building out of the sectors, swaps the model and puts
 * it back.
 */
#include "world/Building.h"

#include "base/RelocBlob.h"
#include "host/LevelState.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

namespace {

[[maybe_unused]] const cClassPrototype& kBuildingPrototype = cClassPrototypeRegistry::Register<CBuilding>("CBuilding");
[[maybe_unused]] const cClassPrototype& kTreadablePrototype =
    cClassPrototypeRegistry::Register<CTreadable>("CTreadable");

} // namespace

CBuilding::CBuilding() {
    type = EntityType::Building;
    flags.Set(EntityFlag::Collidable);
}

void* CBuilding::operator new(size_t) noexcept {
    return CPools::BuildingPool->New();
}

void CBuilding::operator delete(void* record) noexcept {
    CPools::BuildingPool->Delete(record);
}

void* CTreadable::operator new(size_t) noexcept {
    return CPools::TreadablePool->New();
}

void CTreadable::operator delete(void* record) noexcept {
    CPools::TreadablePool->Delete(record);
}

bool CBuilding::IsValidPoolEntry(const CEntity* entity) {
    // Judged by the address alone, because the record may have been freed.
    return CPools::BuildingPool->IsRecordInUse(entity) || CPools::TreadablePool->IsRecordInUse(entity);
}

void CBuilding::ReplaceModel(int newModelIndex) {
    // The old model's bounds tell which sectors hold the building.
    CWorldGrid::RemoveEntity(this);
    DestroyInstance();
    const CBaseModelInfo* oldModel = GetModelInfo();
    // DestroyInstance has just given back this building's reference, so a count of zero means that
    // no attached instance uses the old model. It must be dropped before modelIndex changes.
    if (oldModel != nullptr && oldModel->refCount == 0) {
        CResourceStreamer::RemoveResource(modelIndex);
    }
    modelIndex = static_cast<int16_t>(newModelIndex);
    if (flags.Test(EntityFlag::OnLevelList) && (level == kEveryLevel || level == gCurrentLevel)) {
        CResourceStreamer::RequestResource(newModelIndex, {ResourceFlag::KeptByGame});
    }
    // The sectors are now chosen from the new model's bounds.
    CWorldGrid::AddEntity(this);
}
