// One function for each file of this folder. Each enters its topic's commands into the table.
#pragma once

// Declares the functions that fill the script's command table, split by topic so that handlers can
// stay private to their own source files. A function receives the table by reference and enters
// numbers, names and handlers into it; a declaration here registers nothing until the function is
// called with a table. The forward declaration is enough for a reference, so including this header
// does not pull in the table's definition, and the source files include `CommandTable.h`
// themselves.
class ScriptCommandTable;

void AddFlowCommands(ScriptCommandTable& table);
void AddVariableCommands(ScriptCommandTable& table);
void AddAreaCommands(ScriptCommandTable& table);
void AddPlayerCommands(ScriptCommandTable& table);
void AddPedCommands(ScriptCommandTable& table);
void AddPedGroupCommands(ScriptCommandTable& table);
void AddVehicleCommands(ScriptCommandTable& table);
void AddObjectCommands(ScriptCommandTable& table);
void AddWorldCommands(ScriptCommandTable& table);
void AddStreamingCommands(ScriptCommandTable& table);
void AddCameraCommands(ScriptCommandTable& table);
void AddControlCommands(ScriptCommandTable& table);
void AddTextCommands(ScriptCommandTable& table);
void AddMarkerCommands(ScriptCommandTable& table);
void AddStatisticsCommands(ScriptCommandTable& table);
void AddGarageCommands(ScriptCommandTable& table);
void AddVehicleCrewCommands(ScriptCommandTable& table);
void AddPedDamagerCommands(ScriptCommandTable& table);
void AddAreaSearchCommands(ScriptCommandTable& table);
void AddPedFlagSwitchCommands(ScriptCommandTable& table);
void AddPedActionCommands(ScriptCommandTable& table);
void AddVehicleFreezeCommands(ScriptCommandTable& table);
void AddVehicleTraitCommands(ScriptCommandTable& table);
void AddCutsceneAttachCommands(ScriptCommandTable& table);
void AddPropertyCommands(ScriptCommandTable& table);
void AddTaxiRideCommands(ScriptCommandTable& table);
// Works on the same `gStats` as `AddStatisticsCommands`. Both topics have a command that counts a
// passed mission, and of those two only the other one asks for a save.
void AddStatCounterCommands(ScriptCommandTable& table);
void AddPlayerUpgradeCommands(ScriptCommandTable& table);
void AddCallCommands(ScriptCommandTable& table);
void AddScriptCoronaCommands(ScriptCommandTable& table);
void AddWorldEffectCommands(ScriptCommandTable& table);
void AddPadControlCommands(ScriptCommandTable& table);
void AddRadioCommands(ScriptCommandTable& table);
void AddHudSwitchCommands(ScriptCommandTable& table);
void AddVectorMathCommands(ScriptCommandTable& table);
void AddReservedCommands(ScriptCommandTable& table);
