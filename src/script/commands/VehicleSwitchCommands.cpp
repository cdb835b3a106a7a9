// A vehicle's switches and state as the script reads and sets them, and the script's watch on stuck cars.

#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "vehicles/Boat.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"

namespace {

/// Of the low bits of the entity flags' status field.
constexpr int32_t kStatusMask = 31;

// Taking a pointer lets the command answer false for a vehicle that is null, where the handlers
// with a reference need an existing one.
bool HasVehicleBeenDamagedByWeapon(CVehicle* vehicle, WeaponType weapon) {
    if (vehicle == nullptr) {
        return false;
    }
    // These two values name groups of weapons, so comparing them for equality with the recorded
    // weapon would not tell whether it belongs to the group. The group test does that.
    if (weapon == WeaponType::AnyMelee || weapon == WeaponType::AnyWeapon) {
        return IsWeaponTypeInGroup(vehicle->lastDamageWeapon, weapon);
    }
    // Only the last recorded weapon is looked at: damage by one weapon followed by damage recorded
    // for another answers false for the first.
    return vehicle->lastDamageWeapon == weapon;
}

/// Only cars and bikes have drivers who could drown under the water's surface.
void SetVehicleSpareDriverInWater(CVehicle& vehicle, bool on) {
    // The two kinds keep this switch in separate flag sets, so the vehicle's kind has to be found
    // first. For a vehicle that is neither car nor bike the call changes nothing.
    if (CAutomobile* car = vehicle.AsCar()) {
        car->autoFlags.Set(AutoFlag::OccupantsCannotDrown, on);
    } else if (CBike* bike = vehicle.AsBike()) {
        bike->bikeFlags.Set(BikeFlag::RidersCannotDrown, on);
    }
}

void SetVehicleVisible(CVehicle& vehicle, bool visible) {
    vehicle.flags.Set(EntityFlag::Visible, visible);
}

// Shared by the ped command and the player command; the type it is used with only has to offer
// OccupiedVehicle().
template <class Ped>
void GetVehicleOf(Ped& ped, int32_t& result) {
    result = CPools::GetVehicleHandle(ped.OccupiedVehicle());
}

/// The player without a ped is in no vehicle.
void GetPlayerVehicle(CPlayerInfo& player, int32_t& result) {
    // Set before the ped is tested, so the script's variable receives a defined value even when
    // the lookup below is skipped.
    result = kNoScriptHandle;
    if (player.ped != nullptr) {
        GetVehicleOf(*player.ped, result);
    }
}

} // namespace

void AddVehicleSwitchCommands(ScriptCommandTable& table) {
    // A null vehicle counts as not in water, so the script gets false instead of a read through a
    // null pointer.
    table.Add(708, "IsVehicleInWater",
              [](CVehicle* vehicle) { return vehicle != nullptr && vehicle->physicsFlags.Test(PhysicsFlag::InWater); });
    table.Add(803, "HasVehicleBeenDamagedByWeapon", HasVehicleBeenDamagedByWeapon);
    table.Add(974, "IsVehicleFlag17Set",
              [](CVehicle& vehicle) { return vehicle.vehicleFlags.Test(VehicleFlag::LooksDamaged); });
    table.Add(904, "IsVehicleSirenOn", [](CVehicle& vehicle) { return vehicle.sirenOn; });
    table.Add(965, "GetPedVehicle", GetVehicleOf<CPed>);
    table.Add(966, "GetPlayerVehicle", GetPlayerVehicle);

    table.Add(808, "SetBoatAnchored", [](CBoat& boat, bool on) { boat.anchored = on; });
    table.Add(825, "SetVehicleAutoFlag6",
              [](CAutomobile& car, bool on) { car.autoFlags.Set(AutoFlag::ScriptMark, on); });
    table.Add(829, "SetVehicleVisible", SetVehicleVisible);
    table.Add(924, "SetVehicleSiren", [](CVehicle& vehicle, bool on) { vehicle.sirenOn = on; });
    table.Add(929, "SetVehicleSpareDriverInWater", SetVehicleSpareDriverInWater);
    // The mask keeps the low five bits, 0 to 31, so that the value fits the status field: 35 is
    // stored as 3, and 32 as 0.
    table.Add(935, "SetVehicleStatus", [](CVehicle& vehicle, int32_t status) {
        vehicle.status = static_cast<EntityStatus>(status & kStatusMask);
    });
    table.Add(944, "SetVehicleFlag16",
              [](CVehicle& vehicle, bool on) { vehicle.vehicleFlags.Set(VehicleFlag::Armoured, on); });

    // The script gives the distance before the interval, but AddStuckCar takes the interval first.
    // Keep the swap, since both are numbers and would convert silently. The watch is registered
    // under the vehicle's handle, which the remove and query commands below derive in the same
    // way.
    table.Add(977, "AddStuckVehicleCheck", [](CVehicle& vehicle, float distance, int32_t intervalMs) {
        CScriptEngine::AddStuckCar(CPools::GetVehicleHandle(&vehicle), intervalMs, distance);
    });
    table.Add(978, "RemoveStuckVehicleCheck",
              [](CVehicle& vehicle) { CScriptEngine::RemoveStuckCar(CPools::GetVehicleHandle(&vehicle)); });
    table.Add(979, "IsVehicleStuck",
              [](CVehicle& vehicle) { return CScriptEngine::IsCarStuck(CPools::GetVehicleHandle(&vehicle)); });
}
