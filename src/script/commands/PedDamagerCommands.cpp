// Who last hurt a ped or a vehicle, as the damage code left it for the blame.

#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

namespace {

/// The attacker itself, or the vehicle that it sits in.
bool IsAttackerOrItsVehicle(const CEntity* damager, const CPed& attacker) {
    if (damager == nullptr) {
        return false;
    }
    return damager == &attacker || damager == attacker.OccupiedVehicle();
}

bool HasPedBeenDamagedByPed(CPed& ped, CPed& attacker) {
    return IsAttackerOrItsVehicle(ped.injuries.lastDamager.Get(), attacker);
}

bool HasPedBeenDamagedByVehicle(CPed& ped, CVehicle& vehicle) {
    return ped.injuries.lastDamager.Get() == &vehicle;
}

bool HasVehicleBeenDamagedByPed(CVehicle& vehicle, CPed& attacker) {
    return IsAttackerOrItsVehicle(vehicle.lastDamager.Get(), attacker);
}

bool HasVehicleBeenDamagedByVehicle(CVehicle& vehicle, CVehicle& other) {
    return vehicle.lastDamager.Get() == &other;
}

/// A damager that is no vehicle of the pool, or none, gives no handle.
void GetAndClearVehicleLastDamagerVehicle(CVehicle& vehicle, int32_t& result) {
    result = kNoScriptHandle;
    CEntity* damager = vehicle.lastDamager.Get();
    if (damager == nullptr) {
        return;
    }
    if (const CVehicle* other = damager->AsVehicle(); other != nullptr && CPools::VehiclePool->IsRecordInUse(other)) {
        result = CPools::GetVehicleHandle(other);
    }
    vehicle.lastDamager = nullptr;
}

} // namespace

void AddPedDamagerCommands(ScriptCommandTable& table) {
    table.Add(1311, "HasPedBeenDamagedByPed", HasPedBeenDamagedByPed);
    table.Add(1312, "HasPedBeenDamagedByVehicle", HasPedBeenDamagedByVehicle);
    table.Add(1313, "HasVehicleBeenDamagedByPed", HasVehicleBeenDamagedByPed);
    table.Add(1314, "HasVehicleBeenDamagedByVehicle", HasVehicleBeenDamagedByVehicle);
    table.Add(1363, "ClearPedLastDamager", [](CPed& ped) { ped.injuries.lastDamager = nullptr; });
    table.Add(1364, "ClearVehicleLastDamager", [](CVehicle& vehicle) { vehicle.lastDamager = nullptr; });
    table.Add(1496, "GetAndClearVehicleLastDamagerVehicle", GetAndClearVehicleLastDamagerVehicle);
}
