#pragma once

#include <cstdint>

/// Each type is also a block of the time-cycle table.
enum class WeatherType : int16_t {
    None = -1,
    Sunny = 0,
    Cloudy = 1,
    Rainy = 2,
    Foggy = 3,
    ExtraSunny = 4,
    Storm = 5,
    Overcast = 6, ///< Its time-cycle block also holds the script's override rows.
    WetFog = 7,
};

/// The weather, which blends from one type to the next over each game hour.
class CWeatherCycle {
public:
    static inline WeatherType oldType = WeatherType::ExtraSunny; ///< Blended from.
    static inline WeatherType newType = WeatherType::ExtraSunny; ///< Blended to.
    static inline float wetness = 0.0f;                          ///< Of the ground, 0 to 1.
    static inline float wind = 0.0f;                             ///< 0 is calm and 2 a storm.
};
