// The taxi that takes the player back to the start of a mission he failed.

#include "gameplay/MissionTaxiRide.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"

namespace {

// The script gives each point with its heading, but `Start` wants both points first and then both
// headings. The two headings are plain floats, so swapping them would go unnoticed by the
// compiler.
void StartTaxiRideBack(GroundPoint pickup, float pickupHeading, GroundPoint destination, float destinationHeading) {
    CMissionTaxiRide::Start(pickup, destination, pickupHeading, destinationHeading);
}

// Passing a mission calls `Disarm` alone; this command calls `Abort` before it as well.
void CancelTaxiRideBack() {
    CMissionTaxiRide::Abort();
    CMissionTaxiRide::Disarm();
}

// False while the player occupies no vehicle; the null test must come first because the vehicle is
// dereferenced after it.
bool IsPlayerInTaxiRideVehicle(CPlayerPed& player) {
    const CVehicle* vehicle = player.OccupiedVehicle();
    return vehicle != nullptr && CMissionTaxiRide::IsRideTaxi(*vehicle);
}

} // namespace

void AddTaxiRideCommands(ScriptCommandTable& table) {
    table.Add(1371, "StartTaxiRideBack", StartTaxiRideBack);
    table.Add(1372, "CancelTaxiRideBack", CancelTaxiRideBack);
    table.Add(1426, "AddTaxiRidePickupPoint",
              [](GroundPoint point, float heading) { CMissionTaxiRide::AddPickupPoint(point, heading); });
    table.Add(1427, "ArmTaxiRide", [](GroundPoint point, float heading) { CMissionTaxiRide::Arm(point, heading); });
    table.Add(1435, "IsPlayerInTaxiRideVehicle", IsPlayerInTaxiRideVehicle);
}
