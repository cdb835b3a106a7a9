#pragma once

#include <cstdint>
#include <functional>

// Real time, as the host's media clock tells it. Game time is `CFrameTimer`'s.

/// Gives the media clock's reading in seconds. It never runs backwards.
using ClockSource = std::function<double()>;

/// Replaces the media clock, for runs with a fixed step; an empty source restores the system's monotonic clock.
/// Call it while no other thread reads the time.
void GameClock_SetSource(ClockSource source);

double GameClock_GetSeconds();
/// Wraps after 49 days.
uint32_t GameClock_GetMilliseconds();
/// Seconds since the system started: the scale on which input events are stamped.
double GameClock_GetUptime();
/// The moment of an input event on the scale of `GameClock_GetSeconds`.
double GameClock_FromEventTime(double eventUptime);
