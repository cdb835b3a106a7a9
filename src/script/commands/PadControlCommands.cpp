// The first pad's controls, asked by the number that the script knows them by.

#include "control/Pad.h"
#include "control/PadControlId.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

void AddPadControlCommands(ScriptCommandTable& table) {
    table.Add(1451, "GetPadControl",
              [](ePadControlId control, int32_t& value) { value = CPad::Player().ReadControl(control); });
    table.Add(1418, "IsVehicleGunButtonHeld", [] { return CPad::Player().VehicleGunHeld(); });
}
