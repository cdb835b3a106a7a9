#include "host/LevelState.h"
#include "peds/Ped.h"
#include "script/ClearPlace.h"
#include "traffic/DrivingAI.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/physics/Physical.h"

namespace {

constexpr float kNodeSearchHeight = 10.0f;
/// Keeps a vehicle off the node itself, from where it would have no direction to it.
constexpr CVector2D kOffsetFromCarNode = {0.1f, 0.1f};

/// A body counts as outside at the north edge only once all of it is past.
bool IsOutsideGrid(const CSectorRange& range) {
    constexpr int kLast = CWorldGrid::kSectorsPerSide - 1;
    return range.firstRow > kLast || range.lastColumn > kLast || range.firstColumn < 0 || range.firstRow < 0;
}

/// Puts the body down in the middle of the present island. False when the network has no node.
bool MoveToIsland(CPhysical& body, RoadNetwork network, const CVector2D& offset) {
    const CVector reference(CCollisionAreaStore::IslandReferencePoint(gCurrentLevel).XY(), kNodeSearchHeight);
    const int node = CRoadGraph::FindNearestNode(reference, network, CRoadGraph::kAnyDistance,
                                                 {.skipSwitchedOff = true, .skipAvoid = true});
    if (node < 0) {
        return false;
    }
    const CVector target = CRoadGraph::NodeLanePosition(node) + CVector(offset, body.HeightAboveBase());
    body.Teleport(target);
    RemoveEntitiesOverlapping(target, body);
    return true;
}

bool BringBack(CVehicle& vehicle) {
    if (vehicle.creationType == eVehicleCreationType::Mission ||
        !MoveToIsland(vehicle, RoadNetwork::Cars, kOffsetFromCarNode)) {
        return false;
    }
    vehicle.drivingAI.mission = eDrivingMission::Cruise;
    CDrivingAI::StartRouteFromNearestNode(vehicle);
    return true;
}

bool BringBack(CPed& ped) {
    return !ped.inVehicle && ped.createdBy == ePedCreationType::Random && MoveToIsland(ped, RoadNetwork::Peds, {});
}

} // namespace

void CPhysical::RelinkIntoSectors() {
    const CRect2D bounds = Bounds2D();
    if (IsOutsideGrid(CSectorRange::Covering(bounds))) {
        // Anything but a vehicle or a ped keeps its last links, and a teleport makes its own.
        if (!IsVehicle() && !IsPed()) {
            return;
        }
        if (IsVehicle() ? BringBack(*AsVehicle()) : BringBack(*AsPed())) {
            return;
        }
    }
    sectorLinks.Link(*this, bounds);
}
