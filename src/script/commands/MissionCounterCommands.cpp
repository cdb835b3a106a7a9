// The mission's clock and counters on the HUD, each bound to a global variable of the script.

#include "gameplay/MissionHudCounters.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The counter that commands without an index of their own bind.
constexpr int kFirstCounter = 0;

void BindHudClock(GlobalOffset clock, int32_t direction) {
    CMissionHudCounters::BindClock(clock, nullptr, direction != 0);
}

void BindHudCounter(GlobalOffset counter, uint16_t display) {
    CMissionHudCounters::BindCounter(counter, display, nullptr, kFirstCounter, MissionHudCounter::kNoMaximum, nullptr,
                                     0);
}

/// A variable may be bound to more than one counter.
void UnbindHudCounter(GlobalOffset counter) {
    for (int i = 0; i < CMissionHudCounters::kNumCounters; ++i) {
        CMissionHudCounters::ClearCounter(counter);
    }
}

} // namespace

void AddMissionCounterCommands(ScriptCommandTable& table) {
    table.Add(339, "BindHudClock", BindHudClock);
    table.Add(340, "UnbindHudClock", [](GlobalOffset clock) { CMissionHudCounters::ClearClock(clock); });
    table.Add(341, "BindHudCounter", BindHudCounter);
    table.Add(342, "UnbindHudCounter", UnbindHudCounter);
}
