#pragma once

// What the world's queries share. Nothing outside them needs this.

#include "world/WorldGrid.h"

/// Calls `visit(CEntity&)` for the chosen kinds of a sector, in the order of every query, until it returns true.
template <class Visit>
bool FindInSector(const CSector& sector, const CWorldFilter& filter, Visit&& visit) {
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
           (filter.dummies && (findIn(SectorList::Dummies) || findIn(SectorList::DummiesOverlap))) ||
           (filter.extras && findIn(SectorList::Extras));
}

/// Whether the entity is an object that one of the two options leaves out.
bool IsFilteredObject(const CEntity& entity, bool onlySolidObjects, bool skipFallenPoles);
