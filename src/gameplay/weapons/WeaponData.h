#pragma once

#include <array>
#include <cstdint>

#include "base/FlagSet.h"
#include "base/Vector.h"
#include "gameplay/weapons/WeaponType.h"
#include "streaming/anim/AnimIds.h"

/// The bits of the weapon file's flags column. The values are bit positions; each remark begins with the mask.
enum class WeaponFlag : uint8_t {
    ShotsSlowDown = 1,        ///< 0x2: of area-effect shots.
    RandomShotSpeed = 3,      ///< 0x8: likewise.
    ShotsGrow = 4,            ///< 0x10: likewise.
    KeepsTarget = 6,          ///< 0x40: can lock on, and is aimed before it is fired.
    AimsWithArm = 7,          ///< 0x80: one-handed, at any bearing.
    Heavy = 9,                ///< 0x200: the player can neither sprint nor jump.
    StartsWithWindUp = 10,    ///< 0x400: the attack begins with `WeaponReload`, as a throw does.
    Automatic = 11,           ///< 0x800: repeats while the fire control is held.
    AlternatesSwings = 12,    ///< 0x1000: between `WeaponFire` and `WeaponCrouchFire`.
    GroundAttackSecond = 13,  ///< 0x2000: strikes a lying ped with `WeaponCrouchFire`.
    HasThirdSwing = 14,       ///< 0x4000: `WeaponSpecial` is one of its attacks.
    HasReloadAnim = 15,       ///< 0x8000
    UsedInFightStance = 16,   ///< 0x10000
    FiresCrouched = 17,       ///< 0x20000: with the second set of animation times.
    CopsUseSpecialAnim = 18,  ///< 0x40000: the police fire with `WeaponSpecial`.
    GroundAttackThird = 19,   ///< 0x80000: strikes a lying ped with `WeaponSpecial`.
    SwingsOnTheMove = 20,     ///< 0x100000: with `WeaponReload`, over the walk or run.
    UsesBomberAnim = 21,      ///< 0x200000: in place of `WeaponFire`.
    MovesWhileTargeting = 31, ///< 0x80000000
};

using WeaponFlags = FlagSet<WeaponFlag, 32>;

/// The tunable values of one weapon type.
struct CWeaponDataEntry {
    WeaponFireType fireType = WeaponFireType::INSTANT_HIT;
    float range = 0.0f;                            ///< World units.
    int32_t firingInterval = 0;                    ///< From a shot until it is ready again, ms.
    int32_t reloadTime = 0;                        ///< Of a reload, or the pause of a swing, ms.
    int32_t clipSize = 0;                          ///< Shots.
    int32_t damage = 0;                            ///< Of one bullet, pellet or blow.
    float speed = 0.0f;                            ///< Of an area-effect shot, units per time step.
    float radius = 0.0f;                           ///< Of an area-effect shot or a blow.
    float lifeSpan = 0.0f;                         ///< Of an area-effect shot, ms.
    float spread = 0.0f;                           ///< Of an area-effect shot's direction.
    CVector fireOffset = {0.0f, 0.0f, 0.0f, 1.0f}; ///< The muzzle, from the hand.
    AnimGroupId animGroup = AnimGroupId::Unarmed;

    // Moments of the fire animation and of the second, crouched one, in seconds.
    float animLoopStart = 0.0f;
    float animLoopEnd = 0.0f;
    float animFireTime = 0.0f;
    float anim2LoopStart = 0.0f;
    float anim2LoopEnd = 0.0f;
    float anim2FireTime = 0.0f;
    float animBreakoutTime = 0.0f; ///< From here on the attack may be broken off.

    int32_t modelId = 0;           ///< Held in the hand; -1 for none.
    int32_t secondPartModelId = 0; ///< Streamed with it, and shown beside it on its pickup; -1 for none.
    int32_t slot = 0;              ///< Which of a pedestrian's slots it takes.
    WeaponFlags flags = WeaponFlags::FromRaw(0x3B);
};

using WeaponTable = std::array<CWeaponDataEntry, kNumWeaponTypes>;

struct WeaponTables {
    WeaponTable singlePlayer;
    WeaponTable multiPlayer; ///< Loaded, but not used by the game.
};

/// The weapon data of the current level.
class CWeaponData {
public:
    /// Adopts ready tables, or reads the two weapon files.
    static void Load(WeaponTables* tables = nullptr);
    static void ParseFile(const char* fileName, WeaponTable& table);
    /// `type` must be a real weapon.
    static const CWeaponDataEntry& Get(WeaponType type);
};
