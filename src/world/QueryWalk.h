#pragma once

// What the world's queries share. Nothing outside them needs this.

#include "world/WorldGrid.h"

/// Where the extra list comes in a sector's walk: last for most queries, before the dummies for the first hit on a
/// line.
enum class ExtrasOrder : uint8_t { AfterDummies = 0, BeforeDummies = 1 };

/// Calls `visit(CEntity&)` for the chosen kinds of a sector, in the order of every query, until it returns true.
template <class Visit>
bool FindInSector(const CSector& sector, const CWorldFilter& filter, Visit&& visit,
                  ExtrasOrder extrasOrder = ExtrasOrder::AfterDummies) {
    const auto findIn = [&](SectorList list) {
        for (CEntity* entity : sector[list]) {
            if (visit(*entity)) {
                return true;
            }
        }
        return false;
    };
    return (filter.buildings && (findIn(SectorList::Buildings) || findIn(SectorList::BuildingsOverlap))) ||
           (filter.vehicles && (findIn(SectorList::Vehicles) || findIn(SectorList::VehiclesOverlap))) ||
           (filter.peds && (findIn(SectorList::Peds) || findIn(SectorList::PedsOverlap))) ||
           (filter.objects && (findIn(SectorList::Objects) || findIn(SectorList::ObjectsOverlap))) ||
           (extrasOrder == ExtrasOrder::BeforeDummies && filter.extras && findIn(SectorList::Extras)) ||
           (filter.dummies && (findIn(SectorList::Dummies) || findIn(SectorList::DummiesOverlap))) ||
           (extrasOrder == ExtrasOrder::AfterDummies && filter.extras && findIn(SectorList::Extras));
}

/// Whether the entity is an object that one of the two options leaves out.
bool IsFilteredObject(const CEntity& entity, bool onlySolidObjects, bool skipFallenPoles);
