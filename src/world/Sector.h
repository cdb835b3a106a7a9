#pragma once

#include "base/Rect2D.h"
#include "world/EntityFlags.h"
#include "world/EntityList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

/// An entity is in the plain list of the sector that holds its centre, and in the overlap list of every other
/// sector that its bounds reach.
enum class SectorList : uint8_t {
    Buildings = 0,
    BuildingsOverlap = 1,
    Extras = 2, ///< Centre and overlap alike.
    Objects = 3,
    ObjectsOverlap = 4,
    Vehicles = 5,
    VehiclesOverlap = 6,
    Peds = 7,
    PedsOverlap = 8,
    Dummies = 9,
    DummiesOverlap = 10,
};

constexpr size_t kNumSectorLists = 11;

/// One square of the world grid.
struct CSector {
    CEntityList& operator[](SectorList list) { return lists[static_cast<size_t>(list)]; }
    const CEntityList& operator[](SectorList list) const { return lists[static_cast<size_t>(list)]; }

    /// The lists of all that a moving body can run into, which is everything but the dummies.
    std::span<const CEntityList> CollidingLists() const {
        return std::span(lists).first(static_cast<size_t>(SectorList::Dummies));
    }
    /// The list in which that kind belongs; null for a kind that has none.
    CEntityList* ListFor(EntityType type, bool holdsCentre);

    std::array<CEntityList, kNumSectorLists> lists; ///< By SectorList.
};

/// Rows (y) and columns (x) of sectors, both ends included.
struct CSectorRange {
    /// The sectors under a rectangle, reaching a bounded way past the edge of the grid.
    static CSectorRange Covering(const CRect2D& rect);
    /// The sectors of the grid under an area; empty when the area lies outside it.
    static CSectorRange Within(float minX, float minY, float maxX, float maxY);

    /// Without the rows and columns below 0 or above `lastIndex`.
    CSectorRange Clipped(int lastIndex) const;
    int Count() const;

    int firstRow = 0;    ///< Of the smallest y.
    int lastRow = -1;    ///< Of the largest y.
    int firstColumn = 0; ///< Of the smallest x.
    int lastColumn = -1; ///< Of the largest x.
};

/// One sector-list membership that an entity remembers, so that it can leave without a search.
struct CSectorEntry {
    /// Null when the pool is full.
    static CSectorEntry* New();
    static void Delete(CSectorEntry* entry);

    CEntityList* list = nullptr;     ///< The list that holds the node.
    CEntityListNode* node = nullptr; ///< The entity's node there.
    CSector* sector = nullptr;       ///< The sector that owns the list.
    CSectorEntry* next = nullptr;    ///< The entity's next membership.
};

/// All sector-list memberships of a dummy or a physical entity, newest first.
class CSectorLinks {
public:
    bool IsEmpty() const { return first == nullptr; }

    /// Makes the memberships those of `bounds`, reusing the entries held so far. When the pools run out the
    /// entity ends up in no sector at all, and the result is false.
    bool Link(CEntity& entity, const CRect2D& bounds);
    /// Leaves every sector list and returns the nodes and entries.
    void Unlink();

    CSectorEntry* first = nullptr; ///< Null while the entity is in no sector.
};
