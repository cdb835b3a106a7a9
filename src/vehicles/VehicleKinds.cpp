/*
 * Turns a vehicle pointer into a pointer to its concrete class, or into null when the vehicle is
 * of another kind. Each cast is a `static_cast`, which checks nothing at run time, so the test in
 * front of it is what makes it valid. The const overloads apply the same tests as the others.
 */
#include "vehicles/Boat.h"
#include "vehicles/Ferry.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"

CAutomobile* CVehicle::AsCar() {
    return IsCar() ? static_cast<CAutomobile*>(this) : nullptr;
}

const CAutomobile* CVehicle::AsCar() const {
    return IsCar() ? static_cast<const CAutomobile*>(this) : nullptr;
}

CBike* CVehicle::AsBike() {
    return IsBike() ? static_cast<CBike*>(this) : nullptr;
}

const CBike* CVehicle::AsBike() const {
    return IsBike() ? static_cast<const CBike*>(this) : nullptr;
}

// Non-null exactly when `AsCar` or `AsBike` would be; `||` binds tighter than `?:`, so both kinds
// reach the cast.
CWheeledVehicle* CVehicle::AsWheeled() {
    return IsCar() || IsBike() ? static_cast<CWheeledVehicle*>(this) : nullptr;
}

const CWheeledVehicle* CVehicle::AsWheeled() const {
    return IsCar() || IsBike() ? static_cast<const CWheeledVehicle*>(this) : nullptr;
}

CBoat* CVehicle::AsBoat() {
    return IsBoat() ? static_cast<CBoat*>(this) : nullptr;
}

const CBoat* CVehicle::AsBoat() const {
    return IsBoat() ? static_cast<const CBoat*>(this) : nullptr;
}

CTrain* CVehicle::AsTrain() {
    return IsTrain() ? static_cast<CTrain*>(this) : nullptr;
}

const CTrain* CVehicle::AsTrain() const {
    return IsTrain() ? static_cast<const CTrain*>(this) : nullptr;
}

// Tests the class that the object was built from. Aircraft that the player can fly are built as
// `CAutomobile` with type `Car`, so they give null here.
CHeli* CVehicle::AsHeli() {
    return vehicleType == eVehicleType::Heli ? static_cast<CHeli*>(this) : nullptr;
}

const CHeli* CVehicle::AsHeli() const {
    return vehicleType == eVehicleType::Heli ? static_cast<const CHeli*>(this) : nullptr;
}

CPlane* CVehicle::AsPlane() {
    return vehicleType == eVehicleType::Plane ? static_cast<CPlane*>(this) : nullptr;
}

const CPlane* CVehicle::AsPlane() const {
    return vehicleType == eVehicleType::Plane ? static_cast<const CPlane*>(this) : nullptr;
}

CFerry* CVehicle::AsFerry() {
    return vehicleType == eVehicleType::Ferry ? static_cast<CFerry*>(this) : nullptr;
}

const CFerry* CVehicle::AsFerry() const {
    return vehicleType == eVehicleType::Ferry ? static_cast<const CFerry*>(this) : nullptr;
}
