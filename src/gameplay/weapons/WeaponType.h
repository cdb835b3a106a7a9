#pragma once

#include <cstdint>

/// A weapon, or what else did some damage.
enum class WeaponType : int32_t {
    Unarmed = 0,
    BrassKnuckle = 1,
    ScrewDriver = 2,
    GolfClub = 3,
    NightStick = 4,
    Knife = 5,
    BaseballBat = 6,
    Hammer = 7,
    Cleaver = 8,
    Machete = 9,
    Katana = 10,
    Chainsaw = 11,
    Grenade = 12,
    DetonateGrenade = 13,
    TearGas = 14,
    Molotov = 15,
    Rocket = 16, ///< Only a projectile; fired from the launcher.
    Colt45 = 17,
    Python = 18,
    Shotgun = 19,
    Spas12Shotgun = 20,
    StubbyShotgun = 21,
    Tec9 = 22,
    Uzi = 23,
    SilencedIngram = 24,
    Mp5 = 25,
    M4 = 26,
    Ruger = 27,
    SniperRifle = 28,
    LaserScope = 29,
    RocketLauncher = 30,
    FlameThrower = 31,
    M60 = 32,
    Minigun = 33,
    Detonator = 34,
    HeliCannon = 35,
    Camera = 36,

    // Kinds of harm that are no weapon, and have no entry in the weapon data.
    HitByVehicle = 39,
    RunOver = 40,
    Explosion = 41,
    DriveBy = 42,
    Drowning = 43,
    Fall = 44,

    None = 45,      ///< No weapon is stored or pending.
    AnyMelee = 46,  ///< A group that the script's damage tests can ask for.
    AnyWeapon = 47, ///< Likewise.
    NoDamage = 255, ///< The last damage of something that was never hurt.
};

/// The types below this are real weapons, with an entry in the weapon data.
inline constexpr int kNumWeaponTypes = 37;

constexpr bool IsRealWeapon(WeaponType type) {
    return type >= WeaponType::Unarmed && type <= WeaponType::Camera;
}

constexpr bool IsFistWeapon(WeaponType type) {
    return type == WeaponType::Unarmed || type == WeaponType::BrassKnuckle;
}

constexpr bool IsShotgun(WeaponType type) {
    return type >= WeaponType::Shotgun && type <= WeaponType::StubbyShotgun;
}

/// Every pedestrian carries this many weapons at most; the weapon data gives each type its slot.
inline constexpr int kNumWeaponSlots = 10;
inline constexpr int kNoWeaponSlot = -1;
inline constexpr int kUnarmedSlot = 0;
inline constexpr int kMeleeSlot = 1;
inline constexpr int kHandgunSlot = 3;
inline constexpr int kDriveBySlot = 5;

/// How a weapon delivers its effect; named as in the weapon file.
enum class WeaponFireType : int32_t {
    MELEE = 0,
    INSTANT_HIT = 1,
    PROJECTILE = 2,
    AREA_EFFECT = 3,
    CAMERA = 4,
};

/// The side from which a pedestrian is hit.
enum class HitQuadrant : uint8_t {
    Front = 0,
    Left = 1,
    Back = 2,
    Right = 3,
    None = 4, ///< The harm came from no direction.
};

/// The piece byte of a pedestrian's hit spheres.
enum class HitPart : uint8_t {
    None = 0,
    Torso = 1,
    LeftArm = 2,
    RightArm = 3,
    LeftLeg = 4,
    RightLeg = 5,
    Head = 6,
};
