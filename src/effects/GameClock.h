#pragma once

#include <cstdint>

/// The hours and minutes of the game day.
class CGameClock {
public:
    /// 1 at noon, 0.25 at midnight. Also stores the result.
    static float DaylightFactor();
    /// From the first hour up to, but not including, the second; the range may pass midnight.
    static bool HourInRange(int from, int to) {
        return from <= to ? hours >= from && hours < to : hours >= from || hours < to;
    }

    static inline uint8_t hours = 12; ///< 0 to 23.
};
