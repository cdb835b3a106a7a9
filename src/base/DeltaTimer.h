#pragma once

#include <cstdint>

namespace base {

/// Turns successive clock readings into the length of a frame.
class cDeltaTimer {
public:
    /// A longer frame counts as this long, in seconds.
    static constexpr double kMaxDeltaSeconds = 0.1;

    cDeltaTimer() { Reset(); }

    /// Measures from the last reading on, with all deltas zero. The scale is kept, and the clock is not read: the
    /// next update counts the whole time since the last one, up to the limit.
    void Reset();
    /// Reads the clock and measures the time since the previous reading.
    void Update();

    float scale = 1.0f;              ///< Multiplier of the two scaled deltas.
    float deltaSeconds = 0.0f;       ///< Seconds since the previous reading, at most the limit.
    float deltaMs = 0.0f;            ///< The same in milliseconds.
    float scaledDeltaSeconds = 0.0f; ///< `deltaSeconds` times the scale.
    float scaledDeltaMs = 0.0f;      ///< `deltaMs` times the scale.

private:
    // Held wide: a reading below the one before it (the 32-bit clock wrapping) counts as the longest frame.
    uint64_t nowMs = 0;  ///< The last clock reading.
    uint64_t lastMs = 0; ///< The reading before it.
};

} // namespace base
