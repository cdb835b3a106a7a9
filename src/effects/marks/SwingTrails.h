#pragma once

#include "base/Vector.h"
#include "effects/OwnerKey.h"

#include <cstdint>

class CEntity;
enum class WeaponType : int32_t;

/// Fading ribbons behind swung weapons and thrown things.
class CSwingTrails {
public:
    /// Frees every slot, at level start.
    static void Clear();
    /// Once a frame: the recorded cross-pieces age by one place; the shot traces whose time is up end.
    static void Update();
    static void Render();

    /// Extends the owner's ribbon by one cross-piece.
    static void AddPoints(OwnerKey owner, uint8_t red, uint8_t green, uint8_t blue, const CVector& a, const CVector& b);
    /// While the player swings a club, bat or sword: a cross-piece from its grip to its tip.
    static void UpdateForPlayerWeapon(WeaponType weapon);

    static int CountTrails();
};

/// Thin streaks along instant-hit shots, with a whiz when one passes the camera.
class CShotTraces {
public:
    static void Clear();
    static void AddForWeapon(const CVector& start, const CVector& end, WeaponType weapon, const CEntity* shooter);
    static void Add(const CVector& start, const CVector& end, uint32_t durationMs, uint8_t alpha, float width);
    static void Render();

    static int CountActive();
    /// Milliseconds that the newest stored trace lasts; 0 with none.
    static uint32_t NewestLife();
    /// Ends the traces whose time is up; the swing trails' update calls it.
    static void ExpireTraces();
};
