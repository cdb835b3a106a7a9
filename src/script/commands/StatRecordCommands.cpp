// The side jobs' statistics, and the records of fastest times and highest scores.

#include "frontend/Stats.h"
#include "host/Language.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// One edition of the game counts two missions fewer.
constexpr int32_t kRegionalMissionsLess = 2;

void SetStatValue(int32_t value) {
    gStats.SetNotShownValue(gRegionalContentB ? value - kRegionalMissionsLess : value);
}

} // namespace

void AddStatRecordCommands(ScriptCommandTable& table) {
    table.Add(1030, "AddToStatLs", [] { gStats.AddFestLs(); });
    table.Add(1031, "AddToStatCc", [] { gStats.AddFestCc(); });
    table.Add(1032, "RegisterStatHa", [](int32_t level) { gStats.RegisterFestHa(level); });
    table.Add(1033, "AddToStatFe", [] { gStats.AddFestFe(); });
    table.Add(1037, "SetStatRp", [](int32_t total) { gStats.SetFestRpTotal(total); });
    table.Add(1073, "SetStatValue", SetStatValue);
    table.Add(1075, "RegisterFastestTime",
              [](int32_t index, int32_t time) { gStats.RegisterFastestTime(index, time); });
    table.Add(1076, "RegisterHighestScore",
              [](int32_t index, int32_t score) { gStats.RegisterHighestScore(index, score); });
}
