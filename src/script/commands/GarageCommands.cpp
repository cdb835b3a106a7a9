// The garages and the harbour cranes, as the mission script drives them.

#include "gameplay/CarCranes.h"
#include "gameplay/garages/GarageSystem.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"

#include <cstdint>

namespace {

// Binds script commands to the garage system and the car cranes, some of them directly to static
// functions. Wrappers step in where an operand must be narrowed, turned into a flag, reordered or
// converted. The code keeps no state of its own; what the commands change lies behind
// CGarageSystem and CCarCranes.
constexpr float kDegreesToRadians = 0.017453292f;

/// The kind is the low byte of its operand.
void AddGarage(CVector corner1, CVector2D corner2, CVector2D corner3, float top, uint8_t type, int32_t& result) {
    // Only the first corner carries a height; the other two are flat, and the top is given apart.
    result = CGarageSystem::AddGarage(corner1, corner2.x, corner2.y, corner3.x, corner3.y, top,
                                      static_cast<eGarageType>(type));
}

// The mode is a template argument and not an operand, so three commands share this body and read
// the same operands. A heading of 90 degrees is passed on as about 1.5708 radians.
template <CraneMode Mode>
void ActivateCrane(CVector2D point, CVector2D corner1, CVector2D corner2, CVector drop, float headingDegrees) {
    CCarCranes::ActivateCrane(Mode, point, corner1, corner2, drop, headingDegrees * kDegreesToRadians);
}

} // namespace

void AddGarageCommands(ScriptCommandTable& table) {
    table.Add(542, "AddScriptGarage", AddGarage);
    // The vehicle goes on as the script's plain number, unlike IsVehicleInGarageArea, whose
    // operand must already stand for a vehicle.
    table.Add(544, "SetGarageTargetVehicle",
              [](uint16_t garage, int32_t vehicle) { CGarageSystem::SetTargetCar(garage, vehicle); });
    table.Add(545, "HasGarageFinished", CGarageSystem::IsCarKept);
    // Any operand other than 0 switches this on, negative ones included.
    table.Add(546, "SetFreeBombs", [](int32_t flag) { CGarageSystem::freeBombs = flag != 0; });
    // The script gives the garage's index in the low 16 bits and the kind in the low 8.
    table.Add(767, "ChangeGarageType", [](uint16_t garage, uint8_t type) { CGarageSystem::ChangeType(garage, type); });
    table.Add(814, "HasGarageResprayed", CGarageSystem::TakeResprayDone);
    table.Add(826, "SetFreeResprays", [](int32_t flag) { CGarageSystem::freeResprays = flag != 0; });
    table.Add(869, "OpenGarage", CGarageSystem::Open);
    table.Add(870, "CloseGarage", CGarageSystem::Close);
    table.Add(949, "IsGarageOpen", CGarageSystem::IsOpen);
    table.Add(950, "IsGarageClosed", CGarageSystem::IsClosed);
    // The script gives the garage's index in the low 16 bits.
    table.Add(960, "LowerGarageDoorLimit", [](uint16_t garage) { CGarageSystem::SetSwingDoor(garage); });
    table.Add(985, "IsGarageVehicleCollected", CGarageSystem::HasCollectedModel);
    table.Add(991, "SetGarageIgnorePlayer", [](uint16_t garage) { CGarageSystem::SetIgnorePlayer(garage); });
    table.Add(1063, "IsVehicleInGarageArea",
              [](int32_t garage, CVehicle& vehicle) { return CGarageSystem::IsVehicleInside(garage, vehicle); });
    table.Add(334, "IsLastGarageVehicle", CGarageSystem::IsCrushedCar);
    table.Add(1588, "SetGarageByte1588", [](uint8_t value) { CGarageSystem::scriptSpareByte = value; });
    // The script gives the garage's index in the low 16 bits.
    table.Add(1640, "SetGarageDoorShut", [](uint16_t garage, bool on) { CGarageSystem::SetOutOfService(garage, on); });

    table.Add(499, "ActivateCrane", ActivateCrane<CraneMode::Plain>);
    table.Add(768, "ActivateCraneMode1", ActivateCrane<CraneMode::Heavy>);
    table.Add(877, "ActivateCraneMode2", ActivateCrane<CraneMode::Collecting>);
    table.Add(500, "DeactivateCrane", CCarCranes::DeactivateCrane);
    // The script gives the point first and the vehicle second, while IsCarDelivering takes them
    // the other way round.
    table.Add(933, "IsCraneLiftingVehicle",
              [](CVector2D point, CVehicle& vehicle) { return CCarCranes::IsCarDelivering(vehicle, point); });
    table.Add(1009, "AreAllCraneVehiclesCollected", CCarCranes::IsEmergencySetComplete);
}
