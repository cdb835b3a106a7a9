// Wheels that roll over somebody who lies in the road.

#include "audio/SoundFrontEnd.h"
#include "control/Pad.h"
#include "host/LevelState.h"
#include "peds/Ped.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSectorReach = 2.0f;
// Compared on each axis with the vehicle's centre, a cheap rejection before any wheel is placed.
constexpr float kVehicleReach = 10.0f;
// A squared speed, so vehicles slower than about 0.22 horizontally do nothing.
constexpr float kMinSpeedSquared = 0.05f;

/// What a body does to a wheel of one kind of vehicle.
struct Bump {
    float minMass; ///< Lighter vehicles feel nothing.
    float moveForce;
    float turnForce;
};

// `bloody` refers to the wheel's own skid trail flag. While it is set the wheel is skipped, so
// with blood shown the sound and the bump are not repeated on each test.
void TestWheel(CVehicle& vehicle, const CPed& ped, const CVector& modelPoint, bool& bloody, const Bump& bump) {
    const CVector point = vehicle.matrix.TransformPoint(modelPoint);
    // The wheel must be within 2 units of the ped in height and 1 unit horizontally.
    if (bloody || std::abs(point.z - ped.GetPosition().z) >= 2.0f ||
        DistanceSquared2D(point, ped.GetPosition()) >= 1.0f) {
        return;
    }
    if (gBloodShown) {
        bloody = true;
        CSoundFrontEnd::AddEntityEvent(vehicle.audioHandle, eSoundEvent::VehicleRanOverPed);
    }
    if (vehicle.mass > bump.minMass) {
        vehicle.AddMoveForceClamped({0.0f, 0.0f, bump.moveForce});
        vehicle.AddTurnForceAtPoint({0.0f, 0.0f, bump.turnForce}, point - vehicle.GetPosition());
        if (vehicle.status == EntityStatus::Player) {
            CPad::StartVibration(0, 300, 70);
        }
    }
}

void TestCar(CAutomobile& car, const CPed& ped) {
    const CBox3D& box = car.GetColModel().boundingBox;
    // The forces grow with the ped and stop at 50: a mass of 70 gives 0.07 * 50 = 3.5, and the cap
    // is reached at 1000.
    const Bump bump{500.0f, std::min(ped.mass * 0.001f, 1.0f) * 50.0f, std::min(ped.turnMass * 0.0005f, 1.0f) * 50.0f};
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        if (car.springRatio[wheel] < 1.0f) {
            // The corners of the bounding box stand in for the wheels' positions.
            const CVector corner(CarWheel::IsLeft(wheel) ? -box.max.x : box.max.x,
                                 CarWheel::IsFront(wheel) ? box.max.y : box.min.y, 0.0f);
            TestWheel(car, ped, corner, car.skidTrailActive[wheel], bump);
        }
    }
}

void TestBike(CBike& bike, const CPed& ped) {
    constexpr Bump kBump{100.0f, 10.0f, 10.0f};
    const CBox3D& box = bike.GetColModel().boundingBox;
    for (int wheel = 0; wheel < BikeWheel::Count; ++wheel) {
        // Each wheel has two spring entries, 0 and 1 for the front and 2 and 3 for the rear;
        // either one below 1 is enough.
        if (bike.springRatio[2 * wheel] < 1.0f || bike.springRatio[2 * wheel + 1] < 1.0f) {
            // The wheels lie on the centre line, at 80% of the way to the end of the box: an end
            // at 1.2 puts the wheel at 0.96.
            const float end = wheel == BikeWheel::Front ? box.max.y : box.min.y;
            TestWheel(bike, ped, {0.0f, 0.8f * end, 0.0f}, bike.skidTrailActive[wheel], kBump);
        }
    }
}

void CheckWheelsOverPedInList(const CPed& ped, const CEntityList& list) {
    for (CEntity* entity : list) {
        CVehicle* vehicle = entity->AsVehicle();
        // A vehicle may appear in both lists and in several sectors; the stamp keeps it from
        // bumping twice in one check.
        if (!CWorldGrid::Stamp(*entity) || vehicle == nullptr) {
            continue;
        }
        const CVector offset = vehicle->GetPosition() - ped.GetPosition();
        if (std::abs(offset.x) >= kVehicleReach || std::abs(offset.y) >= kVehicleReach ||
            vehicle->moveSpeed.LengthSquared2D() <= kMinSpeedSquared) {
            continue;
        }
        if (CAutomobile* car = vehicle->AsCar()) {
            TestCar(*car, ped);
        } else if (CBike* bike = vehicle->AsBike()) {
            TestBike(*bike, ped);
        }
    }
}

} // namespace

void CVehicle::CheckWheelsOverPed(CPed& ped) {
    const CVector& at = ped.GetPosition();
    const CSectorRange range =
        CSectorRange::Within(at.x - kSectorReach, at.y - kSectorReach, at.x + kSectorReach, at.y + kSectorReach);
    // Starts a new scan, so that stamps from an earlier one do not count as visits in this one.
    CWorldGrid::AdvanceScanCode();
    CWorldGrid::ForEachSector(range, [&ped](CSector& sector) {
        CheckWheelsOverPedInList(ped, sector[SectorList::Vehicles]);
        CheckWheelsOverPedInList(ped, sector[SectorList::VehiclesOverlap]);
    });
}
