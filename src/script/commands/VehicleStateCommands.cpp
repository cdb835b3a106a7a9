// A vehicle's body, paint, seats and tyres, and the switches of its own damage.

#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/HandlingData.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

namespace {

/// Switching damage off for everything puts out the fires this near the player.
constexpr float kExtinguishRadius = 4000.0f;
/// The script gives speeds in units per second.
constexpr float kStepsPerSecond = 60.0f;
/// A helicopter-like car that is sent off at speed has its rotor turning at once.
constexpr float kFullRotorSpeed = 0.22f;
/// The tyre number that stands for any of them.
constexpr int32_t kAnyTyre = 4;

void SetAllVehiclesCanBeDamaged(bool on) {
    CWorldGrid::SetAllVehiclesDamageable(on);
    if (!on) {
        CWorldGrid::ExtinguishVehiclesInRadius(GetCurrentPlayerPosition(), kExtinguishRadius);
    }
}

void SetVehicleCanBeDamaged(CVehicle& vehicle, bool on) {
    if (!on) {
        vehicle.ExtinguishAndPatchUp();
    }
    vehicle.vehicleFlags.Set(VehicleFlag::CanBeDamaged, on);
}

void GetVehicleColours(CVehicle& vehicle, int32_t& primary, int32_t& secondary) {
    primary = vehicle.primaryColour;
    secondary = vehicle.secondaryColour;
}

void GetOffsetFromVehicle(CVehicle& vehicle, CVector offset, CVector& result) {
    result = vehicle.matrix.RotateVector(offset) + vehicle.GetPosition();
}

bool IsPassengerSeatFree(CVehicle& vehicle, ScriptIndex<CVehicle::kMaxPassengers> seat) {
    return seat.value < vehicle.maxPassengers && vehicle.passengers[static_cast<size_t>(seat.value)] == nullptr;
}

void GetPedInPassengerSeat(CVehicle& vehicle, ScriptIndex<CVehicle::kMaxPassengers> seat, int32_t& result) {
    result = CPools::GetPedHandle(vehicle.passengers[static_cast<size_t>(seat.value)].Get());
}

/// -1 takes the first free seat; a bike has only the one.
void WarpPedIntoVehicleAsPassenger(CPed& ped, CVehicle& vehicle, int32_t seat) {
    if (seat >= -1 && seat < CVehicle::kMaxPassengers) {
        ped.WarpIntoPassengerSeat(&vehicle, seat);
    }
}

void GetVehicleDriver(CVehicle& vehicle, int32_t& result) {
    result = CPools::GetPedHandle(vehicle.driver.Get());
}

bool IsVehicleNotBurning(CVehicle& vehicle) {
    if (vehicle.health < CVehicle::kBurningHealth || vehicle.fire != nullptr) {
        return false;
    }
    const CAutomobile* car = vehicle.AsCar();
    return car == nullptr || car->damageState.GetEngineStatus() < EngineStatus::Burning;
}

// Tyres 0 to 3 are the car's wheels; a bike reads 0 and 2 as its front and 1 and 3 as its rear.

bool IsCarTyreBurst(const CAutomobile& car, int32_t tyre) {
    const auto burst = [&car](int wheel) { return car.damageState.GetWheelStatus(wheel) == eWheelStatus::Burst; };
    if (tyre == kAnyTyre) {
        return burst(CarWheel::FrontLeft) || burst(CarWheel::RearLeft) || burst(CarWheel::FrontRight) ||
               burst(CarWheel::RearRight);
    }
    return tyre >= 0 && tyre < kAnyTyre && burst(tyre);
}

int32_t BikeWheelOfTyre(int32_t tyre) {
    return tyre % BikeWheel::Count;
}

bool IsBikeTyreBurst(const CBike& bike, int32_t tyre) {
    const auto burst = [&bike](int wheel) { return bike.tyreStatus[wheel] == eWheelStatus::Burst; };
    if (tyre == kAnyTyre) {
        return burst(BikeWheel::Front) || burst(BikeWheel::Rear);
    }
    return tyre >= 0 && tyre < kAnyTyre && burst(BikeWheelOfTyre(tyre));
}

bool IsTyreBurst(CVehicle& vehicle, int32_t tyre) {
    if (const CAutomobile* car = vehicle.AsCar()) {
        return IsCarTyreBurst(*car, tyre);
    }
    const CBike* bike = vehicle.AsBike();
    return bike != nullptr && IsBikeTyreBurst(*bike, tyre);
}

/// A bike takes the car's right-hand tyres as its own two; any other number, a collision piece among them, goes to
/// the vehicle as it is, and the vehicle ignores what names none of its tyres.
void BurstVehicleTyre(CVehicle& vehicle, int32_t tyre) {
    if (vehicle.IsBike() && tyre == CarWheel::FrontRight) {
        tyre = BikeWheel::Front;
    } else if (vehicle.IsBike() && tyre == CarWheel::RearRight) {
        tyre = BikeWheel::Rear;
    }
    vehicle.BurstTyre(tyre, true);
}

void SetVehicleForwardSpeed(CVehicle& vehicle, float speed) {
    vehicle.moveSpeed = vehicle.GetForward() * (speed / kStepsPerSecond);
    vehicle.moveSpeed.w = 1.0f;
    CAutomobile* car = vehicle.AsCar();
    if (car != nullptr && vehicle.handling != nullptr && vehicle.handling->Has(HandlingFlag::Heli)) {
        car->RotorSpeed() = kFullRotorSpeed;
    }
}

void AddCarSwitches(ScriptCommandTable& table) {
    table.Add(1010, "SetVehicleUpsideDownProof",
              [](CAutomobile& car, bool on) { car.autoFlags.Set(AutoFlag::UpsideDownProof, on); });
    table.Add(1176, "SetVehicleCrushesVehicles",
              [](CAutomobile& car, bool on) { car.autoFlags.Set(AutoFlag::CrushesVehicles, on); });
    table.Add(1064, "SetVehicleTraction", [](CWheeledVehicle& vehicle, float scale) { vehicle.tractionScale = scale; });
    table.Add(1254, "SetVehicleBootToSecondLimit", [](CAutomobile& car) { car.SetBootToSecondLimit(); });
    table.Add(1293, "CloseAllVehicleDoors", [](CAutomobile& car) { car.CloseAllDoors(); });
    table.Add(1296, "PopVehicleBoot", [](CAutomobile& car) { car.PopBoot(); });
}

} // namespace

void AddVehicleStateCommands(ScriptCommandTable& table) {
    table.Add(1017, "SetAllVehiclesCanBeDamaged", SetAllVehiclesCanBeDamaged);
    table.Add(1018, "SetVehicleCanBeDamaged", SetVehicleCanBeDamaged);
    table.Add(1133, "ClearVehicleLastWeaponDamage",
              [](CVehicle& vehicle) { vehicle.lastDamageWeapon = WeaponType::NoDamage; });
    AddCarSwitches(table);

    table.Add(1016, "GetVehicleColours", GetVehicleColours);
    table.Add(1036, "GetOffsetFromVehicleInWorldCoords", GetOffsetFromVehicle);
    table.Add(1094, "GetVehicleModel", [](CVehicle& vehicle, int32_t& model) { model = vehicle.modelIndex; });
    table.Add(1077, "WarpPedIntoVehicleAsPassenger", WarpPedIntoVehicleAsPassenger);
    table.Add(1078, "IsVehiclePassengerSeatFree", IsPassengerSeatFree);
    table.Add(1079, "GetPedInVehiclePassengerSeat", GetPedInPassengerSeat);
    table.Add(1137, "GetVehicleDriver", GetVehicleDriver);

    table.Add(1178, "IsVehicleNotBurning", IsVehicleNotBurning);
    table.Add(1179, "IsTyreBurst", IsTyreBurst);
    table.Add(1283, "BurstVehicleTyre", BurstVehicleTyre);
    table.Add(1215, "SetVehicleForwardSpeed", SetVehicleForwardSpeed);
    table.Add(1270, "IsVehicleStatic",
              [](CVehicle& vehicle) { return vehicle.flags.Test(EntityFlag::WaitingForArea); });
}
