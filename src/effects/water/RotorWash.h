#pragma once

#include "base/Vector.h"

/// The down-draught of this frame's rotors.
class CRotorWash {
public:
    /// Adds the sideways push at the point; false when no rotor reaches it.
    static bool GetPush(const CVector& point, float& pushX, float& pushY);
};
