#pragma once

#include "base/Vector.h"

/// The green arrow that floats ahead of the camera and points the player to a place.
class CGuideMarker {
public:
    /// Keeps the target and the switch as they are.
    static void Init();
    /// A height of -100 or less takes the ground's.
    static void Set(float x, float y, float z);
    static void Clear();
    static void Render();

    static bool IsActive() { return active; }
    static const CVector& GetTarget() { return target; }

private:
    static inline bool active = false;
    static inline CVector target;
};
