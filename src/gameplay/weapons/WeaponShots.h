#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/WeaponType.h"
#include "streaming/anim/AnimIds.h"

class CEntity;
class CPed;
class CPlayerPed;
class CVehicle;

/// Helpers that the firing routines of the weapon files share.
namespace WeaponShots {

inline constexpr float kFlashLightRadius = 5.0f;
inline constexpr uint32_t kShotEventMs = 1000;      ///< Of a gunshot event.
inline constexpr uint32_t kPedShotEventMs = 10'000; ///< Of a shot-pedestrian event.
inline constexpr float kRadToDeg = 57.295776f;

/// The shooter's heading over the ground, from its placement, in radians.
float ShooterHeading(const CEntity& shooter);
/// (-sin h, cos h, 0) of that heading.
CVector HeadingDirection(float heading);

/// Null for anything but a pedestrian.
CPed* AsPed(CEntity* entity);
CVehicle* AsVehicle(CEntity* entity);
bool IsCurrentPlayer(const CEntity* entity);
/// The player's damage boost, when the shooter is the current player.
bool ShooterBoosted(const CEntity* shooter);
/// Damage of one hit: four times, at most 255, with the boost.
int32_t BoostedDamage(int32_t damage, bool boosted);

/// The yellow light of a muzzle.
void AddMuzzleLight(const CVector& point);
/// Sparks of the impact system, along the normal.
void AddSparks(const CVector& point, const CVector& normal, int count);
/// A shooter that is a vehicle with a driver reports for the vehicle, a pedestrian for itself.
void AddGunshotEvent(CEntity* shooter);
/// Kind 11, or 12 for a police victim, with `offender` to blame.
void AddPedShotEvent(CPed& victim, CEntity* offender);
/// The jerk of a shot corpse: the face-down floor hit for a body lying on its front, else the floor hit.
AnimId TwitchAnimFor(const CPed& body);
/// Blood for a body that cannot react: the shooter itself or the dead.
void BleedBody(CPed& victim, const CVector& contact);
/// The quadrant of the victim from which the point lies.
HitQuadrant HitQuadrantFrom(const CPed& victim, const CVector& point);
/// Stops the victim's attack and starts the flinch of that side, unless it plays.
void Flinch(CPed& victim, HitQuadrant quadrant);
/// The sound of a bullet striking the entity, and a hit for the player's statistics when `countHit` is set.
void PlayHitSound(CEntity* shooter, CEntity* hit, const CVector& point, bool countHit);
/// A computer shooter's shot that stopped short of its weapon target marks the line of fire as blocked.
void JudgeShotAtTarget(CEntity* shooter, const CEntity* hit, const CVector& contact);
/// A pad vibration for the current player.
void VibratePad();

} // namespace WeaponShots
