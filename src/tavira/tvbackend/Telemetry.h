#pragma once

// Named measurements of the game, sent in compressed batches.

void telemetryInit();
/// One step per tick.
void telemetryUpdate();
