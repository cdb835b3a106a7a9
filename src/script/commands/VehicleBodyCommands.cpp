// A vehicle's motion, doors and body as the script sets them, and a search for a running car in a rectangle.

#include "script/CommandTable.h"
#include "script/ScriptRecords.h"
#include "script/commands/Topics.h"
#include "streaming/anim/AnimIds.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"

namespace {

/// From the script's units per second to units per time step.
constexpr float kScriptSpeedScale = 0.02f;

CVector ScaledSpeed(float x, float y, float z) {
    return {x * kScriptSpeedScale, y * kScriptSpeedScale, z * kScriptSpeedScale, 1.0f};
}

void SetVehicleTurnSpeed(CVehicle& vehicle, float x, float y, float z) {
    vehicle.turnSpeed = ScaledSpeed(x, y, z);
}

void SetVehicleMoveSpeed(CVehicle& vehicle, float x, float y, float z) {
    vehicle.moveSpeed = ScaledSpeed(x, y, z);
}

/// The looks of a wreck for every bumper and door, each of which may fly off.
void ShowWreckedBody(CAutomobile& car) {
    constexpr int kDoorParts[CarDoor::Count] = {CarPart::Bonnet,         CarPart::Boot,         CarPart::DoorFrontLeft,
                                                CarPart::DoorFrontRight, CarPart::DoorRearLeft, CarPart::DoorRearRight};
    car.SetBumperState(CarPart::FrontBumper, CarPanel::FrontBumper);
    car.SetBumperState(CarPart::RearBumper, CarPanel::RearBumper);
    for (int door = 0; door < CarDoor::Count; ++door) {
        car.SetDoorState(kDoorParts[door], door);
    }
}

void SwitchEverythingOff(CVehicle& vehicle) {
    vehicle.bombTimer = 0;
    vehicle.vehicleFlags.Clear(VehicleFlag::EngineOn);
    vehicle.vehicleFlags.Clear(VehicleFlag::LightsOn);
    vehicle.sirenOn = false;
    if (CAutomobile* car = vehicle.AsCar()) {
        car->bombType = eBombType::None;
        car->autoFlags.Clear(AutoFlag::RoofSignLit);
    }
}

/// A wreck without the blast: no fire, no sound, no shake and no harm to anybody. The damage record and the body
/// parts are a car's own, and the toy car keeps its body.
void WreckVehicleQuietly(CVehicle& vehicle) {
    vehicle.status = EntityStatus::Wrecked;
    vehicle.flags.Set(EntityFlag::Scorched);
    vehicle.health = 0.0f;
    if (CAutomobile* car = vehicle.AsCar()) {
        car->damageState.SetWrecked();
        if (car->modelIndex != FixedModel::ToyCar) {
            ShowWreckedBody(*car);
        }
    }
    SwitchEverythingOff(vehicle);
}

void OpenVehicleRearDoors(CVehicle& vehicle) {
    vehicle.OpenDoorFromAnimation(CarPart::DoorRearRight, AnimId::VanOpenRight, 1.0f);
    vehicle.OpenDoorFromAnimation(CarPart::DoorRearLeft, AnimId::VanOpenLeft, 1.0f);
}

bool IsLiveTrafficCarIn(const CVehicle& vehicle, CVector2D corner1, CVector2D corner2, int32_t model) {
    const eHandlingClass kind = vehicle.GetHandlingClass();
    return (kind == eHandlingClass::Car || kind == eHandlingClass::Bike) && vehicle.health != 0.0f &&
           (model < 0 || vehicle.modelIndex == model) && vehicle.creationType == eVehicleCreationType::Random &&
           vehicle.InsideRect(corner1.x, corner1.y, corner2.x, corner2.y);
}

/// A negative model stands for any. The vehicle stays the traffic's.
void GetRandomLiveVehicleInArea(CVector2D corner1, CVector2D corner2, int32_t model, int32_t& result) {
    result = kNoScriptHandle;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (IsLiveTrafficCarIn(*vehicle, corner1, corner2, model)) {
            result = CPools::GetVehicleHandle(vehicle);
            return;
        }
    }
}

/// Gone for good, and no loose part flies off.
void RemoveVehicleBoot(CAutomobile& car) {
    car.damageState.SetDoorStatus(CarDoor::Boot, eDoorStatus::Missing);
    car.SetDoorState(CarPart::Boot, CarDoor::Boot, true);
}

void SetHeliRotorFullSpeed(CAutomobile& car) {
    if (car.GetHandlingClass() == eHandlingClass::Heli) {
        car.RotorSpeed() = CAutomobile::kFullRotorSpeed;
    }
}

void SetVehicleStorableInGarage(CVehicle& vehicle, bool on) {
    vehicle.stateFlags.Set(VehicleStateFlag::StorableInGarage, on);
}

} // namespace

void AddVehicleBodyCommands(ScriptCommandTable& table) {
    table.Add(1527, "WreckVehicleQuietly", WreckVehicleQuietly);
    table.Add(1545, "SetVehicleTurnSpeed", SetVehicleTurnSpeed);
    table.Add(1546, "SetVehicleMoveSpeed", SetVehicleMoveSpeed);
    table.Add(1553, "OpenVehicleRearDoors", OpenVehicleRearDoors);
    table.Add(1557, "GetRandomLiveVehicleInArea", GetRandomLiveVehicleInArea);
    table.Add(1578, "RemoveVehicleBoot", RemoveVehicleBoot);
    table.Add(1587, "SetHeliRotorFullSpeed", SetHeliRotorFullSpeed);
    table.Add(1655, "SetVehicleStorableInGarage", SetVehicleStorableInGarage);
}
