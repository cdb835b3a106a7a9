#pragma once

#include "base/RgbaColour.h"

class CEntity;

/// The sight drawn over the player's target.
class CTargetMarker {
public:
    static void Init();
    static void Render();
    /// Does nothing for the entity that is marked already.
    static void Set(const CVector& position, RgbaColour colour, CEntity* entity, float size);
    static void Clear();
};
