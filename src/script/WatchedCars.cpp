// The cars that the script watches for lying on their roofs, or for getting nowhere.

#include "base/FrameTimer.h"
#include "script/ScriptEngine.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <algorithm>

namespace {

// The z of a unit up vector is the cosine of its tilt, so -0.97 accepts a car within about 14
// degrees of fully inverted.
constexpr float kUpsideDownUpZ = -0.97f;
constexpr float kStillMoveSpeed = 0.01f;
constexpr float kStillTurnSpeed = 0.02f;
constexpr uint32_t kLongUpsideDownMs = 1000;

// A negative handle marks a free record. When none is left the result is null, and the Add methods
// then drop the request silently.
template <class Car, size_t Count>
Car* FindFree(std::array<Car, Count>& cars) {
    const auto found = std::find_if(cars.begin(), cars.end(), [](const Car& car) { return car.handle < 0; });
    return found != cars.end() ? &*found : nullptr;
}

/// A free record when the car is not listed.
template <class Car, size_t Count>
Car Find(const std::array<Car, Count>& cars, int32_t handle) {
    const auto found = std::find_if(cars.begin(), cars.end(), [&](const Car& car) { return car.handle == handle; });
    return found != cars.end() ? *found : Car();
}

// Clears every record with this handle, so a car that was added twice is gone after one call.
template <class Car, size_t Count>
void Remove(std::array<Car, Count>& cars, int32_t handle) {
    std::replace_if(
        cars.begin(), cars.end(), [&](const Car& car) { return car.handle == handle; }, Car());
}

bool LiesStillOnRoof(const CVehicle& vehicle) {
    return vehicle.GetUp().z <= kUpsideDownUpZ && vehicle.moveSpeed.Length() < kStillMoveSpeed &&
           vehicle.turnSpeed.Length() < kStillTurnSpeed;
}

} // namespace

void CScriptEngine::AddUpsideDownCar(int32_t handle) {
    if (UpsideDownCar* car = FindFree(UpsideDownCars)) {
        *car = {.handle = handle};
    }
}

void CScriptEngine::RemoveUpsideDownCar(int32_t handle) {
    Remove(UpsideDownCars, handle);
}

bool CScriptEngine::IsCarUpsideDownLong(int32_t handle) {
    return Find(UpsideDownCars, handle).time > kLongUpsideDownMs;
}

void CScriptEngine::UpdateUpsideDownCars() {
    for (UpsideDownCar& car : UpsideDownCars) {
        if (const CVehicle* vehicle = CPools::GetVehicleFromHandle(car.handle)) {
            // The time must be unbroken: after 900 ms on the roof, a single update in motion
            // starts the count again from 0.
            car.time = LiesStillOnRoof(*vehicle) ? car.time + CFrameTimer::TimeStepMs() : 0;
        } else {
            car = {};
        }
    }
}

void CScriptEngine::AddStuckCar(int32_t handle, int32_t intervalMs, float distance) {
    const CVehicle* vehicle = CPools::GetVehicleFromHandle(handle);
    StuckCar* car = FindFree(StuckCars);
    // The first check needs a starting position, so a handle without a vehicle is not listed at
    // all.
    if (vehicle != nullptr && car != nullptr) {
        *car = {.handle = handle,
                .lastPosition = vehicle->GetPosition(),
                .lastCheckTime = CFrameTimer::gameTime,
                .distance = distance,
                .interval = intervalMs};
    }
}

void CScriptEngine::RemoveStuckCar(int32_t handle) {
    Remove(StuckCars, handle);
}

bool CScriptEngine::IsCarStuck(int32_t handle) {
    return Find(StuckCars, handle).stuck;
}

void CScriptEngine::UpdateStuckCars() {
    for (StuckCar& car : StuckCars) {
        // The interval must be exceeded, not just reached: last checked at 5000 with an interval
        // of 2000, a car is next checked at 7001 or later. Until then its previous answer stands,
        // even if the vehicle has gone.
        if (car.handle < 0 || car.lastCheckTime + static_cast<uint32_t>(car.interval) >= CFrameTimer::gameTime) {
            continue;
        }
        if (const CVehicle* vehicle = CPools::GetVehicleFromHandle(car.handle)) {
            // Measures the straight line between two checks, not the path driven, so a car that
            // circles back to its old place counts as stuck. The comparison must come before
            // lastPosition is overwritten, or the distance would be 0 each time.
            car.stuck = Distance(car.lastPosition, vehicle->GetPosition()) < car.distance;
            car.lastPosition = vehicle->GetPosition();
            car.lastCheckTime = CFrameTimer::gameTime;
        } else {
            car = {};
        }
    }
}
