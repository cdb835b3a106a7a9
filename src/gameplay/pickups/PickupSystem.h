#pragma once

#include "base/Vector.h"

class CObject;
class CPed;

class CPickupSystem {
public:
    static void Init();
    static void UpdateAll();
    static void DrawMessages();
    /// Points at which the pickups have nothing to do.
    static void StartupHook() {}
    static void FrameHook() {}

    /// Scatters the amount over a few pickups around the point.
    static void DropMoney(const CVector& position, int amount);
    /// The handle of a new pickup, or -1 when it was refused. The message key may be null.
    static int32_t GeneratePickup(const CVector& position, int model, uint8_t type, uint32_t amount,
                                  uint32_t secondAmount, bool reservedSlot, const char* messageKey);
    static void DropPedMoney(CPed& ped);
    static void DropPedWeapons(CPed& ped);
    /// Removes the money and the dropped weapons there.
    static void RemoveInRadius(const CVector& centre, float radius);
    /// Removes the pickups of used-up weapons of that weapon slot; only slots 4 to 6 have such pickups.
    static void RemoveEmptyWeaponPickups(int weaponSlot);

    // The glow and spin of an object that shows a pickup, before it is drawn.
    static void PreRenderGlow(CObject& object);
    static void GlowPackage(CObject& object);
    static void GlowMoneyObject(CObject& object);
    static void GlowBarrelObject(CObject& object);
};
