// Rampages that the script starts, and the kills that it counts by model.

#include "frontend/text/Text.h"
#include "gameplay/Rampage.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The low byte of the rampage's flags turns its messages on.
constexpr int32_t kMessagesOn = 1;

void StartRampageOneFlag(ScriptText key, int32_t weapon, int32_t timeMs, int16_t kills, NamedModel target1,
                         NamedModel target2, NamedModel target3, NamedModel target4, bool messages) {
    CRampage::Start(weapon, timeMs, kills, target1, CText::LookupGlobal(key), target2, target3, target4,
                    messages ? kMessagesOn : 0);
}

} // namespace

void AddRampageCountCommands(ScriptCommandTable& table) {
    table.Add(510, "StartRampageOneFlag", StartRampageOneFlag);
    table.Add(511, "GetRampageStatus", [](int32_t& status) { status = static_cast<int32_t>(CRampage::GetState()); });
    table.Add(668, "ClearRampageKills", CRampage::ClearModelKills);
    table.Add(669, "GetRampageKills", [](NamedModel model, int32_t& kills) { kills = CRampage::ModelKills(model); });
}
