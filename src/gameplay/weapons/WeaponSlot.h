#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"

class CAutomobile;
class CBoat;
class CEntity;
class CPed;

enum class WeaponState : int32_t {
    Ready = 0,
    Firing = 1,
    Reloading = 2,
    OutOfAmmo = 3,
    BlowLanded = 4, ///< A melee weapon has hit something; ready again at the next update.
};

/// Where a laser sight's dot falls, on the virtual screen.
struct LaserDotProjection {
    CVector2D screen;   ///< Of the dot's centre.
    float depth = 0.0f; ///< As a world sprite's.
    float size = 0.0f;  ///< Half size on the screen.
};

/// One weapon in somebody's possession, with its ammunition. A plain value: vehicles make one for a single shot.
class CWeaponSlot {
public:
    static constexpr int32_t kMaxAmmo = 99'999;

    /// Sets off a barrel or a pump, once; any other entity is left alone.
    static void ExplodeIfExplosiveObject(CEntity* entity);

    /// Starts and steps everything that weapons leave in the world: shots, explosions, projectiles and bullets.
    static void InitAll();
    static void UpdateAll();

    void Init(WeaponType newType, int32_t ammo);
    /// Also holds a reference on the weapon's models, until `Release`.
    void InitWithModels(WeaponType newType, int32_t ammo);
    void Release();
    void Reload();
    /// Without a muzzle the shot starts from the shooter's chest. True when a shot was fired.
    bool Fire(CEntity* shooter, const CVector* muzzle);
    bool FireInstantHit(CEntity* shooter, const CVector& muzzle);
    bool FireProjectileFromVehicle(CEntity* vehicle, const CVector& muzzle);
    /// The player shoots from the car that he drives; also eases its front doors shut again.
    static void ProcessDriveBy(CAutomobile& car);
    /// The current player, with the sub-machine gun, leaning out of his vehicle to one side.
    static bool IsPlayerAimingUziFromVehicle(const CPed* ped);
    /// One pair of shots from the bow guns.
    static void FireVehicleGuns(CBoat& boat);
    /// Raises or lowers the target towards whatever stands near the line.
    static void AutoAimAlongLine(CEntity* shooter, const CVector& source, CVector& target);
    /// A negative audio entity means none; the owner may be null.
    void Update(int32_t audioEntity, CPed* owner);

    bool IsMelee() const;
    /// Follows the camera's view to the weapon's range. False when it meets nothing.
    bool FindLaserDot(LaserDotProjection& dot) const;
    /// Held in both hands.
    bool IsLongGun() const {
        return IsShotgun(type) || (type >= WeaponType::M4 && type <= WeaponType::LaserScope) ||
               (type >= WeaponType::FlameThrower && type <= WeaponType::Minigun) || type == WeaponType::HeliCannon;
    }
    bool IsUsable() const { return type <= WeaponType::Chainsaw || ammoTotal != 0; }

    WeaponType type = WeaponType::Unarmed;  ///< `Unarmed` also marks an empty slot.
    WeaponState state = WeaponState::Ready; ///< Whether it can fire now.
    int32_t ammoInClip = 0;                 ///< Rounds before the next reload.
    int32_t ammoTotal = 0;                  ///< The clip included.
    uint32_t timer = 0;                     ///< Game time at which the state ends, ms.
    bool muzzleForward = false;             ///< The muzzle is moved a little along the shooter's heading.
    int32_t soundCountdown = 0;             ///< Between the sounds of a chainsaw's blade.
};

void AddGunfireParticle(CEntity* shooter, const CVector& position, const CVector2D& direction, float size);

/// Empties the detonator that the player holds, if the entity is his ped. Null is allowed.
void RemoveRemoteDetonator(CEntity* entity);
