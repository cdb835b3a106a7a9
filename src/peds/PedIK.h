#pragma once

#include <cstdint>

#include "base/FlagSet.h"
#include "base/Vector.h"

class CPed;
struct CAnimFrameNode;

/// The values are bit positions.
enum class PedIKFlag : uint8_t {
    AimReached = 0,
    HeadOnly = 1,   ///< A look leaves the torso alone: seated, ducking or aiming.
    AimWithArm = 2, ///< The right arm points the weapon, not the whole torso.
    // The rest say what was turned this frame.
    ForearmTurned = 3,
    ArmTurned = 4,
    HeadTurned = 5,
    TorsoTurnedByLook = 6,
    TorsoTurnedByAim = 7,
};

enum class LookResult : int32_t {
    Blocked = 0, ///< A joint is at its limit.
    Turning = 1,
    Reached = 2,
};

/// Turns a pedestrian's head, torso and right arm towards what it looks or aims at, on top of the animated pose.
/// Each call moves the joints one step. Angles are radians.
class CPedIK {
public:
    explicit CPedIK(CPed* owner) : ped(owner) {}

    LookResult LookAtPosition(const CVector& point);
    LookResult LookInDirection(float yaw, float pitch);
    /// True once the head is back.
    bool RestoreLookAt();

    /// True when the weapon points at the target.
    bool AimWeaponAt(const CVector& point);
    bool AimWeapon(float yaw, float pitch);
    /// True once the torso is back.
    bool RestoreTorso();

    /// The angles of a bone's local rotation.
    static void GetNodeAngles(const CAnimFrameNode* bone, float& yaw, float& pitch);

    CPed* ped = nullptr; ///< The owner.
    float headYaw = 0.0f;
    float headPitch = 0.0f;
    float torsoYaw = 0.0f;
    float torsoPitch = 0.0f;
    float upperArmYaw = 0.0f;
    float upperArmPitch = 0.0f;
    float lowerArmYaw = 0.0f;
    float lowerArmTwist = 0.0f;
    float armTwist = 0.0f;  ///< Last applied to the upper arm.
    float handTwist = 0.0f; ///< Last applied to the hand.
    FlagSet<PedIKFlag, 8> flags;
};
