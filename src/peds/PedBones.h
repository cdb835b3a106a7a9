#pragma once

#include <cstdint>

/// The bones that game code addresses: indices into a pedestrian's bone table.
enum class PedBodyPart : uint8_t {
    None = 0,
    Torso = 1,
    Head = 2,
    LeftUpperArm = 3,
    RightUpperArm = 4,
    LeftHand = 5,
    RightHand = 6, ///< Holds the weapon.
    LeftThigh = 7,
    RightThigh = 8,
    LeftFoot = 9,
    RightFoot = 10,
    RightCalf = 11,
    LeftCalf = 12,
    LeftForearm = 13,
    RightForearm = 14,
    LeftClavicle = 15,
    RightClavicle = 16,
    Neck = 17,
};

/// Entry 0 of the table stays empty.
inline constexpr int kPedBoneTableSize = 18;

/// The node ids of the pedestrian skeleton, as models and animations store them.
enum class PedBoneId : int32_t {
    Root = 0,
    Pelvis = 1,
    Spine = 2,
    UpperSpine = 3,
    Neck = 4,
    Head = 5,
    RightClavicle = 21,
    RightUpperArm = 22,
    RightForearm = 23,
    RightHand = 24,
    RightFingers = 25,
    LeftClavicle = 31,
    LeftUpperArm = 32,
    LeftForearm = 33,
    LeftHand = 34,
    LeftFingers = 35,
    LeftThigh = 41,
    LeftCalf = 42,
    LeftFoot = 43,
    RightThigh = 51,
    RightCalf = 52,
    RightFoot = 53,
};

/// The skeleton node behind a `PedBodyPart`; -1 for any number that is not one.
constexpr int32_t GetPedNodeBoneId(int bodyPart) {
    constexpr PedBoneId kBones[kPedBoneTableSize - 1] = {
        PedBoneId::UpperSpine,  PedBoneId::Head,         PedBoneId::LeftUpperArm, PedBoneId::RightUpperArm,
        PedBoneId::LeftHand,    PedBoneId::RightHand,    PedBoneId::LeftThigh,    PedBoneId::RightThigh,
        PedBoneId::LeftFoot,    PedBoneId::RightFoot,    PedBoneId::RightCalf,    PedBoneId::LeftCalf,
        PedBoneId::LeftForearm, PedBoneId::RightForearm, PedBoneId::LeftClavicle, PedBoneId::RightClavicle,
        PedBoneId::Neck,
    };
    return bodyPart > 0 && bodyPart < kPedBoneTableSize ? static_cast<int32_t>(kBones[bodyPart - 1]) : -1;
}
