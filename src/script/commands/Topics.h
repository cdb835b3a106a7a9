// One function for each file of this folder. Each enters its topic's commands into the table.
#pragma once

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
