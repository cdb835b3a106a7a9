#pragma once

#include <array>
#include <cstdint>

#include "base/Matrix.h"
#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"
#include "world/PointerWatch.h"

class CEntity;
class CObject;
class CProjectile;

/// One grenade, bottle or rocket in flight; the world's physics moves its object.
struct CProjectileRecord {
    WeaponType weaponType = WeaponType::Grenade;  ///< 12 to 16.
    WatchedPtr<CEntity> owner;                    ///< The ped or vehicle that launched it; null once it is gone.
    uint32_t endTime = 0;                         ///< Game ms at which it goes off by itself; 0 for never.
    bool active = false;                          ///< In flight.
    CVector lastPosition{0.0f, 0.0f, 0.0f, 1.0f}; ///< The object's at the last update: where this frame's path starts.
    bool big = false;                             ///< The grenade's explosion is doubled.
    int32_t detonationId = -1;                    ///< Which detonator sets a remote grenade off.
};

/// The grenades, rockets and bottles in flight.
class CProjectileList {
public:
    static constexpr int kMaxProjectiles = 32;
    static constexpr int kEveryDetonator = -1;
    static constexpr uint8_t kNotAdded = 255;

    static void Init();
    static void Update();

    /// Throws or fires a projectile of the weapon from the start point; `power` runs from 0 to 1. False when none
    /// was launched.
    static bool Launch(CEntity* owner, WeaponType weapon, const CVector& start, bool big, float power);
    /// The slot index, or `kNotAdded`.
    static uint8_t Add(WeaponType weapon, CEntity* owner, const CMatrix& placement, const CVector& velocity, bool falls,
                       uint32_t endTime, uint8_t collisionResponse, bool big, float elasticity, bool inert);
    /// The explosion that the weapon makes, at once; for a throw that is blocked at the hand.
    static void ExplodeAt(CEntity* owner, WeaponType weapon, const CVector& position);
    /// Sets off the remote grenades of one detonation id, or all of them.
    static void DetonateRemote(int id);

    static void RemoveAll();
    /// If the object is a projectile in flight, ends that and deletes it.
    static bool RemoveByObject(CObject* object);

    /// For the audio. The index must be below `kMaxProjectiles`.
    static const CProjectileRecord& GetRecord(int index) { return s_records[index]; }
    /// Null for a free slot.
    static CProjectile* GetObject(int index) { return s_objects[index]; }

private:
    static void Explode(CProjectileRecord& record, CProjectile& object);
    static void End(int index);

    static inline std::array<CProjectileRecord, kMaxProjectiles> s_records{};
    static inline std::array<WatchedPtr<CProjectile>, kMaxProjectiles> s_objects{};
};
