#pragma once

#include <cstdint>

/// The kinds of people, as the data files and the script number them.
enum class ePedType : int32_t {
    Player1 = 0, ///< The player.
    Player2 = 1,
    Player3 = 2,
    Player4 = 3,
    CivMale = 4,
    CivFemale = 5,
    Cop = 6,
    Gang1 = 7,
    Gang2 = 8,
    Gang3 = 9,
    Gang4 = 10,
    Gang5 = 11,
    Gang6 = 12,
    Gang7 = 13,
    Gang8 = 14,
    Gang9 = 15,
    Emergency = 16, ///< A medic.
    Fireman = 17,
    Criminal = 18,
    Bystander = 19, ///< Has no name in the data files.
    Prostitute = 20,
    Special = 21,
    Extra = 22,   ///< Has no name in the data files; casts no shadow.
    Invalid = 23, ///< A name that matches no type. Indexes nothing.
};

inline constexpr int kNumPedTypes = 23;
inline constexpr int kNumGangs = 9;

constexpr bool IsGangPedType(ePedType type) {
    return type >= ePedType::Gang1 && type <= ePedType::Gang9;
}

/// 0 to 8 for a gang's type.
constexpr int GangIndexOf(ePedType type) {
    return static_cast<int>(type) - static_cast<int>(ePedType::Gang1);
}

/// A kind of person or danger in a threat or avoid mask. The order is not that of `ePedType`.
enum class ePedRelationBit : uint32_t {
    None = 0,
    Player1 = 0x1,
    Player2 = 0x2,
    Player3 = 0x4,
    Player4 = 0x8,
    CivMale = 0x10,
    CivFemale = 0x20,
    Cop = 0x40,
    Gang1 = 0x80,
    Gang2 = 0x100,
    Gang3 = 0x200,
    Gang4 = 0x400,
    Gang5 = 0x800,
    Gang6 = 0x1000,
    Gang7 = 0x2000,
    Gang8 = 0x4000,
    Gang9 = 0x8000,
    Emergency = 0x10000,
    Prostitute = 0x20000,
    Criminal = 0x40000,
    Special = 0x80000,
    Gun = 0x100000,
    CopCar = 0x200000,
    FastCar = 0x400000,
    Explosion = 0x800000,
    Fireman = 0x1000000,
    DeadPeds = 0x2000000,
};

constexpr uint32_t MaskOf(ePedRelationBit bit) {
    return static_cast<uint32_t>(bit);
}

constexpr bool HasRelation(uint32_t mask, ePedRelationBit bit) {
    return (mask & MaskOf(bit)) != 0;
}

/// Who is responsible for a pedestrian.
enum class ePedCreationType : uint8_t {
    Random = 1,  ///< Made by the population, which may remove it again.
    Mission = 2, ///< Owned by the script.
};

/// The branch that a police officer serves in; it decides model, weapon and armour.
enum class CopKind : int32_t {
    Street = 0,
    Agent = 1,
    Tactical = 2,
    TacticalOnRope = 3, ///< Becomes `Tactical` on reaching the ground.
    Soldier = 4,
    Undercover = 5, ///< Comes in eight variants.
};
