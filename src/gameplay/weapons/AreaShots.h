#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"
#include "world/PointerWatch.h"

class CEntity;

/// An invisible ball of flame that sets alight what it reaches.
struct CAreaShot {
    WeaponType weaponType = WeaponType::Colt45;
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< Its centre.
    CVector velocity{0.0f, 0.0f, 0.0f, 1.0f}; ///< Units per time step.
    float reach = 1.0f;                       ///< Squared distance within which peds catch fire; at least 1 counts.
    WatchedPtr<CEntity> owner;                ///< The shooter; null once it is gone or a dead ped.
    float expiryTime = 0.0f;                  ///< Game ms; it makes one more move after this.
    bool active = false;                      ///< In flight.
};

/// The shots of the flame thrower.
class CAreaShots {
public:
    static constexpr int kMaxShots = 100;
    static constexpr int kSpreadTableSize = 20;

    static void Init();
    static void Update();
    /// Flies from the muzzle towards the aim point. False when every record is in flight.
    static bool Add(CEntity* owner, WeaponType weapon, const CVector& muzzle, const CVector& aim);

    static const CAreaShot& Get(int index) { return s_shots[index]; }
    static float SpreadEntry(int index) { return s_spread[index]; }

private:
    static inline std::array<CAreaShot, kMaxShots> s_shots{};
    static inline std::array<float, kSpreadTableSize> s_spread{};
};
