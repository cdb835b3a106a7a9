#pragma once

/// The clock and the counters that a mission shows on the HUD.
class CMissionHudCounters {
public:
    static void PrepareStrings();

    static inline bool clockFrozen = false; ///< Set by the script: the clock does not tick.
};
