// Waits, jumps, calls, threads and missions.

#include "base/FrameTimer.h"
#include "base/StringUtil.h"
#include "host/GameState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/world/BuildMode.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

namespace {

/// While only two missions may be started, the script names them by the two highest 16-bit numbers.
constexpr int32_t kFirstMissionAlias = 65535;
// Together with the number above it, this is the whole range accepted while MissionNumberMode is
// above 0.
constexpr int32_t kSecondMissionAlias = 65534;
/// The pass counts down before the threads run, so the subroutine is left in the next frame.
constexpr uint8_t kLeaveSubroutineFrames = 2;

// The wait is kept as a point on the game clock: at gameTime 5000, a wait of 250 sets WakeTime to
// 5250. Outside the world build even a wait of 0 ends the turn.
ScriptFlow WaitMs(CScriptThread& thread, uint32_t durationMs) {
    thread.WakeTime = CFrameTimer::gameTime + durationMs;
    thread.SkipWaitByButton = false;
    // The world is built within one pass of the script.
    return IsWorldBuildMode() ? ScriptFlow::Continue : ScriptFlow::EndTurn;
}

// Serves both conditional jumps; the wanted value is fixed in the table below. The label is read
// before the test, so a jump not taken goes on with the next command.
void GotoIf(CScriptThread& thread, Given<bool> wanted, ScriptLabel label) {
    if (thread.Condition == wanted) {
        thread.Ip = label.Target();
    }
}

void ReturnWith(CScriptThread& thread, Given<bool> result) {
    thread.UpdateCondition(result);
    thread.ReturnFromCall();
}

// The operands reach this handler unread, and the thread's own CallWithArguments has to deal with
// them.
void CallWithArguments(CScriptThread& thread, Given<bool> negate, UnreadOperands<OperandKind::Call>) {
    thread.CallWithArguments(negate);
}

ScriptFlow TerminateThisThread(CScriptThread& thread) {
    thread.End();
    const CPlayerInfo& player = GetCurrentPlayerInfo();
    // EndsMission is read after End, so End must leave that flag as it was. If the player is dead
    // or not playing, AutoSavePending stays set, and a later mission thread that ends here can
    // still make the save.
    if (thread.EndsMission && CScriptEngine::AutoSavePending && player.ped != nullptr &&
        player.ped->state != ePedState::Dead && player.IsPlaying()) {
        Game_SaveForScript(SaveReason::MissionPassed);
        CScriptEngine::AutoSavePending = false;
    }
    return ScriptFlow::EndTurn;
}

void StartNewThread(CScriptThread& thread, ScriptLabel label, UnreadOperands<OperandKind::ValueList>) {
    // One more than fits, to see the end of a full list.
    std::array<int32_t, ScriptFormat::kNumAddressableLocals + 1> values = {};
    if (thread.ReadArgs(values) == 0) {
        thread.Abort("it hands a thread too many values");
    }
    // Abort comes back to this function, so the thread's state decides whether a new thread may
    // still be started.
    if (!thread.IsActive) {
        return;
    }
    // A negative label is taken as offset 0, so -20 starts the thread at the beginning of script
    // memory. The whole array is copied, so Locals must be at least as long, and values not given
    // arrive as 0.
    if (CScriptThread* started = CScriptEngine::StartThread(static_cast<uint32_t>(std::max(label.operand, 0)))) {
        std::copy(values.begin(), values.end(), started->Locals.begin());
    }
}

// Sets IsMission but not EndsMission, so the end of this thread does not set off the autosave in
// TerminateThisThread.
void StartMissionThread(ScriptLabel label) {
    if (CScriptThread* started = CScriptEngine::StartThread(static_cast<uint32_t>(label.operand))) {
        started->IsMission = true;
    }
}

void EndThreadsNamed(ScriptText name) {
    const std::string wanted = ToLower(name);
    for (CScriptThread& thread : CScriptEngine::threads) {
        // Only the wanted name is lowered here, so a thread matches only if its stored name is
        // already in lower case. The loop runs on after a match, because several threads may share
        // a name.
        if (thread.GetName() == wanted) {
            thread.End();
        }
    }
}

void LoadAndLaunchMission(int32_t number) {
    if (CScriptEngine::MissionNumberMode > 0) {
        if (number < kSecondMissionAlias) {
            return;
        }
        // 65535 becomes mission 0 and 65534 becomes mission 1; lower numbers have already been
        // turned away.
        number = kFirstMissionAlias - number;
    }

    CFrameTimer::Suspend();
    // A free thread is looked for first, so that no mission is loaded without a thread to run it.
    // Failure is acted on only after Resume, which keeps the frame timer from staying suspended.
    const bool loaded = CScriptEngine::IdleThreads != nullptr && CScriptEngine::LoadMission(number);
    CScriptThread* mission = loaded ? CScriptEngine::StartThread(CScriptEngine::MainPartSize) : nullptr;
    CFrameTimer::Resume();
    if (mission == nullptr) {
        return;
    }
    mission->IsMission = true;
    mission->EndsMission = true;
    CScriptEngine::MissionRunning = true;
    CScriptEngine::ClearMissionLocals();
    // The mission takes its first turn at once, within this command, so its flags must be set and
    // the mission locals cleared before this call.
    mission->Process();
}

void RunMissionCleanup(CScriptThread& thread) {
    if (thread.IsMission) {
        CScriptEngine::MissionCleanup();
    }
}

} // namespace

void AddFlowCommands(ScriptCommandTable& table) {
    table.Add(0, "Nop", [] {});
    table.Add(82, "IgnoreSixOperands", [](std::array<ScriptWord, 6>) {});
    table.Add(1, "WaitMs", WaitMs);
    table.Add(2, "Goto", [](CScriptThread& thread, ScriptLabel label) { thread.Ip = label.Target(); });
    table.Add(76, "GotoIfTrue", GotoIf, true);
    table.Add(77, "GotoIfFalse", GotoIf, false);
    table.Add(219, "AndOr", [](CScriptThread& thread, int32_t state) { thread.OpenConditionGroup(state); });

    table.Add(80, "CallSubroutine", [](CScriptThread& thread, ScriptLabel label) { thread.Call(label.Target()); });
    table.Add(1454, "CallWithArguments", CallWithArguments, false);
    table.Add(1455, "CallWithArgumentsNegated", CallWithArguments, true);
    table.Add(81, "Return", [](CScriptThread& thread) { thread.ReturnFromCall(); });
    // The target is a plain offset into script memory, even within a mission.
    table.Add(722, "CallSubroutineAbsolute", [](CScriptThread& thread, ScriptLabel target, int32_t) {
        thread.Call(static_cast<uint32_t>(target.operand));
    });
    table.Add({940, 941}, "ReadOneOperand", [](int32_t) {});
    table.Add(942, "DoNothing", [] {});
    table.Add(197, "ReturnTrue", ReturnWith, true);
    table.Add(198, "ReturnFalse", ReturnWith, false);

    table.Add(78, "TerminateThisThread", TerminateThisThread);
    table.Add(79, "StartNewThread", StartNewThread);
    table.Add(937, "SetThreadName", [](CScriptThread& thread, ScriptText name) { thread.SetName(name); });
    table.Add(1118, "EndThreadsNamed", EndThreadsNamed);

    table.Add(220, "StartMissionThread", StartMissionThread);
    table.Add(221, "RunMissionCleanup", RunMissionCleanup);
    table.Add(278, "SetDeathArrestCheck", [](CScriptThread& thread, bool on) { thread.DeathArrestCheck = on; });
    table.Add(279, "HasDeathArrestFired", [](CScriptThread& thread) { return thread.DeathArrestHappened; });
    table.Add(389, "DeclareMissionFlag", [](GlobalOffset flag) { CScriptEngine::OnMissionVariable = flag; });
    table.Add(1052, "LoadAndLaunchMission", LoadAndLaunchMission);
    table.Add(1121, "LeaveMissionSubroutine", [] { CScriptEngine::SkipSubroutineCounter = kLeaveSubroutineFrames; });
}
