/*
 * Turns game milliseconds into a time of day. Advance measures from lastMinuteTime and carries
 * full minutes into hours and days, and the queries work from the resulting static fields. Reset
 * supplies the length of a minute and goes through SetTime, which begins a fresh minute, so it
 * belongs before the first Advance.
 */
#include "effects/GameClock.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Cheats.h"
#include "frontend/Stats.h"

#include <cmath>

namespace {

constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kSlowClockFactor = 30;

uint32_t MinuteOfDay(uint32_t hours, uint32_t minutes) {
    return hours * CGameClock::kMinutesPerHour + minutes;
}

/// Forwards from one minute of the day to another.
int32_t MinutesBetween(uint32_t from, uint32_t to) {
    // From 23:00 to 01:00 is 60 + 1440 - 1380 = 120 minutes. Two equal times are 0 apart, not a
    // whole day.
    return static_cast<int32_t>((to < from ? to + CGameClock::kMinutesPerDay : to) - from);
}

} // namespace

void CGameClock::Reset(uint32_t msPerMinute) {
    msPerGameMinute = msPerMinute;
    SetTime(kHoursPerDay / 2, 0);
    daylightFactor = 1.0f;
}

void CGameClock::SetTime(uint32_t newHours, uint32_t newMinutes) {
    lastMinuteTime = CFrameTimer::gameTime;
    // Each part wraps by itself: 60 minutes become 0 and add no hour.
    hours = static_cast<uint8_t>(newHours % kHoursPerDay);
    minutes = static_cast<uint8_t>(newMinutes % kMinutesPerHour);
    seconds = 0;
}

void CGameClock::Advance() {
    const uint32_t now = CFrameTimer::gameTime;
    const uint32_t minuteLength = msPerGameMinute * (CCheats::slowClock ? kSlowClockFactor : 1);
    if (CCheats::fastClock || now - lastMinuteTime > minuteLength) {
        ++minutes;
        // Adding the length, instead of taking the present time, keeps the overrun. At 1000 ms per
        // minute a gap of 2500 leaves 1500, so seconds reads 90 and the next call can move on
        // again.
        lastMinuteTime = CCheats::fastClock ? now : lastMinuteTime + minuteLength;
    }
    if (minutes >= kMinutesPerHour) {
        minutes = 0;
        if (++hours >= kHoursPerDay) {
            hours = 0;
            CStats::AddTo(gStats.daysPassed, 1);
        }
    }
    seconds = minuteLength == 0 ? 0 : static_cast<uint16_t>((now - lastMinuteTime) * kSecondsPerMinute / minuteLength);
}

void CGameClock::SaveTime() {
    savedHours = hours;
    savedMinutes = minutes;
    savedSeconds = static_cast<uint8_t>(seconds);
}

void CGameClock::RestoreTime() {
    hours = savedHours;
    minutes = savedMinutes;
    seconds = savedSeconds;
}

float CGameClock::GetTimeInMinutes() {
    return static_cast<float>(MinuteOfDay(hours, minutes)) + static_cast<float>(seconds) / kSecondsPerMinute;
}

float CGameClock::GetHourFraction() {
    return (minutes + static_cast<float>(seconds) / kSecondsPerMinute) / kMinutesPerHour;
}

int32_t CGameClock::MinutesUntil(uint32_t targetHours, uint32_t targetMinutes) {
    return MinutesBetween(MinuteOfDay(hours, minutes), MinuteOfDay(targetHours, targetMinutes));
}

int32_t CGameClock::MinutesSince(uint32_t pastHours, uint32_t pastMinutes) {
    return MinutesBetween(MinuteOfDay(pastHours, pastMinutes), MinuteOfDay(hours, minutes));
}

float CGameClock::DaylightFactor() {
    // Only the hour counts, so the value moves in steps: 18:00 gives 0.75 squared, 0.5625, and
    // keeps it until 19:00.
    daylightFactor = Square(1.0f - std::abs(static_cast<float>(hours) / kHoursPerDay - 0.5f));
    return daylightFactor;
}
