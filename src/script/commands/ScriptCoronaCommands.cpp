// Glows that the script puts at a place and leaves there until it takes them away.

#include "base/Convert.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

namespace {

/// Only the low byte of each colour, of the type and of the flare counts.
void AddScriptCorona(GroundPoint point, float size, int32_t type, int32_t flare, int32_t red, int32_t green,
                     int32_t blue, int32_t& id) {
    ScriptCorona corona;
    corona.id = CScriptEngine::NextCoronaId;
    CScriptEngine::NextCoronaId = WrappingAdd(CScriptEngine::NextCoronaId, 1);
    corona.position = point;
    corona.size = size;
    corona.colour = {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
    corona.type = static_cast<uint8_t>(type);
    corona.flare = static_cast<uint8_t>(flare);
    CScriptEngine::ScriptCoronas.push_front(corona);
    id = corona.id;
}

/// The first with the id goes; an id that none has changes nothing.
void RemoveScriptCorona(int32_t id) {
    auto& coronas = CScriptEngine::ScriptCoronas;
    for (auto before = coronas.before_begin(), at = coronas.begin(); at != coronas.end(); before = at++) {
        if (at->id == id) {
            coronas.erase_after(before);
            return;
        }
    }
}

} // namespace

void AddScriptCoronaCommands(ScriptCommandTable& table) {
    table.Add(1481, "AddScriptCorona", AddScriptCorona);
    table.Add(1482, "RemoveScriptCorona", RemoveScriptCorona);
}
