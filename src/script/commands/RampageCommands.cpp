// The rampage that the script starts with both of its switches.

#include "frontend/text/Text.h"
#include "gameplay/Rampage.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The low byte of the rampage's flags turns its messages on; the next one counts only kills by a head shot.
constexpr int32_t kMessagesOn = 0x001;
constexpr int32_t kHeadShotsOnly = 0x100;

void StartRampage(ScriptText key, int32_t weapon, int32_t timeMs, int16_t kills, int32_t model1, int32_t model2,
                  int32_t model3, int32_t model4, bool messages) {
    CRampage::Start(weapon, timeMs, kills, model1, CText::LookupGlobal(key), model2, model3, model4,
                    (messages ? kMessagesOn : 0) | kHeadShotsOnly);
}

} // namespace

void AddRampageCommands(ScriptCommandTable& table) {
    table.Add(876, "StartRampage", StartRampage);
}
