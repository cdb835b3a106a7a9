// Counters and records of the statistics page that side jobs and missions keep.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "frontend/Stats.h"
#include "gameplay/MissionTaxiRide.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

namespace {

/// No title is kept, nothing is told to the outside and no save is asked for.
void RegisterMissionPassedSilently() {
    CStats::AddTo(gStats.missionsPassed, 1);
    // Pending kills are banked right after the count goes up, the same order that
    // `RegisterMissionPassed` keeps.
    gStats.BankPendingKills();
    // A mission passed silently still moves this stamp, so code that reads `LastMissionPassedTime`
    // cannot tell which of the two commands ran.
    CScriptEngine::LastMissionPassedTime = static_cast<int32_t>(CFrameTimer::gameTime);
    CMissionTaxiRide::Disarm();
}

} // namespace

void AddStatCounterCommands(ScriptCommandTable& table) {
    table.Add(1325, "AddToStatWeap", [](float value) { gStats.AddWeap(value); });
    table.Add(1337, "AddToStatPizz", [](float value) { gStats.AddPizz(value); });
    table.Add(1339, "AddToStatIcec", [](float value) { gStats.AddIcec(value); });
    // This one takes a whole number, while the three above take floats; the parameter type has to
    // match what the script hands over.
    table.Add(1352, "AddToStatBrk", [](int32_t value) { gStats.AddBrk(value); });
    table.Add(1353, "RaiseStatLtbr", [](int32_t value) { gStats.RegisterLtbr(value); });
    table.Add(1405, "RaiseStatFestHv", [](int32_t value) { gStats.RegisterFestHv(value); });
    table.Add(1438, "RaiseStatFireLvl", [](int32_t value) { gStats.RegisterFirelvl(value); });
    table.Add(1415, "LowerStatRecord", [](int32_t index, int32_t value) { gStats.RegisterLowestValue(index, value); });
    // Stored the other way round: 0 from the script sets the flag to 1, and any other number, such
    // as 5, sets it to 0.
    table.Add(1409, "SetStatsFlag1409", [](int32_t value) { gStats.spareScriptFlag = value == 0 ? 1 : 0; });
    // Kept just as it comes, neither inverted nor reduced to 0 or 1.
    table.Add(1375, "SetLitterFourthTexture", [](int32_t on) { gStats.extraLitterShown = on; });
    table.Add(1425, "GetProgressPercentage",
              [](int32_t& percent) { percent = SaturatingCast<int32_t>(gStats.GetPercentageProgress()); });
    table.Add(1434, "RegisterMissionPassedSilently", RegisterMissionPassedSilently);
}
