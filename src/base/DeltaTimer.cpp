/*
 * Each update measures from the reading that the previous one stored.
 */
#include "base/DeltaTimer.h"

#include "base/MediaClock.h"

#include <algorithm>

namespace base {

void cDeltaTimer::Reset() {
    lastMs = nowMs;
    deltaSeconds = 0.0f;
    deltaMs = 0.0f;
    scaledDeltaSeconds = 0.0f;
    scaledDeltaMs = 0.0f;
}

void cDeltaTimer::Update() {
    nowMs = GameClock_GetMilliseconds();
    // A gap of 16 ms gives 0.016; 250 ms gives 0.1. The cap comes before scaling, so scaled deltas
    // can exceed it.
    deltaSeconds = static_cast<float>(std::min(static_cast<double>(nowMs - lastMs) * 0.001, kMaxDeltaSeconds));
    deltaMs = deltaSeconds * 1000.0f;
    scaledDeltaSeconds = deltaSeconds * scale;
    scaledDeltaMs = deltaMs * scale;
    lastMs = nowMs;
}

} // namespace base
