// The pads as the script reads and sets them, the driving cheats, and the game's regional switches.

#include "control/Cheats.h"
#include "control/Pad.h"
#include "host/Language.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

using PadIndex = ScriptIndex<CPad::kNumPads>;

// The bound kNumPads is part of the PadIndex type, so no range test is made here.
CPad& PadOf(PadIndex pad) {
    return CPad::PadByIndex(pad.value);
}

void GetPadSticks(PadIndex index, int32_t& leftX, int32_t& leftY, int32_t& rightX, int32_t& rightY) {
    const CPad& pad = PadOf(index);
    leftX = pad.LeftStickX();
    leftY = pad.LeftStickY();
    // The right stick is read straight from the pad's state, while the left goes through
    // accessors. A change to those accessors does not reach these two values.
    rightX = pad.NewState.RightStickX;
    rightY = pad.NewState.RightStickY;
}

bool AreAnyVehicleCheatsActive() {
    return CCheats::strongGripOn || CCheats::waterDrivingOn || CCheats::flyingCarsOn || CCheats::flyingBoatsOn ||
           CCheats::wheelsOnlyOn;
}

} // namespace

void AddPadStateCommands(ScriptCommandTable& table) {
    table.Add(1026, "SetPadSteeringDelay", [](PadIndex pad, int32_t frames) { PadOf(pad).SetSteeringDelay(frames); });
    // Only the script's own reason for disabling is lifted. Any other bit in the mask stays set.
    table.Add(1111, "EnablePadControls", [] { CPad::Player().DisableMask.Clear(PadDisabler::Script); });
    table.Add(1177, "GetPadSticks", GetPadSticks);
    table.Add(1098, "AreAnyVehicleCheatsActive", AreAnyVehicleCheatsActive);
    // The lambda reads the switch when the command runs, not when the table is filled.
    table.Add(1040, "IsRegionalFlagASet", [] { return gRegionalContentA; });
    table.Add(1041, "IsRegionalFlagBSet", [] { return gRegionalContentB; });
}
