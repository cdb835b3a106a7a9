// The player's progress and records.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/StringUtil.h"
#include "frontend/Stats.h"
#include "gameplay/MissionTaxiRide.h"
#include "host/Telemetry.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

#include <algorithm>

namespace {

// Updates the statistics first, then reports them, and last sets the state that other systems
// read. `RegisterMissionPassedSilently` does the same without the title, the reports and the save.
void RegisterMissionPassed(ScriptText titleKey) {
    CopyString(gStats.lastMissionPassed, titleKey);
    CStats::AddTo(gStats.missionsPassed, 1);
    gStats.BankPendingKills();

    // Worked out only after the count and the kills are updated, so whatever the percentage draws
    // from them is current.
    const float progress = gStats.GetPercentageProgress();
    GameEvents_Send(GameEvent::NumMissionsCompleted, gStats.missionsPassed);
    // The game event takes a whole number, while the telemetry below gets the same progress with
    // its fraction.
    GameEvents_Send(GameEvent::PercentageProgress, SaturatingCast<int32_t>(progress));
    Telemetry_SendGameInfo(gStats.missionsPassed, progress);

    CScriptEngine::LastMissionPassedTime = static_cast<int32_t>(CFrameTimer::gameTime);
    CMissionTaxiRide::Disarm();
    // Only raises a request; no save is made within this command.
    CScriptEngine::AutoSavePending = true;
}

// `T` is deduced from both arguments, so the record and the value must have the same type; a float
// record with an integer value does not compile. A lower or equal value leaves the record
// unchanged, and so does a NaN.
template <class T>
void RaiseTo(T& record, T value) {
    record = std::max(record, value);
}

/// One of the three flags by which the story's progress shows in the town.
template <size_t Flag>
void SetProgressFlag(bool on) {
    gStats.storyFlags[Flag] = on ? 1 : 0;
}

} // namespace

void AddStatisticsCommands(ScriptCommandTable& table) {
    // Accumulates, unlike `SetTotalProgress` below, which replaces its value. Both fields are
    // floats, though the script sends whole numbers.
    table.Add(785, "AddProgressMade", [](int32_t amount) { gStats.progressMade += static_cast<float>(amount); });
    table.Add(786, "SetTotalProgress", [](int32_t total) { gStats.totalProgress = static_cast<float>(total); });
    table.Add(797, "RegisterMissionPassed", RegisterMissionPassed);
    table.Add(796, "AddMissionAttempt", [] { CStats::AddTo(gStats.missionAttempts, 1); });
    // The commands number the flags from 1 and the template from 0.
    table.Add(847, "SetProgressFlag1", SetProgressFlag<0>);
    table.Add(848, "SetProgressFlag2", SetProgressFlag<1>);
    table.Add(849, "SetProgressFlag3", SetProgressFlag<2>);

    table.Add(787, "RaiseStatVehicleDm", [](float value) { RaiseTo(gStats.longestJump, value); });
    table.Add(788, "RaiseStatVehicleJm", [](float value) { RaiseTo(gStats.highestJump, value); });
    table.Add(789, "RaiseStatFlips", [](int32_t value) { RaiseTo(gStats.mostFlips, value); });
    table.Add(790, "RaiseStatJump", [](int32_t value) { RaiseTo(gStats.mostJumpRotation, value); });
    table.Add(791, "RaiseStatBestStunt", [](int32_t value) { RaiseTo(gStats.bestStunt, value); });
    // Counts one jump at a time; `SetStatNounifFound` can set the same count outright.
    table.Add(792, "AddUniqueFound", [] { CStats::AddTo(gStats.uniqueJumps.count, 1); });
    table.Add(793, "SetUniqueTotal", [](int32_t total) { gStats.uniqueJumps.total = total; });
    table.Add(794, "AddPassengerDropped", [] { CStats::AddTo(gStats.passengersDropped, 1); });
    table.Add(795, "AddTaxiMoney", [](int32_t amount) { CStats::AddTo(gStats.taxiMoney, amount); });
}
