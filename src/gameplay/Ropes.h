#pragma once

#include <cstdint>

#include "base/Vector.h"

/// The ropes on which the police come down from a helicopter.
class CRopes {
public:
    static void Initialise();
    static void Update();
    static void Render();
    /// `fraction` is 0 at the top and 1 at the end. False when there is no such rope.
    static bool GetPointAlongRope(uint64_t id, float fraction, CVector& point);
};
