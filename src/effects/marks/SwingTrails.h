#pragma once

#include "base/Vector.h"
#include "effects/OwnerKey.h"

#include <cstdint>

/// Fading ribbons behind swung weapons and thrown things.
class CSwingTrails {
public:
    static void Update();

    /// Extends the owner's ribbon by one cross-piece.
    static void AddPoints(OwnerKey owner, uint8_t red, uint8_t green, uint8_t blue, const CVector& a, const CVector& b);
};
