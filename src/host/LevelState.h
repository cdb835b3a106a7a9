#pragma once

#include <cstdint>

/// The level of the city that is loaded, 1 to 4; 0 after a failed load.
inline int32_t gCurrentLevel = 1;
/// The interior that is shown; 0 outdoors.
inline int32_t gCurrentArea = 0;
