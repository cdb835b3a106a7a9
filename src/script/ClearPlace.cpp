/*
 * Clears vehicles and peds out of an entity's way in two passes. A sphere search around the point
 * gathers candidates, then a model-against-model test picks those that really touch. The sphere
 * has the entity's bounding radius, while the second test uses the entity's own matrix, so the
 * entity has to be in place before the call.
 */
#include "script/ClearPlace.h"

#include "peds/Ped.h"
#include "peds/population/PedPopulation.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>

namespace {

constexpr size_t kMaxCandidates = 16;

bool Touches(const CEntity& a, const CEntity& b) {
    CContactBuffer contacts;
    return CCollisionTests::ModelVsModel(a.matrix, a.GetColModel(), b.matrix, b.GetColModel(), contacts) > 0;
}

void DestroyOccupant(WatchedPtr<CPed>& seat) {
    if (seat != nullptr) {
        CPedPopulation::DestroyPed(seat);
        seat = nullptr;
    }
}

void RemoveVehicle(CVehicle& vehicle) {
    if (vehicle.vehicleFlags.Test(VehicleFlag::KeptByScript) || !vehicle.IsRemovable()) {
        return;
    }
    DestroyOccupant(vehicle.driver);
    for (WatchedPtr<CPed>& seat : vehicle.passengers) {
        DestroyOccupant(seat);
    }
    vehicle.numPassengers = 0;
    CTrafficManager::ForgetPlayerVehicle(&vehicle);
    CWorldGrid::DestroyEntity(&vehicle);
}

} // namespace

void RemoveEntitiesOverlapping(const CVector& point, CEntity& entity) {
    std::array<CEntity*, kMaxCandidates> found = {};
    const int count = CWorldGrid::CollectEntitiesTouchingSphere(point, entity.GetBoundRadius(),
                                                                {.vehicles = true, .peds = true}, found);

    // Removing one can take others with it.
    std::array<WatchedPtr<CEntity>, kMaxCandidates> candidates;
    // Seated peds are left out because they go with their vehicle, or stay if it stays. Unfilled
    // places remain null and are skipped below.
    std::copy_if(found.begin(), found.begin() + count, candidates.begin(), [&](const CEntity* other) {
        return other != &entity && !(other->IsPed() && other->AsPed()->inVehicle);
    });

    for (CEntity* other : candidates) {
        // A candidate may have gone with an earlier one, so null is tested before anything is
        // read.
        if (other == nullptr || !Touches(entity, *other)) {
            continue;
        }
        if (CVehicle* vehicle = other->AsVehicle()) {
            RemoveVehicle(*vehicle);
        } else if (CPed* ped = other->AsPed(); ped != nullptr && !ped->IsPlayer() && ped->IsDisposable()) {
            CPedPopulation::DestroyPed(ped);
        }
    }
}
