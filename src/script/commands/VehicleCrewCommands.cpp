// People made by the population's own rules to drive or ride in a vehicle that the script names.

#include "peds/Ped.h"
#include "peds/population/PedPopulation.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/ZoneTable.h"

namespace {

/// A ped of the vehicle's crew, taken over by the script; null when the pool is full.
CPed* NewCrewMember(CVehicle& vehicle, bool asDriver) {
    CPed* ped = CPedPopulation::SpawnPedInVehicle(vehicle, asDriver);
    if (ped == nullptr) {
        return nullptr;
    }
    ped->pedFlags.Clear({PedFlag::MedicsMayAttend, PedFlag::IgnoresPlayerAttacks});
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        ped->pedFlags.Clear(PedFlag::DrawnInVehicle);
    }
    ped->level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(vehicle.GetPosition()));
    return ped;
}

/// The population made it as one of its own; from here on it is the mission's.
int32_t HandOver(const CScriptThread& thread, CPed& ped) {
    ClaimPedForMission(thread, ped);
    return CPools::GetPedHandle(&ped);
}

void CreateRandomDriver(CScriptThread& thread, CVehicle& vehicle, int32_t& result) {
    result = kNoScriptHandle;
    CPed* ped = NewCrewMember(vehicle, true);
    if (ped == nullptr) {
        return;
    }
    // Leaving the state drops a walking route with its target.
    ped->SetState(ePedState::InVehicle);
    vehicle.driver = ped;
    ped->vehicle = &vehicle;
    ped->inVehicle = true;
    vehicle.status = EntityStatus::Physics;
    if (!vehicle.IsBoat()) {
        vehicle.drivingAI.mission = eDrivingMission::Cruise;
    }
    vehicle.vehicleFlags.Set(VehicleFlag::EngineOn);
    result = HandOver(thread, *ped);
}

/// A seat below 0 is any free one. When there is none, the ped is not kept.
void CreateRandomPassenger(CScriptThread& thread, CVehicle& vehicle, int32_t seat, int32_t& result) {
    result = kNoScriptHandle;
    CPed* ped = NewCrewMember(vehicle, false);
    if (ped == nullptr) {
        return;
    }
    const bool seated = seat < 0 ? vehicle.SeatPassengerAnywhere(ped) : vehicle.SeatPassenger(ped, seat);
    if (!seated) {
        CScriptEngine::DeletePed(ped);
        return;
    }
    ped->vehicle = &vehicle;
    ped->inVehicle = true;
    ped->SetState(ePedState::InVehicle);
    result = HandOver(thread, *ped);
}

} // namespace

void AddVehicleCrewCommands(ScriptCommandTable& table) {
    table.Add(1381, "CreateRandomDriver", CreateRandomDriver);
    table.Add(1382, "CreateRandomPassenger", CreateRandomPassenger);
}
