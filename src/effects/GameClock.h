#pragma once

#include <cstdint>

/// The hours and minutes of the game day.
class CGameClock {
public:
    static constexpr uint32_t kDefaultMsPerMinute = 1000;
    static constexpr uint32_t kHoursPerDay = 24;
    static constexpr uint32_t kMinutesPerHour = 60;
    static constexpr uint32_t kMinutesPerDay = kHoursPerDay * kMinutesPerHour;

    /// Starts a day at noon.
    static void Reset(uint32_t msPerMinute);
    static void SetTime(uint32_t newHours, uint32_t newMinutes);
    /// Once a frame. Moves on by one minute at most.
    static void Advance();
    /// One remembered time, for the script.
    static void SaveTime();
    static void RestoreTime();

    /// Since midnight.
    static float GetTimeInMinutes();
    /// How far the present hour has run, from 0 to 1.
    static float GetHourFraction();
    static int32_t MinutesUntil(uint32_t targetHours, uint32_t targetMinutes);
    static int32_t MinutesSince(uint32_t pastHours, uint32_t pastMinutes);
    /// 1 at noon, 0.25 at midnight. Also stores the result.
    static float DaylightFactor();

    /// From the first hour up to, but not including, the second; the range may pass midnight.
    static bool HourInRange(int from, int to, int hour = hours) {
        return from <= to ? hour >= from && hour < to : hour >= from || hour < to;
    }

    // All zero until the first reset.
    static inline uint32_t msPerGameMinute = 0;
    static inline uint32_t lastMinuteTime = 0; ///< Game milliseconds at which this minute began.
    static inline uint8_t hours = 0;           ///< 0 to 23.
    static inline uint8_t minutes = 0;
    static inline uint16_t seconds = 0; ///< Past 59 only while the clock catches up with a late frame.
    static inline float daylightFactor = 0.0f;

private:
    static inline uint8_t savedHours = 0;
    static inline uint8_t savedMinutes = 0;
    static inline uint8_t savedSeconds = 0;
};
