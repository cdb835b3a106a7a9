#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

/// The lit faces of lamps.
class CLightPanels {
public:
    /// For this frame only.
    static void Add(const CVector& position, const CVector& up, const CVector& right, const CVector& forward, int type,
                    RgbaColour colour = {255, 255, 255});
};
