#pragma once

// What the traffic's spawning, dispatch and road blocks share about the models they make and where they stand.

#include "traffic/DrivingAI.h"

#include <algorithm>
#include <cstdint>

struct CVector;

namespace traffic {

/// The model is there to be made: loaded, or described at all while nothing streams.
bool IsModelLoaded(int model);

/// Bigger models are never made as traffic.
inline constexpr float kMaxTrafficModelRadius = 20.0f;

/// The model has an entry in the table, a model record and a collision model no bigger than traffic allows.
bool IsModelUsable(int model);
/// The model has a model record with a collision model, so that a vehicle can be made of it.
bool HasCollisionModel(int model);
/// Of the model's collision model; 0 without one.
float ModelBoundRadius(int model);
/// The animation file of vans, or -1 when there is none.
int VanAnimFile();

/// Of the building surface nearest to `point` straight above or below it; false when there is none.
bool NearestGroundHeight(const CVector& point, float& ground);

} // namespace traffic
