/*
 * Pruning the player's watches leaves them all as they are.
 */
#include "world/PointerWatch.h"

void CPointerWatches::PrunePlayerWatches() {}
