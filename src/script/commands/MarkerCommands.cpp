// The marks that the script puts into the world and onto the radar.

#include "effects/marks/GuideMarker.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

namespace {

void AddScriptSphere(CScriptThread& thread, GroundPoint point, float radius, int32_t& sphere) {
    sphere = CScriptEngine::AddScriptSphere(thread.GetIdentity() + thread.Ip, point, radius);
}

} // namespace

void AddMarkerCommands(ScriptCommandTable& table) {
    table.Add(961, "AddScriptSphere", AddScriptSphere);
    table.Add(962, "RemoveScriptSphere", CScriptEngine::RemoveScriptSphere);
    table.Add(1452, "SetGuideMarker", CGuideMarker::Set);
    table.Add(1453, "ClearGuideMarker", CGuideMarker::Clear);
}
