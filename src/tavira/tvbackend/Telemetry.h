#pragma once

#include <cstdint>

// Named measurements of the game, sent in compressed batches.

void telemetryInit();
/// One step per tick.
void telemetryUpdate();
/// What every batch says of the game: its version, the language text (such as "en-us") and the design screen size.
void telemetrySetInfo(const char* version, const char* language, int32_t screenWidth, int32_t screenHeight);
