#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"

class CAutomobile;
class CBike;
class CBoat;
class CEntity;
class CPed;
class CVehicle;
struct CCollisionContact;
struct CWeaponDataEntry;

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
    float size = 0.0f;  ///< Of the dot on the screen.
};

/// One weapon in somebody's possession, with its ammunition. A plain value: vehicles make one for a single shot.
class CWeaponSlot {
public:
    static constexpr int32_t kMaxAmmo = 99'999;
    /// Non-player shooters that carry this many shots or more never run out.
    static constexpr int32_t kEndlessAmmo = 25'000;

    // ---- Everything that weapons leave in the world ----

    /// Starts shots, explosions, projectiles and bullets, at level start.
    static void InitAll();
    static void UpdateAll();

    // ---- The slot itself ----

    void Init(WeaponType newType, int32_t ammo);
    /// Also holds a reference on the weapon's models, until `Release`.
    void InitWithModels(WeaponType newType, int32_t ammo);
    void Release();
    void Reload();
    /// Without a muzzle the shot starts from the shooter's chest. True when a shot was fired.
    bool Fire(CEntity* shooter, const CVector* muzzle);
    /// A negative audio entity means none; the owner may be null.
    void Update(int32_t audioEntity, CPed* owner);
    bool IsMelee() const;
    /// Held in both hands.
    bool IsLongGun() const {
        return IsShotgun(type) || (type >= WeaponType::M4 && type <= WeaponType::LaserScope) ||
               (type >= WeaponType::FlameThrower && type <= WeaponType::Minigun) || type == WeaponType::HeliCannon;
    }
    bool IsUsable() const { return type <= WeaponType::Chainsaw || ammoTotal != 0; }
    const CWeaponDataEntry& Data() const;

    // ---- Instant-hit shots ----

    /// False when the shot was called off because a friend stood in the line.
    bool FireInstantHit(CEntity* shooter, const CVector& muzzle);
    /// The player's shot through a first-person sight. False in any other camera mode.
    bool FireFromCamera(CEntity* shooter);
    /// Bends the end of the line up or down towards whoever stands ahead of the shooter.
    static void AutoAimHeight(CEntity* shooter, const CVector& start, CVector& end);
    /// Swings the end of the line towards the pedestrian nearest to it.
    static void AutoAimLine(CPed* player, CVehicle* vehicle, const CVector& start, CVector& end);
    static void ScatterNearbyPeds(CEntity* shooter, const CVector& start, const CVector& end);
    static void ShootBirds(CEntity* shooter, const CVector& start);
    static void AddMuzzleEffects(WeaponType weapon, const CVector& start, const CVector& end, int32_t firingInterval,
                                 CEntity* shooter, const CVector& shooterVelocity, bool moving);

    // ---- What a bullet does where it lands ----

    /// `contact` is that of the line test; `direction` the shot's way over the ground.
    void ProcessShotHit(CEntity* shooter, CEntity* hit, const CVector& start, const CVector& end,
                        const CCollisionContact& contact, const CVector2D& direction);
    /// May move a hit on a vehicle onto an exposed occupant, and cracks a windscreen shot from the front.
    static void CheckVehicleOccupantHit(CEntity*& hit, CCollisionContact& contact, const CVector& start,
                                        const CVector& end);
    /// Sets off a barrel or a pump, once; any other entity is left alone. Null is allowed.
    static void ExplodeIfExplosiveObject(CEntity* entity);

    // ---- Blows ----

    /// The blow of a fist or a melee weapon that strikes at the point.
    bool FireMelee(CEntity* attacker, const CVector& point);

    // ---- Shotguns ----

    bool FireShotgun(CEntity* shooter, const CVector& muzzle);
    static void FireShotgunPellets(WeaponType weapon, CEntity* shooter, const CVector& muzzle, bool boosted,
                                   float aimHeadingDeg);

    // ---- Weapons with routines of their own ----

    bool FireSniper(CEntity* shooter);
    /// Follows the camera's view to the weapon's range. False when it meets nothing that can be seen.
    bool DrawLaserDot(LaserDotProjection& dot) const;
    /// Throws, or launches a rocket. True when the routine ran, even if the throw was blocked.
    bool FireProjectile(CEntity* shooter, const CVector& muzzle, float strength);
    bool FireAreaEffect(CEntity* shooter, const CVector& muzzle);
    /// Sets off the shooter's remote car bombs and every remote grenade.
    static void Detonate(CEntity* shooter);
    static bool TakePhotograph();
    /// Empties the detonator that the player holds, if the bomb's owner is his ped. Null is allowed.
    static void UseUpPlayerDetonator(CEntity* bombOwner);

    // ---- Shooting from vehicles ----

    /// The player shoots from the vehicle that he drives; called every frame of its control.
    static void DriveByFromCar(CAutomobile& car);
    static void DriveByFromBoat(CBoat& boat);
    static void DriveByFromBike(CBike& bike);
    bool FireFromVehicle(CVehicle* vehicle, bool left, bool right);
    void FireInstantHitFromVehicle(CVehicle* vehicle, bool left, bool right);
    /// The current player, with the sub-machine gun, leaning out of his vehicle to one side.
    static bool IsPlayerAimingUziFromVehicle(const CPed* ped);
    static void BoatGunsControl(CBoat& boat);
    /// One pair of shots from the bow guns, at most every 150 ms.
    static void FireVehicleGuns(CBoat& boat);
    /// Moves the end onto the best vehicle ahead.
    static void AutoAimVehicleGun(CVehicle* vehicle, CEntity* ignored, const CVector& start, CVector& end);
    static void FireVehicleGunLine(const CVector& start, const CVector& end, int32_t damage);

    /// Set by every photograph, cleared at level start; the script reads it.
    static inline bool photographTaken = false;

    WeaponType type = WeaponType::Unarmed;  ///< `Unarmed` also marks an empty slot.
    WeaponState state = WeaponState::Ready; ///< Whether it can fire now.
    int32_t ammoInClip = 0;                 ///< Rounds before the next reload.
    int32_t ammoTotal = 0;                  ///< The clip included; at most `kMaxAmmo`.
    uint32_t timer = 0;                     ///< Game time at which the state ends, ms.
    bool muzzleForward = false;             ///< The muzzle is moved a little along the shooter's heading.
    int32_t soundCountdown = 0;             ///< Between the sounds of a chainsaw's blade.

private:
    void SwingMelee(CEntity* shooter, const CVector& point);
    void CompleteShot(CEntity* shooter, WeaponState stateBefore, bool addsInterval);
    void UpdateFiring(int32_t audioEntity);
    void UpdateReloading(int32_t audioEntity, CPed* owner);
    bool TimeReloadByAnimation(int32_t audioEntity, CPed* owner);
};

void AddGunfireParticle(CEntity* shooter, const CVector& position, const CVector2D& direction, float size);
/// The flash of a large gun: a short light and a fan of flames at the muzzle, turned towards the aim point.
void AddMuzzleFlashEffect(const CVector& muzzle, const CVector& aim);
