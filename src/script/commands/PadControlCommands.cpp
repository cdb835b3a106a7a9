// The first pad's controls, asked by the number that the script knows them by.

#include "control/Pad.h"
#include "control/PadControlId.h"
#include "control/camera/Camera.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// A press of the continue button that the script sees also answers the camera's wait for it.
void GetPadControl(ePadControlId control, int32_t& value) {
    value = CPad::Player().ReadControl(control);
    if (control == ePadControlId::ContinuePressed && value != 0) {
        gCamera.m_awaitsButtonA = false;
    }
}

} // namespace

void AddPadControlCommands(ScriptCommandTable& table) {
    table.Add(1451, "GetPadControl", GetPadControl);
    table.Add(1418, "IsVehicleGunButtonHeld", [] { return CPad::Player().VehicleGunHeld(); });
}
