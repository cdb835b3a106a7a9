#pragma once

#include "base/Vector.h"

class CEntity;
class CFire;

/// Every fire that burns.
class CFires {
public:
    static void TickAll();

    /// Sets a vehicle or a ped alight; null when it does not catch or no fire is free.
    static CFire* IgniteEntity(CEntity* entity, CEntity* source, float size);
    static void ExtinguishInRadius(const CVector& point, float radius);
};
