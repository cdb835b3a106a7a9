/*
 * Keeps a body's membership of the sector lists and of the moving list, both of which the
 * destructor ends so that neither holds on to a destroyed body.
 */
#include "base/Log.h"
#include "world/WorldGrid.h"
#include "world/physics/Physical.h"

#include <utility>

CPhysical::CPhysical() {
    flags.Set(EntityFlag::Collidable);
}

CPhysical::~CPhysical() {
    sectorLinks.Unlink();
    UnlinkFromMovingList();
}

CRect2D CPhysical::Bounds2D() const {
    const CVector centre = GetBoundCentre();
    // A square around the bounding sphere, so it covers the body however it is turned.
    return CRect2D(centre.x, centre.y, centre.x, centre.y).Grown(GetBoundRadius());
}

bool CPhysical::LinkIntoSectors() {
    return sectorLinks.Link(*this, Bounds2D());
}

void CPhysical::UnlinkFromSectors() {
    sectorLinks.Unlink();
}

void CPhysical::LinkToMovingList() {
    if (movingListNode != nullptr || flags.Test(EntityFlag::WaitingForArea)) {
        return;
    }
    movingListNode = CWorldGrid::movingList.Add(this);
    // The body then stays off the list, and a later call may try again.
    if (movingListNode == nullptr) {
        LogError("No room in the moving list for an entity of model %d", modelIndex);
    }
}

void CPhysical::UnlinkFromMovingList() {
    if (movingListNode != nullptr) {
        CWorldGrid::movingList.Remove(std::exchange(movingListNode, nullptr));
    }
}
