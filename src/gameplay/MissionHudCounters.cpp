// The mission clock and counters: bound to script variables, ticked once a frame, turned into texts for the HUD.
#include "gameplay/MissionHudCounters.h"

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using Counters = CMissionHudCounters;

/// Below this many milliseconds a countdown beeps at each second.
constexpr int32_t kBeepFromMs = 11'999;
/// Minutes wrap at this, seconds at 60.
constexpr int32_t kMinuteWrap = 100;
/// A counter with a maximum shows at most this, and so does its maximum.
constexpr int32_t kShownCap = 99;
/// The time step in frames of 1/50 s, times this, is the frame's milliseconds.
constexpr float kMsPerStep = CFrameTimer::kMsPerStep;

/// The key is up to 8 characters and may lack a terminator.
void CopyKey(TextKey& key, const char* source) {
    // The whole key is zeroed first, so a shorter source is followed by zero bytes and a null
    // source leaves an empty key.
    std::memset(key, 0, sizeof(TextKey));
    if (source != nullptr) {
        // The length is cut at the size of the key, so a source that fills it is stored without a
        // terminator. Readers must bound their reads by the same size.
        std::memcpy(key, source, strnlen(source, sizeof(TextKey)));
    }
}

bool IsPending(const RgbaColour& colour) {
    // One byte other than 255 is enough to make a colour pending. Plain white can still be asked
    // for with another alpha: {255, 255, 255, 0} is pending, and since the alpha is dropped later
    // it gives white.
    return !(colour.red == 255 && colour.green == 255 && colour.blue == 255 && colour.alpha == 255);
}

/// Takes red, green and blue of a pending colour, which is then used up; the alpha stays.
void TakePendingColour(RgbaColour& pending, RgbaColour& colour, const RgbaColour& fallback) {
    if (IsPending(pending)) {
        colour = {pending.red, pending.green, pending.blue, colour.alpha};
        // Resetting the request here keeps it from colouring the binding after this one as well.
        pending = Counters::kNoPendingColour;
    } else {
        colour = fallback;
    }
}

void SetText(std::array<TextChar, 16>& text, const char* ascii) {
    TextString::FromAscii(ascii, text);
}

void UnbindClock() {
    // Offset 0 is what marks the clock as free for BindClock. The direction, the beep flag and the
    // script's own value are left to the callers.
    Counters::clockVariable = 0;
    std::memset(Counters::clockLabel, 0, sizeof(TextKey));
    Counters::clockShown = false;
}

void CountDown(int32_t& value, int32_t step) {
    const int32_t old = value;
    value -= step;
    // A value of exactly 0 stays bound and reads 0:00 until a later step takes it below zero. With
    // 30 ms left and steps of 20, the value goes to 10, then to -10, which is stored as 0 and ends
    // the clock.
    if (value < 0) {
        value = 0;
        UnbindClock();
        return;
    }
    // The value before the step decides, so passing from 12,010 to 11,990 is silent. Passing from
    // 11,005 to 10,985 changes the second from 11 to 10 and beeps with 10.
    if (old <= kBeepFromMs) {
        Counters::clockBeep = false;
        if (old / 1000 != value / 1000) {
            Counters::clockBeep = true;
            CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::ClockTick, static_cast<float>(value / 1000));
        }
    }
}

void PrepareClock() {
    const int32_t value = CScriptEngine::GetGlobalInt(static_cast<int32_t>(Counters::clockVariable));
    char ascii[16] = {};
    // Fractions of a second are dropped: 754,321 ms gives 12:34, and 999 ms gives 0:00. At
    // 6,000,000 ms the minutes wrap and the text starts again from 0:00.
    std::snprintf(ascii, sizeof(ascii), "%d:%02d", value / 60'000 % kMinuteWrap, value / 1000 % 60);
    SetText(Counters::clockText, ascii);
    Counters::clockShown = true;
    Counters::anythingShown = true;
}

void PrepareCounter(MissionHudCounter& counter) {
    int32_t value = CScriptEngine::GetGlobalInt(static_cast<int32_t>(counter.variable));
    char suffix[8] = {};
    if (counter.maximum != MissionHudCounter::kNoMaximum) {
        // A negative maximum other than -1 is shown as 99.
        const int32_t maximum = counter.maximum < 0 ? kShownCap : std::min(counter.maximum, kShownCap);
        std::snprintf(suffix, sizeof(suffix), "/%d", maximum);
        // The value is capped at 99 and not at the counter's own maximum: 25 of 20 reads "25/20",
        // while 120 of 150 reads "99/99".
        value = std::min(value, kShownCap);
    }
    char ascii[24] = {};
    // The longest result, "$-2147483648/99", has 15 characters, so it still fits the 16 of
    // valueText with a terminator. A longer prefix or suffix would not.
    std::snprintf(ascii, sizeof(ascii), "%s%d%s", counter.money != 0 ? "$" : "", value, suffix);
    SetText(counter.valueText, ascii);
    counter.shown = true;
    Counters::anythingShown = true;
}

MissionHudCounter* FindCounter(uint32_t variable) {
    for (MissionHudCounter& counter : Counters::counters) {
        // Free counters hold 0, so without the first test a lookup of 0 would return a free one.
        // When two counters share a variable, the one with the lower index is found.
        if (variable != 0 && counter.variable == variable) {
            return &counter;
        }
    }
    return nullptr;
}

} // namespace

void CMissionHudCounters::Init() {
    UnbindClock();
    countingDown = true;
    clockColour = kDefaultClockColour;
    clockBeep = false;
    clockFrozen = false;
    for (MissionHudCounter& counter : counters) {
        counter = MissionHudCounter{};
    }
    anythingShown = false;
}

bool CMissionHudCounters::BindClock(uint32_t variable, const char* label, bool down) {
    // Both refusals come before anything is written, so a refused call leaves the running clock as
    // it is and the pending colour unspent.
    if (clockVariable != 0 || CScriptEngine::FindGlobal(static_cast<int32_t>(variable)) == nullptr) {
        return false;
    }
    clockVariable = variable;
    countingDown = down;
    clockBeep = false;
    TakePendingColour(pendingColour1, clockColour, kDefaultClockColour);
    CopyKey(clockLabel, label);
    return true;
}

bool CMissionHudCounters::BindCounter(uint32_t variable, uint16_t barKind, const char* label, int index,
                                      int32_t maximum, const char* secondLabel, int16_t extra) {
    if (index < 0 || index >= kNumCounters || CScriptEngine::FindGlobal(static_cast<int32_t>(variable)) == nullptr) {
        return false;
    }
    MissionHudCounter& counter = counters[static_cast<size_t>(index)];
    // An occupied counter has to be released through ClearCounter before its index can be bound
    // again.
    if (counter.variable != 0) {
        return false;
    }
    counter.variable = variable;
    counter.type = barKind;
    CopyKey(counter.label, label);
    counter.maximum = maximum;
    CopyKey(counter.title, secondLabel);
    counter.extra = extra;
    // The money mark does not carry over from an earlier binding. SetCounterMoney finds its
    // counter by variable, so it has an effect only after this call.
    counter.money = 0;
    // The clock draws on the same first pending colour, so whichever of them is bound next uses it
    // up.
    TakePendingColour(pendingColour1, counter.colour, kDefaultCounterColour);
    TakePendingColour(pendingColour2, counter.secondColour, kDefaultCounterBackground);
    return true;
}

void CMissionHudCounters::ClearClock(uint32_t variable) {
    // Only the variable that the clock is bound to can clear it; a call with another one changes
    // nothing.
    if (variable == 0 || variable != clockVariable) {
        return;
    }
    UnbindClock();
    countingDown = true;
    clockBeep = false;
}

void CMissionHudCounters::ClearCounter(uint32_t variable) {
    if (MissionHudCounter* counter = FindCounter(variable)) {
        // This alone frees the counter. The maximum and the colours may stay, because BindCounter
        // overwrites them.
        counter->variable = 0;
        std::memset(counter->label, 0, sizeof(TextKey));
        std::memset(counter->title, 0, sizeof(TextKey));
        counter->extra = 0;
        counter->type = 0;
        counter->shown = false;
        counter->money = 0;
    }
}

void CMissionHudCounters::SetCounterMoney(uint32_t variable, bool money) {
    if (MissionHudCounter* counter = FindCounter(variable)) {
        counter->money = money ? 1 : 0;
    }
}

void CMissionHudCounters::TickClock() {
    if (clockFrozen || clockVariable == 0) {
        return;
    }
    // The count lives in script memory and is changed in place, so whatever the script writes
    // there is what the next tick goes on from.
    int32_t* value = CScriptEngine::FindGlobal(static_cast<int32_t>(clockVariable));
    if (value == nullptr) {
        UnbindClock();
        return;
    }
    // Each frame's milliseconds are truncated, so a long count runs a little slow.
    const auto step = static_cast<int32_t>(CFrameTimer::timeStep * kMsPerStep);
    if (countingDown) {
        CountDown(*value, step);
    } else {
        *value += step;
    }
}

void CMissionHudCounters::PrepareStrings() {
    // The prepare functions only raise these flags. Lowering them all first is what makes a clock
    // or counter unbound since the last call disappear.
    anythingShown = false;
    clockShown = false;
    for (MissionHudCounter& counter : counters) {
        counter.shown = false;
    }
    if (clockVariable != 0) {
        PrepareClock();
    }
    for (MissionHudCounter& counter : counters) {
        if (counter.variable != 0) {
            PrepareCounter(counter);
        }
    }
}
