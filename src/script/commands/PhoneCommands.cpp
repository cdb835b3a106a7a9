// The pay phones that the script reserves and silences.

#include "gameplay/Payphones.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

void AddPhoneCommands(ScriptCommandTable& table) {
    table.Add(591, "GrabPhone",
              [](CVector2D point, int32_t& phone) { phone = CPayphones::ActivateNearest(point.x, point.y); });
    // Without a first message the phone stays reserved and says nothing.
    table.Add(595, "TurnPhoneOff", [](int32_t phone) { CPayphones::SetMessages(phone, {}); });
}
