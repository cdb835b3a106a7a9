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

namespace {

void RegisterMissionPassed(ScriptText titleKey) {
    CopyString(gStats.lastMissionPassed, titleKey);
    CStats::AddTo(gStats.missionsPassed, 1);
    gStats.BankPendingKills();

    const float progress = gStats.GetPercentageProgress();
    GameEvents_Send(GameEvent::NumMissionsCompleted, gStats.missionsPassed);
    GameEvents_Send(GameEvent::PercentageProgress, SaturatingCast<int32_t>(progress));
    Telemetry_SendGameInfo(gStats.missionsPassed, progress);

    CScriptEngine::LastMissionPassedTime = static_cast<int32_t>(CFrameTimer::gameTime);
    CMissionTaxiRide::Disarm();
    CScriptEngine::AutoSavePending = true;
}

} // namespace

void AddStatisticsCommands(ScriptCommandTable& table) {
    table.Add(785, "AddProgressMade", [](int32_t amount) { gStats.progressMade += static_cast<float>(amount); });
    table.Add(786, "SetTotalProgress", [](int32_t total) { gStats.totalProgress = static_cast<float>(total); });
    table.Add(797, "RegisterMissionPassed", RegisterMissionPassed);
}
