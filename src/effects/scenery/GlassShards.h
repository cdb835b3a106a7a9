#pragma once

#include "base/Vector.h"

class CObject;

/// Draws, cracks and shatters window panes.
class CGlassShards {
public:
    /// For this frame only.
    static void RegisterWindowForDraw(CObject& window);
    static void BreakWindowsNearExplosion(CObject& window, const CVector& explosion);
};
