#pragma once

// Steps shared by starting an attack, running it frame by frame and ending it.

#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "streaming/anim/AnimIds.h"

class CAnimAssoc;

namespace attack {

/// The entry of the weapon in the ped's hand.
const CWeaponDataEntry& Weapon(const CPed& ped);
bool Has(const CPed& ped, WeaponFlag flag);
/// Only the player has a fire control to hold.
bool FireHeld(const CPed& ped);
/// The attack goes on without the fire control until the ped's next-shot time.
bool HoldTimeRunning(const CPed& ped);
/// A ped lies or is dead within reach, or the ped stands on a vehicle with nobody in reach.
bool IsGroundAttack(const CPed& ped);
/// The swing at somebody on the ground.
AnimId GroundSwing(const CPed& ped);
/// The attack animation for the weapon, the pose and what lies in reach; `alternate` asks for the second swing.
AnimId ChooseAttackAnim(const CPed& ped, bool alternate);
/// Blends an attack animation in to play once, with the attack's removal callback; null when it cannot play.
CAnimAssoc* StartAttackAnim(CPed& ped, AnimId anim);

} // namespace attack
