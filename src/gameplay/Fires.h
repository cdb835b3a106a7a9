#pragma once

#include "base/Vector.h"

class CEntity;

class CFire {
public:
    /// Also clears the burning entity's pointer to it.
    void PutOut();

    CVector position;
    bool active = false; ///< It burns.
};

/// Every fire that burns.
class CFires {
public:
    static void TickAll();

    /// Sets a vehicle or a ped alight; null when it does not catch or no fire is free.
    static CFire* IgniteEntity(CEntity* entity, CEntity* source, float size);
    /// Weakens the first fire in reach; false when there is none.
    static bool HoseFiresInRadius(const CVector& point, float radius);
    /// Distances are on the ground plane. The script's fires do not count.
    static CFire* FarthestFireInBand(const CVector& point, float nearest, float farthest);
    /// Null when nothing burns.
    static CFire* ClosestFire(const CVector& point, float& distance);
    static void ExtinguishInRadius(const CVector& point, float radius);
};
