// The one swell that runs diagonally across all water. Floating and drawing must agree on it.
#pragma once

#include "base/FrameTimer.h"
#include "effects/sky/WeatherCycle.h"

constexpr float kWaveRadiansPerUnit = 0.19634375f; ///< One wave to a fine cell.
constexpr uint32_t kWavePeriodMs = 4096;

/// Above and below the still level.
inline float WaveHeight() {
    return 0.2f + 0.4f * CWeatherCycle::windClipped;
}

inline float WaveTimePhase() {
    return static_cast<float>(CFrameTimer::gameTime % kWavePeriodMs) * 0.0015339355f;
}

float WavePhaseAt(float x, float y);
