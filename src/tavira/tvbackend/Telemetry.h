#pragma once

#include <cstdint>

// Named measurements of the game, sent in compressed batches. The service's answer sets the interval and the level of
// detail, and an interval of 0 or less switches telemetry off for the rest of the run.

void telemetryInit();
/// One step per tick.
void telemetryUpdate();
/// What every batch says of the game: its version, the language text (such as "en-us") and the design screen size.
void telemetrySetInfo(const char* version, const char* language, int32_t screenWidth, int32_t screenHeight);
/// Stores one measurement: `value` is a JSON value inserted as it stands. Ignored above the current level.
void telemetryAdd(const char* name, const char* value, int32_t level);
