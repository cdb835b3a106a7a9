#pragma once

#include <cstdint>

namespace base {

/// Turns successive clock readings into the length of a frame.
class cDeltaTimer {
public:
    /// A longer frame counts as this long.
    static constexpr uint32_t kMaxDeltaMs = 100;

    cDeltaTimer() { Reset(); }

    /// Measures from now on, with all deltas zero. The scale is kept.
    void Reset();
    /// Measures the time since the last update or reset.
    void Update();

    float scale = 1.0f; ///< Multiplier of the two scaled deltas.
    float deltaSeconds = 0.0f;
    float deltaMs = 0.0f;
    float scaledDeltaSeconds = 0.0f;
    float scaledDeltaMs = 0.0f;

private:
    uint32_t lastReadingMs = 0;
};

} // namespace base
