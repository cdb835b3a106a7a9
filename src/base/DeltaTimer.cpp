#include "base/DeltaTimer.h"

#include "base/MediaClock.h"

#include <algorithm>

namespace base {

void cDeltaTimer::Reset() {
    lastReadingMs = GameClock_GetMilliseconds();
    deltaSeconds = 0.0f;
    deltaMs = 0.0f;
    scaledDeltaSeconds = 0.0f;
    scaledDeltaMs = 0.0f;
}

void cDeltaTimer::Update() {
    const uint32_t now = GameClock_GetMilliseconds();
    deltaMs = static_cast<float>(std::min(now - lastReadingMs, kMaxDeltaMs));
    deltaSeconds = deltaMs * 0.001f;
    scaledDeltaSeconds = deltaSeconds * scale;
    scaledDeltaMs = deltaMs * scale;
    lastReadingMs = now;
}

} // namespace base
