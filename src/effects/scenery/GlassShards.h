#pragma once

#include "base/Vector.h"

class CVehicle;
class CObject;

/// Draws, cracks and shatters window panes.
class CGlassShards {
public:
    static void Init();
    static void Update();
    static void Render();

    /// For this frame only.
    static void RegisterWindowForDraw(CObject& window);
    static void CrackWindow(CObject& window, float impulse);
    static void BreakWindowAt(CObject& window, const CVector& velocity, const CVector& point, bool oneCell,
                              float impulse);
    static void BreakWindowsNearExplosion(CObject& window, const CVector& explosion);
    static void SmashWindscreen(CVehicle& vehicle);
};
