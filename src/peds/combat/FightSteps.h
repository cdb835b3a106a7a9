#pragma once

// Steps shared by the fight, the attack and the hit reactions.

#include "peds/Ped.h"
#include "peds/combat/FightMoves.h"

class CAnimAssoc;

namespace fight {

/// These models never fight nor react to blows.
bool IsNonFighterModel(int modelIndex);
/// The current weapon is swung in the fight stance.
bool IsWeaponFight(const CPed& ped);
/// The group a move's animation plays in: the weapon's for the weapon blows.
AnimGroupId MoveAnimGroup(const CPed& ped, FightMoveId move);
/// The stance: the weapon's own idle in a weapon fight, else the fists'.
AnimId StanceAnim(const CPed& ped);
AnimGroupId StanceGroup(const CPed& ped);
/// The association of the move that is being made, if it plays.
CAnimAssoc* FindMoveAnim(const CPed& ped, FightMoveId move);
/// Starts a move's animation as a fight move starts it; null for a move without one.
CAnimAssoc* StartMoveAnim(CPed& ped, FightMoveId move, float blendDelta);
/// Takes the ped into the stance from whatever it was doing.
void EnterStance(CPed& ped);

} // namespace fight
