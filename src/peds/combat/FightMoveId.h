#pragma once

#include <cstdint>

/// The rows of the fight-move table.
enum class FightMoveId : int32_t {
    None = 0,
    Stance = 1, ///< Stands ready; has no animation of its own.
    StepForward = 2,
    LeftHook = 3,
    RightHook = 4,
    Uppercut = 5,
    Headbutt = 6,  ///< Follows a left hook in a combination.
    FrontKick = 7, ///< Follows a right hook in a combination.
    Roundhouse = 8,
    FirstWeaponBlow = 9,
    SecondWeaponBlow = 10,
    ThirdWeaponBlow = 11,
    GroundKick = 12, ///< At a ped that lies on the ground.
    HitFromFront = 13,
    HitFromBehind = 14,
    HitFromRight = 15,
    HitFromLeft = 16,
    HitOnFloor = 17,
    HitSpare = 18, ///< A reaction with no fixed use.
    LeaveFight = 19,
};

inline constexpr int kNumFightMoves = 20;

/// The height at which a blow lands.
enum class FightHitLevel : uint8_t {
    None = 0, ///< The move never hits.
    Ground = 1,
    Low = 2,
    Medium = 3,
    High = 4,
};

/// How far the current fight move has got.
enum class FightHitState : int8_t {
    AnimRemoved = -2,
    Landed = -1,
    Untested = 0,
    Tested = 1,
};

/// The way out of the fight stance.
enum class FightExit : uint8_t {
    Relax = 0,
    WalkOff = 1,
    RelaxQuickly = 2,
};

/// Whom a swing would meet.
enum class MeleeTarget : int32_t {
    None = 0,
    Preferred = 1,
    Other = 2,
};

/// What lies within an arm's length.
enum class PedInReach : int32_t {
    None = 0,
    Standing = 1,
    Lying = 2,
    Dead = 3,
};

/// Steps along the table, as the combinations do.
constexpr FightMoveId operator+(FightMoveId move, int steps) {
    return static_cast<FightMoveId>(static_cast<int32_t>(move) + steps);
}
constexpr FightMoveId operator-(FightMoveId move, int steps) {
    return static_cast<FightMoveId>(static_cast<int32_t>(move) - steps);
}
