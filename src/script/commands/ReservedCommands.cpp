// Numbers that compiled scripts may still hold, and that do nothing beyond reading what follows them.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

void Nothing() {}

void IgnoreOne(int32_t /*unused*/) {}

} // namespace

void AddReservedCommands(ScriptCommandTable& table) {
    table.Add(1306, "NoOperation1306", Nothing);
    table.Add(1354, "NoOperation1354", Nothing);
    table.Add({1448, 1449, 1450}, "NoOperation1448", Nothing);
    table.Add(1476, "NoOperation1476", Nothing);
    table.Add({1489, 1490}, "NoOperation1489", Nothing);

    table.Add(1326, "IgnoreOneOperand1326", IgnoreOne);
    table.Add(1334, "IgnoreOneOperand1334", IgnoreOne);
    table.Add(1336, "IgnoreOneOperand1336", IgnoreOne);
    table.Add(1414, "IgnoreOneOperand1414", IgnoreOne);
    table.Add(1492, "IgnoreOneOperand1492", IgnoreOne);
    table.Add(1442, "IgnoreFourOperands1442", [](std::array<int32_t, 4> /*unused*/) {});
}
