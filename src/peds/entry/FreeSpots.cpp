// Finding room for a pedestrian who comes out of a vehicle.

#include "base/Convert.h"
#include "base/ScopedValue.h"
#include "peds/Ped.h"
#include "peds/entry/VehicleDoors.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <optional>
#include <vector>

namespace {

// Moves a ped through wider and wider searches until one of them finds him room.
// PlaceBesideVehicle tries fixed places round the vehicle's bounding box, then
// FindFreeSpotNearVehicle searches a grid and falls back on the nearest pedestrian node of the
// road graph. The ped is really moved to each fixed place for its test, so a failed round leaves
// him at the last one and the grid is centred there. FindFreeSpotNearby runs the grid alone,
// without the sight test.
constexpr float kBodyRadius = 0.355f;
constexpr float kSpotRadius = 0.6f;
constexpr CWorldFilter kFixedThings{.buildings = true, .objects = true};

/// Best first.
std::vector<CVector> PlacesAround(const CPed& ped, CVehicle& vehicle) {
    const CBox3D& box = vehicle.GetColModel().boundingBox;
    std::vector<CVector> places;
    // On its side the vehicle reaches up by its half width, so max.x gives the height here and the
    // door position is left out.
    if (vehicle.IsLyingOnSide()) {
        places.push_back(vehicle.GetPosition() + CVector(0.0f, 0.0f, kPedFeetOffset + box.max.x));
    } else if (ped.doorId != eVehicleDoorId::None) {
        places.push_back(CPed::GetVehicleDoorPosition(&vehicle, ped.doorId, &ped));
    }
    const float side = IsLeftDoor(ped.doorId) ? box.min.x - kBodyRadius : box.max.x + kBodyRadius;
    const auto add = [&](float x, float y) { places.push_back(vehicle.matrix.TransformPoint({x, y, 0.0f})); };
    // Slides the ped sideways until his local x equals side. With min.x at -1.0 side is -1.355, so
    // a ped at local x -0.4 moves 0.955 against the right axis.
    places.push_back(ped.GetPosition() +
                     vehicle.GetRight() * (side - vehicle.matrix.InverseTransformPoint(ped.GetPosition()).x));
    for (const float share : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}) {
        add(side, box.min.y + box.Size().y * share);
    }
    add(0.0f, box.min.y - kBodyRadius);
    add(0.0f, box.max.y + kBodyRadius);
    add(-side, box.min.y);
    add(-side, box.max.y);
    if (vehicle.IsCar()) {
        places.push_back(vehicle.GetPosition() + vehicle.GetUp() * box.max.z + CVector(0.0f, 0.0f, kPedFeetOffset));
    }
    return places;
}

bool TryPlacesAround(CPed& ped, CVehicle& vehicle) {
    const CLineOptionsScope ignoreVehicle({.ignoreEntity = &vehicle});
    // The old collisionResponse comes back when this function returns, but Collidable stays
    // cleared until PlaceBesideVehicle sets it again.
    const ScopedValue noResponse(ped.collisionResponse, false);
    ped.flags.Clear(EntityFlag::Collidable);
    ped.moveSpeed = {};
    for (const CVector& place : PlacesAround(ped, vehicle)) {
        ped.SetPosition(place);
        if (!ped.CheckCollisionInOwnSectors() &&
            CWorldGrid::TestLineOfSight(vehicle.GetPosition(), place, kFixedThings)) {
            return true;
        }
    }
    return false;
}

struct NearestSpot {
    void Offer(const CVector& candidate, float distanceSquared) {
        // The kept distance is a whole number, so once 2.5 is stored as 2, a later 2.25 no longer
        // wins.
        if (distanceSquared < static_cast<float>(wholeDistanceSquared)) {
            wholeDistanceSquared = SaturatingCast<int>(distanceSquared);
            point = candidate;
        }
    }

    std::optional<CVector> point;
    // The grid reaches 3.5 units along x and y, at most 24.5 squared, so this limit matters only
    // where the ground lies some 31 units higher or lower.
    int wholeDistanceSquared = 999;
};

/// Tries a grid of points round the ped; on the ground if possible, else on a vehicle. With `from`, only points that
/// can be seen from there count.
bool MoveToFreeSpot(CPed& ped, const CVector* from) {
    constexpr int kSide = 15;
    const CVector origin = ped.GetPosition();
    NearestSpot onGround;
    NearestSpot onVehicle;
    // Only x and y are set afresh for each cell; z carries over, so SnapToGround starts from the
    // height of the cell before.
    CVector point = origin;
    for (int cell = 0; cell < kSide * kSide; ++cell) {
        // Cell 0 gives -3.5 on both axes, and cell 112 has column 7 and row 7, which is the origin
        // itself.
        point.x = origin.x + 0.5f * static_cast<float>(cell % kSide - kSide / 2);
        point.y = origin.y + 0.5f * static_cast<float>(cell / kSide - kSide / 2);
        CPed::SnapToGround(point);
        // The line runs on past the point by the spot's radius, so a wall just behind it also
        // rules the point out.
        if ((from != nullptr &&
             !CWorldGrid::TestLineOfSight(*from, point + (point - *from).Normalised() * kSpotRadius, kFixedThings)) ||
            CWorldGrid::FindEntityTouchingSphere(point, kSpotRadius, &ped, kFixedThings) != nullptr) {
            continue;
        }
        if (const CEntity* vehicle =
                CWorldGrid::FindEntityTouchingSphere(point, kSpotRadius, &ped, {.vehicles = true})) {
            onVehicle.Offer(point + CVector(0.0f, 0.0f, vehicle->GetColModel().boundingBox.max.z),
                            DistanceSquared(point, origin));
        } else {
            onGround.Offer(point, DistanceSquared(point, origin));
        }
    }
    // A ground spot wins even when a spot on a vehicle is nearer. With neither, the ped goes back
    // to the origin and the caller gets false.
    const std::optional<CVector>& best = onGround.point ? onGround.point : onVehicle.point;
    ped.SetPosition(best.value_or(origin));
    return best.has_value();
}

} // namespace

bool CPed::PlaceBesideVehicle() {
    if (!vehicle || pedFlags.Test(PedFlag::PlacedBesideVehicle)) {
        return vehicle.Get() != nullptr;
    }
    const bool placed = TryPlacesAround(*this, *vehicle);
    for (CPhysical* body : {static_cast<CPhysical*>(this), static_cast<CPhysical*>(vehicle.Get())}) {
        body->moveSpeed = {};
        body->turnSpeed = {};
    }
    flags.Set(EntityFlag::Collidable);
    // Set even when no place was found, so a second call does no new search and only reports
    // whether there is a vehicle.
    pedFlags.Set(PedFlag::PlacedBesideVehicle);
    return placed || FindFreeSpotNearVehicle();
}

bool CPed::FindFreeSpotNearVehicle() {
    // Without a vehicle the search is skipped and the result is false; after a successful search
    // the same return gives true.
    if (!vehicle || MoveToFreeSpot(*this, &vehicle->GetPosition())) {
        return vehicle.Get() != nullptr;
    }
    const int node = CRoadGraph::FindNearestNode(vehicle->GetPosition(), RoadNetwork::Peds, CRoadGraph::kAnyDistance);
    if (node < 0) {
        return false;
    }
    CVector point = CRoadGraph::NodePosition(node);
    SnapToGround(point);
    SetPosition(point);
    SetHeading(vehicle->GetHeading());
    return true;
}

bool CPed::FindFreeSpotNearby() {
    return MoveToFreeSpot(*this, nullptr);
}
