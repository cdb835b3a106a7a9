#pragma once

#include "base/Vector.h"

class CObject;

class CPickupSystem {
public:
    /// Removes the money and the dropped weapons there.
    static void RemoveInRadius(const CVector& centre, float radius);

    // The glow and spin of an object that shows a pickup, before it is drawn.
    static void PreRenderGlow(CObject& object);
    static void GlowPackage(CObject& object);
    static void GlowMoneyObject(CObject& object);
    static void GlowBarrelObject(CObject& object);
};
