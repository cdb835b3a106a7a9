#pragma once

#include "base/Vector.h"

namespace sample::people {

/// In degrees: forwards, towards the right shoulder, and round to the left.
struct Angles {
    float pitch = 0.0f;
    float roll = 0.0f;
    float yaw = 0.0f;
};

struct Arm {
    CVector reach{0.05f, 0.05f, -0.545f}; ///< From shoulder to wrist: outwards, forwards and up.
    float grip = 0.0f;                    ///< At 0 the hand follows the forearm; at 1 it points ahead, thumb up.
    float tilt = 0.0f;                    ///< Degrees by which a gripping hand points upwards.
};

struct Leg {
    CVector foot{0.11f, 0.0f, 0.0f}; ///< Outwards from the middle, forwards, and above the ground.
    float tiptoe = 0.0f;             ///< Degrees by which the toes point down.
};

/// A posture, told by where the hips, hands and feet are; elbows and knees follow. It starts as standing at ease, and
/// each method gives a changed copy: `Pose().Hips(0, 0, -0.4f).Chest(30)`.
struct Pose {
    template <typename Field>
    constexpr Pose With(Field Pose::*field, const Field& value) const {
        Pose changed = *this;
        changed.*field = value;
        return changed;
    }

    constexpr Pose At(const CVector& offset) const { return With(&Pose::place, offset); }
    constexpr Pose At(float x, float y, float z) const { return At({x, y, z}); }
    constexpr Pose Turn(float pitch, float roll = 0, float yaw = 0) const {
        return With(&Pose::turn, {pitch, roll, yaw});
    }
    constexpr Pose Facing(float yaw) const { return Turn(turn.pitch, turn.roll, yaw); }
    constexpr Pose Hips(float x, float y, float z) const { return With(&Pose::hips, {x, y, z}); }
    constexpr Pose Chest(float pitch, float roll = 0, float yaw = 0) const {
        return With(&Pose::chest, {pitch, roll, yaw});
    }
    constexpr Pose Head(float pitch, float roll = 0, float yaw = 0) const {
        return With(&Pose::head, {pitch, roll, yaw});
    }

    constexpr Pose LeftHand(float out, float ahead, float up) const { return With(&Pose::leftArm, {{out, ahead, up}}); }
    constexpr Pose RightHand(float out, float ahead, float up) const {
        return With(&Pose::rightArm, {{out, ahead, up}});
    }
    constexpr Pose Hands(float out, float ahead, float up) const {
        return LeftHand(out, ahead, up).RightHand(out, ahead, up);
    }
    /// Points whatever the right hand holds.
    constexpr Pose Grip(float tilt = 0) const { return With(&Pose::rightArm, {rightArm.reach, 1.0f, tilt}); }
    constexpr Pose ArmsOf(const Pose& other) const {
        return With(&Pose::leftArm, other.leftArm).With(&Pose::rightArm, other.rightArm);
    }

    constexpr Pose LeftFoot(float out, float ahead, float up = 0, float tiptoe = 0) const {
        return With(&Pose::leftLeg, {{out, ahead, up}, tiptoe});
    }
    constexpr Pose RightFoot(float out, float ahead, float up = 0, float tiptoe = 0) const {
        return With(&Pose::rightLeg, {{out, ahead, up}, tiptoe});
    }
    constexpr Pose Feet(float out, float ahead, float up = 0, float tiptoe = 0) const {
        return LeftFoot(out, ahead, up, tiptoe).RightFoot(out, ahead, up, tiptoe);
    }
    constexpr Pose LegsOf(const Pose& other) const {
        return With(&Pose::leftLeg, other.leftLeg).With(&Pose::rightLeg, other.rightLeg).With(&Pose::hips, other.hips);
    }

    /// Left for right.
    Pose Mirrored() const;

    CVector place;                     ///< Moves the whole figure.
    Angles turn;                       ///< Turns the whole figure about its origin.
    CVector hips{0.0f, 0.0f, -0.004f}; ///< Moves the body and leaves the feet.
    Angles chest;
    Angles head; ///< Not turned by the chest.
    Arm leftArm;
    Arm rightArm;
    Leg leftLeg;
    Leg rightLeg;
};

Pose Mix(const Pose& from, const Pose& to, float share);

// The poses in which clips of different topics meet.

constexpr Pose kStand;
constexpr Pose kSquat = kStand.Hips(0, -0.1f, -0.45f).Chest(38).Feet(0.16f, 0).Hands(0.05f, 0.25f, -0.35f);
constexpr Pose kKneel = kStand.Hips(0, 0, -0.52f).Chest(12).LeftFoot(0.14f, 0.35f).RightFoot(0.12f, -0.3f, 0.08f, 55);
constexpr Pose kOnBack = kStand.At(0, 0, -0.91f)
                             .Turn(-90)
                             .Head(5, 0, 25)
                             .Hands(0.3f, -0.03f, -0.42f)
                             .LeftFoot(0.22f, -0.03f, 0.02f, 25)
                             .RightFoot(0.15f, -0.03f, 0.08f, 35);
constexpr Pose kOnFace = kStand.At(0, 0, -0.91f)
                             .Turn(90)
                             .Head(-5, 0, 65)
                             .LeftHand(0.3f, 0.08f, 0.25f)
                             .RightHand(0.22f, 0.06f, -0.48f)
                             .Feet(0.19f, 0.02f, 0, 70);
/// Sitting on the ground, half-way between standing and lying on the back.
constexpr Pose kSitUp =
    kStand.At(0, 0, -0.84f).Turn(-30).Chest(25).Hands(0.15f, -0.15f, -0.5f).Feet(0.16f, 0.55f, 0.5f);
constexpr Pose kAllFours =
    kStand.At(0, 0, -0.55f).Turn(65).Chest(10).Head(-35).Hands(0.06f, 0.5f, -0.15f).Feet(0.14f, 0.15f, 0.35f, 20);
constexpr Pose kGuard = kStand.Hips(0, 0, -0.07f)
                            .Chest(8, 0, -20)
                            .Head(6)
                            .LeftHand(-0.07f, 0.3f, 0)
                            .RightHand(-0.08f, 0.24f, -0.03f)
                            .LeftFoot(0.14f, 0.2f)
                            .RightFoot(0.17f, -0.2f);

// Ways to carry a weapon.
constexpr Pose kHoldRifle = kStand.RightHand(-0.04f, 0.16f, -0.36f).Grip(8).LeftHand(-0.3f, 0.38f, -0.27f);
constexpr Pose kHoldLauncher = kStand.RightHand(-0.02f, 0.24f, -0.03f).Grip().LeftHand(-0.3f, 0.36f, -0.05f);
constexpr Pose kHoldSaw = kStand.RightHand(-0.04f, 0.12f, -0.46f).Grip(10).LeftHand(-0.28f, 0.32f, -0.32f);

} // namespace sample::people
