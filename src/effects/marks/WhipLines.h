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
};
