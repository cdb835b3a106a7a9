// Commands that only let time pass, or do nothing at all.

#include "base/FrameTimer.h"
#include "render/world/BuildMode.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// Like an ordinary wait, but the player may cut it short with the A button.
ScriptFlow WaitSkippable(CScriptThread& thread, uint32_t durationMs, bool skippable) {
    thread.WakeTime = CFrameTimer::gameTime + durationMs;
    if (skippable) {
        thread.SkipWaitByButton = true;
    }
    // The world is built within one pass of the script.
    return IsWorldBuildMode() ? ScriptFlow::Continue : ScriptFlow::EndTurn;
}

} // namespace

void AddIdleCommands(ScriptCommandTable& table) {
    table.Add({390, 623, 624, 625, 628, 629, 630, 633}, "DoNothing", [] {});
    table.Add(678, "WaitSkippable", WaitSkippable);
}
