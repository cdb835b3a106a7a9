#include "base/MediaClock.h"

#include "base/Convert.h"

#include <chrono>
#include <utility>

namespace {

ClockSource& Source() {
    static ClockSource source;
    return source;
}

} // namespace

void GameClock_SetSource(ClockSource source) {
    Source() = std::move(source);
}

double GameClock_GetSeconds() {
    // A replaced clock stands for the whole machine, so that event times stay repeatable too.
    return GameClock_GetUptime();
}

uint32_t GameClock_GetMilliseconds() {
    return static_cast<uint32_t>(SaturatingCast<uint64_t>(GameClock_GetSeconds() * 1000.0));
}

double GameClock_GetUptime() {
    if (Source()) {
        return Source()();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double GameClock_FromEventTime(double eventUptime) {
    // Here the media clock and the uptime are one clock, so there is no offset between them.
    return eventUptime;
}
