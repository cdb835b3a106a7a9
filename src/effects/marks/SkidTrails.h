#pragma once

#include "base/Vector.h"
#include "effects/OwnerKey.h"

enum class eSkidKind : int32_t;

/// The marks that tyres leave.
class CSkidTrails {
public:
    static void Init();
    /// Lets go of the texture; at exit, while the display library still runs.
    static void Shutdown();
    static void Update();
    static void Render();
    /// Every frame while a wheel marks the ground. Clears `bloody` when the blood has worn off.
    static void AddPoint(OwnerKey owner, const CVector& point, eSkidKind kind, bool& bloody,
                         const CVector2D& direction);

    /// Marks that are growing, or with `fading` those that fade.
    static int CountMarks(bool fading);
    /// Points of the owner's growing mark; 0 when it has none.
    static int PointsOf(OwnerKey owner);
};
