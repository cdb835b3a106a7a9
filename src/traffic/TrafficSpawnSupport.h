#pragma once

// What the traffic's spawning, dispatch and road blocks share about the models they make.

#include "traffic/DrivingAI.h"

#include <algorithm>
#include <cstdint>

namespace traffic {

inline constexpr int kMaxCruiseSpeed = 127; ///< Units per second; more would not fit the driving state.

/// Stores a cruise speed, saturated so that a raised speed never wraps negative.
inline void StoreCruiseSpeed(CDrivingAI& ai, int speed) {
    ai.cruiseSpeed = static_cast<int8_t>(std::clamp(speed, 0, kMaxCruiseSpeed));
}

/// The model is there to be made: loaded, or described at all while nothing streams.
bool IsModelLoaded(int model);

/// Bigger models are never made as traffic.
inline constexpr float kMaxTrafficModelRadius = 20.0f;

/// The model has an entry in the table, a model record and a collision model no bigger than traffic allows.
bool IsModelUsable(int model);
/// Of the model's collision model; 0 without one.
float ModelBoundRadius(int model);
/// The animation file of vans, or -1 when there is none.
int VanAnimFile();

} // namespace traffic
