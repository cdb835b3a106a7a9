/*
 * Finds the grid sectors that an entity's bounds reach and enters it into, or takes it out of, the
 * matching list in each. CEntity's own link keeps no record, so its unlink works the same sectors
 * out again from the bounds, while CSectorLinks holds a chain of entries that lead straight back
 * to each node. Both ways of linking compare the number of sectors with the free room in the pools
 * before they touch a list.
 */
#include "world/Sector.h"

#include "base/Log.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <utility>

namespace {

/// Calls `visit(sector, list)` for each list in which an entity with these bounds belongs.
template <class Visit>
void ForEachListUnder(const CRect2D& bounds, EntityType type, Visit visit) {
    // With rows 3 to 4, column 7 and the centre in row 4, sector (4, 7) offers its plain list and
    // sector (3, 7) its overlap list.
    const CSectorRange range = CSectorRange::Covering(bounds);
    const int centreRow = CWorldGrid::SectorIndex(bounds.Centre().y);
    const int centreColumn = CWorldGrid::SectorIndex(bounds.Centre().x);
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            CSector& sector = CWorldGrid::GetSector(row, column);
            if (CEntityList* list = sector.ListFor(type, row == centreRow && column == centreColumn)) {
                visit(sector, *list);
            }
        }
    }
}

void ReportNoRoom(const CEntity& entity) {
    LogError("No room in the sector lists for an entity of model %d", entity.modelIndex);
}

void ReleaseEntries(CSectorEntry* entry) {
    while (entry != nullptr) {
        entry->list->Remove(entry->node);
        // std::exchange moves `entry` on to its successor before Delete gets the old one, so a
        // freed entry is not read again.
        CSectorEntry::Delete(std::exchange(entry, entry->next));
    }
}

int CountEntries(const CSectorEntry* entry) {
    int count = 0;
    for (; entry != nullptr; entry = entry->next) {
        ++count;
    }
    return count;
}

} // namespace

CEntityList* CSector::ListFor(EntityType type, bool holdsCentre) {
    switch (type) {
    case EntityType::Building:
        return &(*this)[holdsCentre ? SectorList::Buildings : SectorList::BuildingsOverlap];
    case EntityType::Vehicle:
        return &(*this)[holdsCentre ? SectorList::Vehicles : SectorList::VehiclesOverlap];
    case EntityType::Ped:
        return &(*this)[holdsCentre ? SectorList::Peds : SectorList::PedsOverlap];
    case EntityType::Object:
        return &(*this)[holdsCentre ? SectorList::Objects : SectorList::ObjectsOverlap];
    case EntityType::Dummy:
        return &(*this)[holdsCentre ? SectorList::Dummies : SectorList::DummiesOverlap];
    case EntityType::Extra:
        return &(*this)[SectorList::Extras];
    case EntityType::None:
        break;
    }
    return nullptr;
}

CSectorRange CSectorRange::Covering(const CRect2D& rect) {
    return {CWorldGrid::SectorIndex(rect.top), CWorldGrid::SectorIndex(rect.bottom), CWorldGrid::SectorIndex(rect.left),
            CWorldGrid::SectorIndex(rect.right)};
}

CSectorRange CSectorRange::Within(float minX, float minY, float maxX, float maxY) {
    return Covering({minX, minY, maxX, maxY}).Clipped(CWorldGrid::kSectorsPerSide - 1);
}

// For a last index of 99, rows 98 to 103 become 98 to 99, and rows 102 to 105 become 102 to 99,
// which is an empty range.
CSectorRange CSectorRange::Clipped(int lastIndex) const {
    return {std::max(firstRow, 0), std::min(lastRow, lastIndex), std::max(firstColumn, 0),
            std::min(lastColumn, lastIndex)};
}

int CSectorRange::Count() const {
    // Each side is held at 0 before multiplying, as two negative sides would otherwise give a
    // positive count.
    return std::max(lastRow - firstRow + 1, 0) * std::max(lastColumn - firstColumn + 1, 0);
}

CSectorEntry* CSectorEntry::New() {
    return CPools::EntitySectorLinkPool->Create();
}

void CSectorEntry::Delete(CSectorEntry* entry) {
    CPools::EntitySectorLinkPool->Destroy(entry);
}

bool CSectorLinks::Link(CEntity& entity, const CRect2D& bounds) {
    // Each missing membership takes one node and one entry, so the fuller pool sets the limit. Six
    // sectors with four entries held need two more; a negative shortfall passes the check.
    const int shortfall = CSectorRange::Covering(bounds).Count() - CountEntries(first);
    if (shortfall > std::min(CPools::EntityListNodePool->CountFree(), CPools::EntitySectorLinkPool->CountFree())) {
        ReportNoRoom(entity);
        Unlink();
        return false;
    }

    // Reused entries keep their order; new ones go in front of them.
    CSectorEntry** spare = &first;
    CSectorEntry* added = nullptr;
    CSectorEntry** addedEnd = &added;
    ForEachListUnder(bounds, entity.type, [&](CSector& sector, CEntityList& list) {
        CSectorEntry* entry = *spare;
        if (entry != nullptr) {
            // The node must leave its old list while `entry->list` still names it, because that
            // field is overwritten below.
            entry->list->Unlink(entry->node);
            list.Link(entry->node);
            spare = &entry->next;
        } else {
            entry = CSectorEntry::New();
            entry->node = list.Add(&entity);
            entry->next = added;
            // Only the first new entry sets this end; later ones go in front of it. With A held
            // and B, then C created, the chain becomes C, B, A.
            addedEnd = added == nullptr ? &entry->next : addedEnd;
            added = entry;
        }
        entry->list = &list;
        entry->sector = &sector;
        CWorldGrid::MarkOccupied(sector);
    });
    // The surplus is cut off before the chains are joined; otherwise, if no entry was reused, the
    // new chain would end in released entries.
    ReleaseEntries(std::exchange(*spare, nullptr));
    *addedEnd = first;
    first = added;
    return true;
}

void CSectorLinks::Unlink() {
    ReleaseEntries(std::exchange(first, nullptr));
}

bool CEntity::LinkIntoSectors() {
    const CRect2D bounds = Bounds2D();
    if (CSectorRange::Covering(bounds).Count() > CPools::EntityListNodePool->CountFree()) {
        ReportNoRoom(*this);
        return false;
    }
    ForEachListUnder(bounds, type, [this](CSector&, CEntityList& list) { list.Add(this); });
    return true;
}

// The entity must still have the bounds and type it was linked with, or other lists are searched.
void CEntity::UnlinkFromSectors() {
    ForEachListUnder(Bounds2D(), type, [this](CSector&, CEntityList& list) { list.RemoveEntity(this); });
}
