#pragma once

#include <cstdint>

#include "base/Vector.h"

class CEntity;

enum class eExplosionType : int32_t {
    GrenadeBlast = 0,
    MolotovBurst = 1,
    RocketBlast = 2,
    CarBlast = 3,
    SpecialCarBlast = 4, ///< The toy car's.
    BoatBlast = 5,
    AircraftBlast = 6,
    LargeAircraftBlast = 7,
    MineBlast = 8,
    BarrelBlast = 9,
    CannonShellBlast = 10,
    SmallBlast = 11,
};

/// Every explosion that is going on.
class CExplosionList {
public:
    static void Init();
    static void Update();

    /// `victim` is the thing that blew up and `creator` who caused it; either may be null. `big` doubles the radius
    /// and the force. False when the table is full or a molotov fell into water.
    static bool Add(CEntity* victim, CEntity* creator, eExplosionType type, const CVector& position,
                    uint32_t delayMs = 0, bool withSound = true, bool big = false);
    static bool AnyOfTypeInBox(eExplosionType type, const CVector& boxMin, const CVector& boxMax);
    static void RemoveInRadius(const CVector& centre, float radius);
};
