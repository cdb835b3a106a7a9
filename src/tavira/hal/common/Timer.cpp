/*
 * Counts running time towards a target in clock-like float fields, and reads the platform's
 * millisecond clock. Each update of a running timer adds the step to the milliseconds, carries at
 * most one second upwards, and then compares target and elapsed time as whole seconds. That
 * comparison drives both delegate calls, which are made from inside update.
 */
#include "tavira/hal/common/Timer.h"

#include "tavira/hal/ios/iosTime.h"

#include "base/Convert.h"

#include <cmath>

namespace hal {
namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kMinutesPerHour = 60.0f;
constexpr float kHoursPerDay = 24.0f;
constexpr float kSecondsPerHour = 3600.0f;
constexpr float kSecondsPerDay = 86400.0f;

/// Whole seconds, truncated.
int64_t totalSeconds(float days, float hours, float minutes, float seconds) {
    return SaturatingCast<int64_t>(std::trunc(days) * kSecondsPerDay + hours * kSecondsPerHour +
                                   minutes * kSecondsPerMinute + seconds);
}

/// 0 for a zero target: a timer with nothing to wait for has nothing remaining.
int32_t remainingPercent(int64_t target, int64_t elapsed) {
    if (target == 0) {
        return 0;
    }
    // For a target of 90 and 30 elapsed this is 60 / 90 * 100 = 66.67, reported as 66.
    return SaturatingCast<int32_t>(static_cast<float>(target - elapsed) / static_cast<float>(target) * 100.0f);
}

} // namespace

void Timer::reset() {
    state = STATE_FINISHED;
    // lastPercent keeps its value, so the next run reports its first percent only if it differs
    // from the last one reported.
    elapsedMilliseconds = elapsedSeconds = elapsedMinutes = elapsedHours = elapsedDays = 0.0f;
}

int64_t Timer::getRemainingSeconds() const {
    return totalSeconds(targetDays, targetHours, targetMinutes, targetSeconds) -
           totalSeconds(elapsedDays, elapsedHours, elapsedMinutes, elapsedSeconds);
}

void Timer::update(float dt) {
    if (state != STATE_RUNNING) {
        return;
    }
    elapsedMilliseconds += dt * kMillisecondsPerSecond;
    if (elapsedMilliseconds >= kMillisecondsPerSecond) {
        elapsedSeconds += 1.0f;
        elapsedMilliseconds -= kMillisecondsPerSecond;
        // The carries run from small to large, so 23:59:59 rolls over into a new day within one
        // call.
        if (elapsedSeconds >= kSecondsPerMinute) {
            elapsedSeconds = 0.0f;
            elapsedMinutes += 1.0f;
        }
        if (elapsedMinutes >= kMinutesPerHour) {
            elapsedMinutes = 0.0f;
            elapsedHours += 1.0f;
        }
        if (elapsedHours >= kHoursPerDay) {
            elapsedHours = 0.0f;
            elapsedDays += 1.0f;
        }
    }
    const int64_t target = totalSeconds(targetDays, targetHours, targetMinutes, targetSeconds);
    const int64_t elapsed = totalSeconds(elapsedDays, elapsedHours, elapsedMinutes, elapsedSeconds);
    const int32_t percent = remainingPercent(target, elapsed);
    if (percent != lastPercent) {
        if (delegate) {
            delegate->timerProgress(*this);
        }
        // Stored after the call, so the delegate still finds the previous percent here.
        lastPercent = percent;
    }
    // Equality is enough: a call adds at most one second, so the elapsed time cannot step over a
    // target ahead of it. A zero target matches on the first update.
    if (target == elapsed) {
        // Set before the delegate is told, so a start() made inside timerFinished stays in force.
        state = STATE_FINISHED;
        if (delegate) {
            delegate->timerFinished(*this);
        }
    }
}

namespace Time {

uint64_t getMilliseconds() {
    const auto& clock = iosTimeHolder::Get();
    return clock ? clock->millisecondTimer() : 0;
}

} // namespace Time

} // namespace hal
