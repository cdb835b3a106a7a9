#pragma once

#include <cstdint>

#include "peds/combat/FightMoveId.h"
#include "streaming/anim/AnimIds.h"

/// One row of the fight-move table. Times are seconds into the move's animation.
struct CFightMove {
    AnimId animId = static_cast<AnimId>(0); ///< In the ped group; moves 9 to 11 play in the weapon's group.
    float startTime = 0.0f;                 ///< The blow can land from here.
    float endTime = 0.0f;                   ///< Until here.
    float chainTime = 0.0f;                 ///< A follow-up asked for before this chains into the combination.
    float hitRadius = 0.0f;                 ///< Of the blow's sphere, world units.
    float reach = 0.0f;                     ///< How far an unarmed blow reaches past its point; a factor.
    FightHitLevel hitLevel = FightHitLevel::None;
    uint8_t damage = 0; ///< Before the random factor and the ped's own.
    uint8_t flags = 0;  ///< Kept from the file; the fights do not read it.
};

/// The table in use; `kNumFightMoves` rows, or null before it is loaded.
const CFightMove* GetFightMoves();
/// The row of a move; an empty one for a number outside the table.
const CFightMove& GetFightMove(FightMoveId move);
/// The weapon blows copy their windows from the weapon's times.
CFightMove& GetWritableFightMove(FightMoveId move);
