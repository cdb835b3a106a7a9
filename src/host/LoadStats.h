#pragma once

// What the loaders report of the data that they read.

#include <cstdint>

/// Bytes read by the loading stage under way.
inline int64_t gLoadStatsBytes = 0;

inline void LoadStats_AddBytes(int64_t count) {
    gLoadStatsBytes += count;
}
