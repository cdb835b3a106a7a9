#pragma once

#include "base/Vector.h"

#include <cstdint>

/// The down-draught of this frame's rotors.
class CRotorWash {
public:
    /// Only rotors push.
    enum class Kind : int32_t { Idle = 0, Rotor = 1 };

    /// At the start of every world update.
    static void Clear();
    static void AddSource(const CVector& position, Kind kind);
    /// Adds the sideways push at the point; false when no rotor reaches it.
    static bool GetPush(const CVector& point, float& pushX, float& pushY);
};
