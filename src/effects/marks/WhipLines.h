#pragma once

#include "effects/OwnerKey.h"

struct CVector;

/// Springy aerials on vehicles.
class CWhipLines {
public:
    static void Init();
    static void Update();
    static void Render();
    /// Every frame; a line that is not fed goes.
    static void Feed(OwnerKey owner, const CVector& direction, const CVector& anchor, float length);

    static int CountLines();
    /// The six points of the owner's line, from the anchor; null when it has none.
    static const CVector* PointsOf(OwnerKey owner);
};
