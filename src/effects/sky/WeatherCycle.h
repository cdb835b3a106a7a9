#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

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

constexpr bool IsWeatherType(int32_t number) {
    return number >= static_cast<int32_t>(WeatherType::Sunny) && number <= static_cast<int32_t>(WeatherType::WetFog);
}

constexpr bool IsClearWeather(WeatherType type) {
    return type == WeatherType::Sunny || type == WeatherType::ExtraSunny;
}

/// The weather, which blends from one type to the next over each game hour.
class CWeatherCycle {
public:
    static constexpr int32_t kCycleLength = 64; ///< Hours.
    static constexpr CVector kDefaultLightDirection{0.4975f, 0.4975f, 0.7107f, 1.0f};

    static void Init();
    static void Update();
    static void RenderRain();

    // A type that does not exist is ignored.
    /// Takes effect with the next hour; `None` lets the cycle choose again.
    static void ForceWeather(WeatherType type);
    static void ForceWeatherNow(WeatherType type);
    static void ReleaseForcedWeather() { forcedType = WeatherType::None; }
    /// One remembered state, for the script.
    static void SaveState();
    static void RestoreState();

    /// Whether the player or the camera is under a roof, or the script has replaced the sky.
    static bool IsHidden();

    // These five are saved.
    static inline WeatherType oldType = WeatherType::ExtraSunny; ///< Blended from.
    static inline WeatherType newType = WeatherType::ExtraSunny; ///< Blended to.
    static inline WeatherType forcedType = WeatherType::None;
    static inline int32_t cycleIndex = 0;
    static inline float interpolation = 0.0f; ///< 0 to 1.

    // Derived every frame; 0 to 1 unless said otherwise.
    static inline float wetness = 0.0f; ///< Of the ground.
    static inline float cloudiness = 0.0f;
    static inline float fogginess = 0.0f;
    static inline float extraSunniness = 0.0f;
    static inline float rain = 0.0f;
    static inline float wetFogAmount = 0.0f; ///< Swells and ebbs during an hour of wet fog.
    static inline float wind = 0.0f;         ///< 0 is calm and 2 a storm.
    static inline float windClipped = 0.0f;
    static inline float sunGlare = 0.0f;
    static inline float streetLights = 0.0f;
    static inline bool lightningFlash = false;
    /// What the 3D view is cleared to while there is no fog.
    static constexpr RgbaColour kClearBackground{28, 32, 28, 0};
    static inline RgbaColour backgroundColour = kClearBackground; ///< What the 3D view is cleared to.

    /// Towards the light, while the script overrides the colours.
    static inline CVector lightDirection = kDefaultLightDirection;

private:
    static void AddRainEffects();
    static void AddDistantSunnyParticle();
};

/// A random place 90 to 150 units out on each axis' diagonal from the camera, at its height.
CVector PickDistantPlace();
