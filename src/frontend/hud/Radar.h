#pragma once

#include "base/Vector.h"

#include <cstdint>

enum class BlipKind : int32_t { Free = 0, Vehicle = 1, Ped = 2, Object = 3, Coordinate = 4, ContactPoint = 5 };

/// The map in the corner of the screen, and its blips.
class CRadar {
public:
    static void RemoveEntityBlips(BlipKind kind, int32_t entityHandle);
    /// Requests the tiles around the point, and releases the others.
    static void StreamTilesAtPosition(const CVector& position);
};
