// Peds that the script seats as passengers.

#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"

namespace {

/// A negative seat asks for any free passenger seat; the others count in their low byte.
bool TakePassengerSeat(CVehicle& vehicle, CPed& ped, int32_t seat) {
    return seat < 0 ? vehicle.SeatPassengerAnywhere(&ped) : vehicle.SeatPassenger(&ped, static_cast<uint8_t>(seat));
}

void SitDown(CPed& ped, CVehicle& vehicle) {
    ped.vehicle = &vehicle;
    ped.inVehicle = true;
    ped.LeaveRoute();
    ped.SetState(ePedState::InVehicle);
    ped.flags.Clear(EntityFlag::Collidable);
    ped.PlaySitInVehicleAnim(&vehicle, false);
}

/// No ped is made when the seat is taken or there is no such seat: the handle is then -1.
void CreatePedAsPassenger(CScriptThread& thread, CVehicle& vehicle, int32_t pedType, int32_t model, int32_t seat,
                          int32_t& result) {
    result = kNoScriptHandle;
    CPed* ped = NewMissionPed(pedType, model);
    if (ped == nullptr) {
        return;
    }
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        ped->pedFlags.Clear(PedFlag::DrawnInVehicle);
    }
    ped->SetPosition(vehicle.GetPosition());
    ped->SetHeading(0.0f);
    const int32_t handle = AddScriptEntity(thread, *ped);
    if (handle == kNoScriptHandle) {
        return;
    }
    if (!TakePassengerSeat(vehicle, *ped, seat)) {
        CScriptEngine::DeletePed(ped);
        ForgetScriptEntity(thread, CleanupKind::Ped, handle);
        return;
    }
    SitDown(*ped, vehicle);
    result = handle;
}

} // namespace

void AddPassengerCommands(ScriptCommandTable& table) {
    table.Add(461, "CreatePedAsPassenger", CreatePedAsPassenger);
}
