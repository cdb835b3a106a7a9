// Giving the world's entities their render objects and taking them away: by distance, by level and by area.

#include "streaming/StreamerState.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cstdlib>

using namespace streamer;

namespace {

// Creates and destroys the render objects of entities on the map, and in some cases drops their
// models too. ScanSectors does the steady work: it walks a scan centre, kept in gState, towards
// the camera one sector at a time and cleans what falls behind. The other methods run over a range
// of the grid, the whole grid or the entity pools, and pick by distance, area or level. On these
// paths an entity in the draw list keeps its render object. The level methods go further and
// remove the model once the instance is gone.
constexpr int kLastSector = CWorldGrid::kSectorsPerSide - 1;
// Distances in sectors.
constexpr int kScanNear = 2;
constexpr int kScanFar = 10;
constexpr int kFarInstanceDistance = 3;
/// World units.
constexpr float kCreationRange = 80.0f;

/// Indices into `islandLodModels`. All but the first show one island as seen from another.
enum IslandLod : int {
    Industrial = 0,
    CommercialFromIndustrial = 1,
    CommercialFromSuburbs = 2,
    SuburbsFromIndustrial = 3,
    SuburbsFromCommercial = 4,
};
using IslandLods = FlagSet<IslandLod, CResourceStreamer::kNumIslandLods>;

// On the commercial island, for example, this hides that island's own two models and
// SuburbsFromIndustrial, which leaves Industrial and SuburbsFromCommercial. A level that is none
// of the three islands hides all five.
IslandLods IslandLodsHiddenOn(int level) {
    switch (level) {
    case kLevelIndustrial:
        return {Industrial, CommercialFromSuburbs, SuburbsFromCommercial};
    case kLevelCommercial:
        return {CommercialFromIndustrial, CommercialFromSuburbs, SuburbsFromIndustrial};
    case kLevelSuburban:
        return {SuburbsFromIndustrial, SuburbsFromCommercial, CommercialFromIndustrial};
    default:
        return {Industrial, CommercialFromIndustrial, CommercialFromSuburbs, SuburbsFromIndustrial,
                SuburbsFromCommercial};
    }
}

bool IsBeingDrawn(const CEntity& entity) {
    return entity.flags.Test(EntityFlag::InDrawList);
}

// Cleaning by distance respects both flags. Removal by level or area asks only IsBeingDrawn, so
// KeepInstance does not protect an entity there.
bool IsInUse(const CEntity& entity) {
    return IsBeingDrawn(entity) || entity.flags.Test(EntityFlag::KeepInstance);
}

// Needed because the scan centre, and the wedge behind it, can lie outside the grid, where there
// is no sector to fetch.
bool IsInGrid(int index) {
    return index >= 0 && index <= kLastSector;
}

int ClampedSectorIndex(float coordinate) {
    return std::clamp(CWorldGrid::SectorIndex(coordinate), 0, kLastSector);
}

void DestroyUnusedInstances(const CSector& sector, std::initializer_list<SectorList> lists) {
    for (const SectorList list : lists) {
        for (CEntity* entity : sector[list]) {
            if (!IsInUse(*entity)) {
                entity->DestroyInstance();
            }
        }
    }
}

void DestroyMapInstances(const CSector& sector) {
    DestroyUnusedInstances(sector, {SectorList::Buildings, SectorList::BuildingsOverlap, SectorList::Objects,
                                    SectorList::ObjectsOverlap, SectorList::Dummies, SectorList::DummiesOverlap});
}

/// A building that only reaches into the sector is spared while its own sector is next to the scan's centre.
void CleanSector(int row, int column) {
    if (!IsInGrid(row) || !IsInGrid(column)) {
        return;
    }
    const CSector& sector = CWorldGrid::GetSector(row, column);
    DestroyUnusedInstances(sector, {SectorList::Buildings, SectorList::Objects, SectorList::Dummies});
    for (CEntity* building : sector[SectorList::BuildingsOverlap]) {
        if (building->renderObject == nullptr || IsInUse(*building)) {
            continue;
        }
        // Distances are taken from the scan centre as it stands before its current step. With the
        // centre in column 50, a building in column 49 or 51 is not destroyed here and goes on to
        // the row test.
        if (std::abs(CWorldGrid::SectorIndex(building->GetPosition().x) - gState.scanColumn) >= kScanNear) {
            building->DestroyInstance();
            return;
        }
        if (std::abs(CWorldGrid::SectorIndex(building->GetPosition().y) - gState.scanRow) >= kScanNear) {
            building->DestroyInstance();
        }
    }
}

/// Steps one index of the scan's centre to its target. Before each step, `clean(index, sideways)` gets the sectors of
/// the wedge that is being left behind.
template <typename Clean>
void MoveScanCentre(int& centre, int target, Clean clean) {
    const int direction = target > centre ? 1 : -1;
    for (; centre != target; centre += direction) {
        // The wedge widens with distance: 5 sectors across at distance 2 and 21 at distance 10,
        // 117 in all for one step. Stepping from column 50 to 51 cleans columns 48 down to 40. A
        // long jump repeats this for each sector crossed.
        for (int distance = kScanNear; distance <= kScanFar; ++distance) {
            for (int sideways = -distance; sideways <= distance; ++sideways) {
                clean(centre - direction * distance, sideways);
            }
        }
    }
}

/// Visits buildings, treadables, the objects that the map has placed, and dummies.
template <typename Visit>
void ForEachMapEntity(Visit visit) {
    for (CBuilding* building : CPools::BuildingPool->Descending()) {
        visit(*building);
    }
    for (CTreadable* treadable : CPools::TreadablePool->Descending()) {
        visit(*treadable);
    }
    for (CObject* object : CPools::ObjectPool->Descending()) {
        if (object->ownerKind == ObjectOwnerKind::World) {
            visit(*object);
        }
    }
    for (CDummy* dummy : CPools::DummyPool->Descending()) {
        visit(*dummy);
    }
}

// Leaves an entity in the draw list alone, model included. Otherwise the instance goes first,
// because the model is removed only when nothing holds it any longer; one that something else
// still holds stays loaded.
void RemoveInstanceAndModel(CEntity& entity) {
    if (IsBeingDrawn(entity)) {
        return;
    }
    entity.DestroyInstance();
    if (IsUnreferenced(entity.modelIndex)) {
        CResourceStreamer::RemoveResource(entity.modelIndex);
    }
}

void FindIslandLodBuildings() {
    for (const CBuilding* building : CPools::BuildingPool->Descending()) {
        for (int lod = 0; lod < CResourceStreamer::kNumIslandLods; ++lod) {
            // Without the first test, a building with no model would match an entry set to
            // kNoModel. When several buildings share a model, the last one visited is kept.
            if (building->modelIndex != kNoModel && building->modelIndex == CResourceStreamer::islandLodModels[lod]) {
                gState.islandLodBuildings[lod] = CPools::BuildingPool->GetHandle(building);
            }
        }
    }
}

} // namespace

// The centre follows the camera past the grid's edge, so that the sectors along the edge are cleaned as it leaves them.
void CResourceStreamer::ScanSectors(const CVector& point) {
    // Columns move first, beside the old row; rows then move beside the new column, so a diagonal
    // move is walked as two straight legs. Both centres change in place, and CleanSector measures
    // its distances from them.
    MoveScanCentre(gState.scanColumn, CWorldGrid::SectorIndex(point.x),
                   [&](int column, int sideways) { CleanSector(gState.scanRow + sideways, column); });
    MoveScanCentre(gState.scanRow, CWorldGrid::SectorIndex(point.y),
                   [&](int row, int sideways) { CleanSector(row, gState.scanColumn + sideways); });
}

void CResourceStreamer::DestroyFarInstances(const CVector& point) {
    const int pointColumn = CWorldGrid::SectorIndex(point.x);
    const int pointRow = CWorldGrid::SectorIndex(point.y);
    for (int row = 0; row <= kLastSector; ++row) {
        for (int column = 0; column <= kLastSector; ++column) {
            if (std::min(std::abs(column - pointColumn), std::abs(row - pointRow)) > kFarInstanceDistance) {
                DestroyMapInstances(CWorldGrid::GetSector(row, column));
            }
        }
    }
}

void CResourceStreamer::DestroyAllInstances() {
    CWorldGrid::ForEachSector(CWorldGrid::kAllSectors, DestroyMapInstances);
}

void CResourceStreamer::CreateInstancesAround(const CVector& point) {
    const CSectorRange range = {
        ClampedSectorIndex(point.y - kCreationRange), ClampedSectorIndex(point.y + kCreationRange),
        ClampedSectorIndex(point.x - kCreationRange), ClampedSectorIndex(point.x + kCreationRange)};
    CWorldGrid::ForEachSector(range, [](const CSector& sector) {
        // Buildings get no instance here, and neither does an entity that is listed only as
        // overlapping these sectors.
        for (const SectorList list : {SectorList::Objects, SectorList::Dummies}) {
            for (CEntity* entity : sector[list]) {
                if (entity->renderObject == nullptr && !IsProvidedByWorldStream(entity->modelIndex)) {
                    entity->CreateInstance();
                }
            }
        }
    });
}

void CResourceStreamer::DestroyInstancesOfOtherAreas(int area) {
    ForEachMapEntity([area](CEntity& entity) {
        if (entity.renderObject == nullptr || entity.areaCode == area || entity.areaCode == kEveryArea) {
            return;
        }
        // Buildings on the level list stay unless they are streamed on the level. For those the
        // model is requested before the instance goes, even when the building is being drawn and
        // so keeps its instance.
        if (entity.IsBuilding() && entity.flags.Test(EntityFlag::OnLevelList)) {
            if (!entity.flags.Test(EntityFlag::StreamedOnLevel)) {
                return;
            }
            RequestResource(entity.modelIndex, {});
        }
        if (!IsBeingDrawn(entity)) {
            entity.DestroyInstance();
        }
    });
}

void CResourceStreamer::SwitchLevelLods(int level) {
    for (int other = kLevelIndustrial; other <= kLevelUnderground; ++other) {
        if (other != level) {
            RemoveLevelBigBuildings(other);
        }
    }
    UpdateIslandLods(level);
}

void CResourceStreamer::RemoveLevelBigBuildings(int level) {
    for (CBuilding* building : CPools::BuildingPool->Descending()) {
        if (building->level == level && building->flags.Test(EntityFlag::OnLevelList)) {
            RemoveInstanceAndModel(*building);
        }
    }
}

// Unlike RemoveLevelBigBuildings, this takes in treadables, objects and dummies, and buildings
// whether or not they are on the level list.
void CResourceStreamer::RemoveLevelInstances(int level) {
    ForEachMapEntity([level](CEntity& entity) {
        if (entity.level == level) {
            RemoveInstanceAndModel(entity);
        }
    });
}

void CResourceStreamer::UpdateIslandLods(int level) {
    // The pool is searched on the first call only, as the exchange sets the flag while returning
    // its old value. Buildings added later are not found unless something clears islandLodsFound.
    if (!std::exchange(gState.islandLodsFound, true)) {
        FindIslandLodBuildings();
    }
    const IslandLods hidden = IslandLodsHiddenOn(level);
    for (int lod = 0; lod < kNumIslandLods; ++lod) {
        CBuilding* building = CPools::BuildingPool->GetFromHandle(gState.islandLodBuildings[lod]);
        if (building != nullptr && hidden.Test(static_cast<IslandLod>(lod)) && !IsBeingDrawn(*building)) {
            building->DestroyInstance();
            RemoveResource(building->modelIndex);
        }
    }
}
