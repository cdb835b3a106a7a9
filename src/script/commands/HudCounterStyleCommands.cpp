// How the mission's counters and clock look on the HUD: colours, labels, maxima, the money sign and the clock's alarm.

#include "frontend/hud/HudRenderer.h"
#include "gameplay/MissionHudCounters.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <string>

namespace {

/// The counter slot that the binding commands of this file fill.
constexpr int kFirstCounter = 0;

void SetPendingCounterColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    CMissionHudCounters::pendingColour1 = {red, green, blue, alpha};
}

/// Only counters take the second colour: that of the empty part of a bar.
void SetPendingCounterSecondColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    CMissionHudCounters::pendingColour2 = {red, green, blue, alpha};
}

void SetHudCounterMoneyPrefix(GlobalOffset counter, bool on) {
    CMissionHudCounters::SetCounterMoney(static_cast<uint32_t>(counter.value), on);
}

/// A bound slot keeps its binding.
void BindHudCounterWithMaximum(GlobalOffset counter, int32_t maximum, uint16_t kind, ScriptText label) {
    const std::string key(label.View());
    CMissionHudCounters::BindCounter(static_cast<uint32_t>(counter.value), kind, key.c_str(), kFirstCounter, maximum,
                                     nullptr, 0);
}

/// The second text is the label beside the number; the first blinks in when the counter first shows.
void BindHudCounterWithTwoLabels(GlobalOffset counter, int32_t maximum, uint16_t kind, int16_t flag, ScriptText key1,
                                 ScriptText key2) {
    const std::string title(key1.View());
    const std::string label(key2.View());
    CMissionHudCounters::BindCounter(static_cast<uint32_t>(counter.value), kind, label.c_str(), kFirstCounter, maximum,
                                     title.c_str(), flag);
}

/// An alarm that is set is not replaced by another, but a span of 0 always clears it.
void SetHudClockAlarm(uint8_t hour, uint8_t minute, uint16_t spanMinutes) {
    HudClockAlarm& alarm = CHudRenderer::clockAlarm;
    if (alarm.span != 0 && spanMinutes != 0) {
        return;
    }
    alarm.hour = hour;
    alarm.minute = minute;
    alarm.span = spanMinutes;
    alarm.running = false;
}

} // namespace

void AddHudCounterStyleCommands(ScriptCommandTable& table) {
    table.Add(1576, "SetPendingCounterColour", SetPendingCounterColour);
    table.Add(1577, "SetPendingCounterSecondColour", SetPendingCounterSecondColour);
    table.Add(1634, "SetHudCounterMoneyPrefix", SetHudCounterMoneyPrefix);
    table.Add(1636, "BindHudCounterWithMaximum", BindHudCounterWithMaximum);
    table.Add(1644, "BindHudCounterWithTwoLabels", BindHudCounterWithTwoLabels);
    table.Add(1646, "SetHudByte1646", [](bool on) { CHudRenderer::scriptSpareSwitch = on; });
    table.Add(1648, "SetHudClockAlarm", SetHudClockAlarm);
}
