// The bones of the spine and the head have x along the spine, y forward and z to the left. The right clavicle has x
// towards the shoulder, y backward and z down. Yaw is positive to the left, and pitch downwards.

#include "peds/PedIK.h"

#include <algorithm>
#include <cmath>

#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "render/scene/SceneSkin.h"
#include "streaming/anim/ElementGroupAnimData.h"

namespace {

struct Joint {
    float lowest = 0.0f;
    float highest = 0.0f;
    float rate = 0.0f; ///< The most that it moves in one call.
};

constexpr Joint JointInDegrees(float lowest, float highest, float rate) {
    return {DegToRad(lowest), DegToRad(highest), DegToRad(rate)};
}

constexpr Joint kHeadYaw = JointInDegrees(-90.0f, 90.0f, 15.0f);
constexpr Joint kHeadPitch = JointInDegrees(-45.0f, 45.0f, 8.0f);
constexpr Joint kHeadReturnYaw = JointInDegrees(-90.0f, 90.0f, 10.0f);
constexpr Joint kHeadReturnPitch = JointInDegrees(-45.0f, 45.0f, 5.0f);
constexpr Joint kTorsoYaw = JointInDegrees(-50.0f, 50.0f, 8.0f);
constexpr Joint kTorsoPitch = JointInDegrees(-45.0f, 45.0f, 5.0f);
constexpr Joint kUpperArmYaw = JointInDegrees(-120.0f, 5.0f, 20.0f);
constexpr Joint kUpperArmPitch = JointInDegrees(-70.0f, 70.0f, 20.0f);
constexpr Joint kForearmYaw = JointInDegrees(0.0f, 60.0f, 15.0f);
constexpr Joint kForearmTwist = JointInDegrees(-90.0f, 90.0f, 10.0f);

constexpr float kArmTwist = DegToRad(45.0f);
constexpr float kHandTwist = DegToRad(30.0f);
/// The elbow bends by this multiple of the yaw that the shoulder cannot reach.
constexpr float kElbowBend = 1.9f;
/// Over this much of that yaw both twists are given up.
constexpr float kTwistFadeYaw = DegToRad(30.0f);

constexpr CVector kAxisX = {1.0f, 0.0f, 0.0f};
constexpr CVector kAxisY = {0.0f, 1.0f, 0.0f};
constexpr CVector kAxisZ = {0.0f, 0.0f, 1.0f};

LookResult Approach(float& angle, float wanted, const Joint& joint) {
    const bool reached = std::abs(wanted - angle) < joint.rate;
    const float moved = reached ? wanted : angle + std::copysign(joint.rate, wanted - angle);
    angle = std::clamp(moved, joint.lowest, joint.highest);
    if (angle != moved) {
        return LookResult::Blocked;
    }
    return reached ? LookResult::Reached : LookResult::Turning;
}

struct Bearing {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

/// Where a bone above the torso faced when it was last drawn; `ySign` is -1 for one whose y points backward.
Bearing GetFacing(const CPedIK& ik, PedBodyPart part, float ySign) {
    const SceneMatrix* bone = ik.ped->GetBoneMatrix(part);
    if (bone == nullptr || ik.ped->flags.Test(EntityFlag::OffScreen)) {
        return {ik.ped->heading + ik.torsoYaw, ik.torsoPitch};
    }
    const CVector forward = bone->up * ySign;
    return {forward.Heading(), std::atan2(-forward.z, forward.Length2D())};
}

CMatrix GetLocalRotation(const CAnimFrameNode* bone) {
    CMatrix rotation;
    if (bone != nullptr && bone->pose != nullptr) {
        bone->pose->rotation.GetMatrix(rotation);
    }
    return rotation;
}

/// Holds the head against the animation, or hands it back. Returns whether it was held.
bool HoldHead(const CPed& ped, bool hold) {
    CAnimFrameNode* head = ped.Bone(PedBodyPart::Head);
    if (head == nullptr) {
        return hold;
    }
    const bool held = head->flags.Test(AnimNodeFlag::KeepRotation);
    head->flags.Set(AnimNodeFlag::KeepRotation, hold);
    return held;
}

void TwistTorso(CPedIK& ik) {
    ik.ped->TurnBone(PedBodyPart::Torso, kAxisX, ik.torsoYaw, SceneCombine::PreMultiply);
    ik.ped->TurnBone(PedBodyPart::Torso, kAxisZ, ik.torsoPitch, SceneCombine::PreMultiply);
    ik.flags.Set(PedIKFlag::TorsoTurnedByLook);
}

/// Bends the elbow for the yaw that is beyond the shoulder.
LookResult BendElbow(CPedIK& ik, float excess) {
    const LookResult result = Approach(ik.lowerArmYaw, excess > 0.0f ? kElbowBend * excess : excess, kForearmYaw);
    if (excess > 0.0f) {
        Approach(ik.lowerArmTwist, 0.0f, kForearmTwist);
        const float lowest = std::max(1.0f - 0.34f * (ik.upperArmYaw + ik.lowerArmYaw), 0.0f) * kUpperArmPitch.highest;
        ik.upperArmPitch = std::min(lowest, ik.upperArmPitch + 0.2f * ik.lowerArmYaw);
        const float twistLeft = 1.0f - std::min(excess / kTwistFadeYaw, 1.0f);
        ik.armTwist *= twistLeft;
        ik.handTwist *= twistLeft;
    }
    ik.ped->TurnBone(PedBodyPart::RightForearm, kAxisZ, -ik.lowerArmYaw, SceneCombine::Replace);
    ik.ped->TurnBone(PedBodyPart::RightForearm, kAxisX, -ik.lowerArmTwist, SceneCombine::PreMultiply);
    ik.flags.Set(PedIKFlag::ForearmTurned);
    return result;
}

/// True when the arm alone points at the target.
bool AimArm(CPedIK& ik, float yaw, float pitch) {
    const Bearing shoulder = GetFacing(ik, PedBodyPart::RightClavicle, -1.0f);
    const float wantedYaw = WrapRadiansClamped(yaw - shoulder.yaw);
    LookResult result = Approach(ik.upperArmYaw, wantedYaw, kUpperArmYaw);
    Approach(ik.upperArmPitch, WrapRadiansClamped(pitch - shoulder.pitch), kUpperArmPitch);
    ik.armTwist = kArmTwist;
    ik.handTwist = kHandTwist;
    if (result == LookResult::Blocked) {
        result = BendElbow(ik, wantedYaw - ik.upperArmYaw);
    } else {
        ik.lowerArmYaw = 0.0f;
    }

    CPed& ped = *ik.ped;
    ped.TurnBone(PedBodyPart::RightUpperArm, kAxisX, ik.armTwist, SceneCombine::Replace);
    ped.TurnBone(PedBodyPart::RightUpperArm, kAxisY, -ik.upperArmPitch, SceneCombine::PostMultiply);
    ped.TurnBone(PedBodyPart::RightUpperArm, kAxisZ, -(ik.upperArmYaw + kHalfPi), SceneCombine::PostMultiply);
    ped.TurnBone(PedBodyPart::RightHand, kAxisX, ik.handTwist, SceneCombine::PreMultiply);
    ik.flags.Set(PedIKFlag::ArmTurned);
    ik.flags.Set(PedIKFlag::AimReached, result == LookResult::Reached);
    return result == LookResult::Reached;
}

/// The torso gives up a turn that works against the arm.
void RelaxTorso(CPedIK& ik) {
    if (ik.torsoYaw * ik.upperArmYaw < 0.0f) {
        Approach(ik.torsoYaw, 0.0f, kTorsoYaw);
    }
}

bool AimTorso(CPedIK& ik, float yaw, float pitch) {
    const LookResult yawResult = Approach(ik.torsoYaw, yaw, kTorsoYaw);
    const LookResult pitchResult = Approach(ik.torsoPitch, pitch, kTorsoPitch);
    ik.flags.Set(PedIKFlag::AimReached, yawResult == LookResult::Reached);
    return yawResult != LookResult::Blocked && pitchResult != LookResult::Blocked;
}

/// The pitch is about the pedestrian's own cross axis, however the animation has turned the hips.
void PoseAimingTorso(CPedIK& ik) {
    const CAnimFrameNode* root = FindNodeById(ik.ped->GetElementGroup(), static_cast<int>(PedBoneId::Root));
    const float hips = GetLocalRotation(root).forward.Heading();
    ik.ped->TurnBone(PedBodyPart::Torso, {0.0f, std::sin(hips), std::cos(hips)}, ik.torsoPitch,
                     SceneCombine::PostMultiply);
    ik.ped->TurnBone(PedBodyPart::Torso, kAxisX, ik.torsoYaw, SceneCombine::PostMultiply);
    ik.flags.Set(PedIKFlag::TorsoTurnedByAim);
}

/// Bones keep the place where they were last drawn, which for a pedestrian off screen may be far behind.
CVector GetJointPosition(const CPed& ped, PedBodyPart part) {
    constexpr CVector kAboutShoulderHeight = {0.0f, 0.0f, 0.5f};
    return ped.flags.Test(EntityFlag::OffScreen) ? ped.GetPosition() + kAboutShoulderHeight : ped.GetBonePosition(part);
}

} // namespace

LookResult CPedIK::LookAtPosition(const CVector& point) {
    const CVector head = GetJointPosition(*ped, PedBodyPart::Head);
    return LookInDirection((point - head).Heading(),
                           std::atan2(head.z - point.z, Distance2D(point, ped->GetPosition())));
}

LookResult CPedIK::LookInDirection(float yaw, float pitch) {
    const Bearing neck = GetFacing(*this, PedBodyPart::Neck, 1.0f);
    if (!HoldHead(*ped, true)) {
        headYaw = WrapRadiansClamped(neck.yaw - ped->heading);
        headPitch = neck.pitch;
    }
    const float wantedYaw = WrapRadiansClamped(yaw - neck.yaw);
    const float wantedPitch = WrapRadiansClamped(pitch - neck.pitch) * std::cos(std::min(std::abs(wantedYaw), kHalfPi));
    LookResult result = Approach(headYaw, wantedYaw, kHeadYaw);
    if (Approach(headPitch, wantedPitch, kHeadPitch) == LookResult::Blocked) {
        result = LookResult::Blocked;
    }
    const bool withTorso = !flags.Test(PedIKFlag::HeadOnly);
    // Only a head that is still on its way takes the torso with it.
    if (withTorso && result == LookResult::Turning) {
        Approach(torsoYaw, wantedYaw, kTorsoYaw);
        Approach(torsoPitch, pitch, kTorsoPitch);
    }

    ped->TurnBone(PedBodyPart::Head, kAxisZ, headPitch, SceneCombine::Replace);
    ped->TurnBone(PedBodyPart::Head, kAxisX, headYaw, SceneCombine::PreMultiply);
    flags.Set(PedIKFlag::HeadTurned);
    if (withTorso) {
        TwistTorso(*this);
    }
    return result;
}

bool CPedIK::RestoreLookAt() {
    bool headBack = false;
    if (!flags.Test(PedIKFlag::HeadTurned)) {
        if (!ped->flags.Test(EntityFlag::OffScreen)) {
            GetNodeAngles(ped->Bone(PedBodyPart::Head), headYaw, headPitch);
        }
        headBack = Approach(headYaw, 0.0f, kHeadReturnYaw) == LookResult::Reached;
        Approach(headPitch, 0.0f, kHeadReturnPitch);
    }
    // The head keeps its turn against the animation, a step at a time, until it is back.
    HoldHead(*ped, !headBack);
    ped->TurnBone(PedBodyPart::Head, kAxisX, headYaw, SceneCombine::Replace);
    ped->TurnBone(PedBodyPart::Head, kAxisZ, headPitch, SceneCombine::PreMultiply);
    if (!flags.Test(PedIKFlag::HeadOnly)) {
        RestoreTorso();
    }
    return headBack;
}

bool CPedIK::AimWeaponAt(const CVector& point) {
    const WeaponType weapon = ped->CurrentWeapon().type;
    const bool fromHip = weapon == WeaponType::Spas12Shotgun || weapon == WeaponType::StubbyShotgun;
    const float height = fromHip ? ped->GetPosition().z : GetJointPosition(*ped, PedBodyPart::RightUpperArm).z;
    const CVector offset = point - ped->GetPosition();
    return AimWeapon(offset.Heading(), std::atan2(height - point.z, offset.Length2D()));
}

bool CPedIK::AimWeapon(float yaw, float pitch) {
    float wantedYaw = WrapRadiansClamped(yaw - ped->GetHeading());
    flags.Clear(PedIKFlag::AimReached);
    flags.Set(PedIKFlag::HeadOnly);

    bool aimed = true;
    if (!flags.Test(PedIKFlag::AimWithArm)) {
        aimed = AimTorso(*this, wantedYaw, pitch);
    } else if (AimArm(*this, yaw, pitch)) {
        RelaxTorso(*this);
    } else {
        wantedYaw = WrapRadiansClamped(wantedYaw - upperArmYaw - lowerArmYaw);
        aimed = AimTorso(*this, wantedYaw, std::copysign(std::max(std::abs(pitch) - std::abs(wantedYaw), 0.0f), pitch));
    }
    PoseAimingTorso(*this);
    return aimed;
}

bool CPedIK::RestoreTorso() {
    const bool back = Approach(torsoYaw, 0.0f, kTorsoYaw) == LookResult::Reached;
    Approach(torsoPitch, 0.0f, kTorsoPitch);
    TwistTorso(*this);
    return back;
}

void CPedIK::GetNodeAngles(const CAnimFrameNode* bone, float& yaw, float& pitch) {
    const CMatrix rotation = GetLocalRotation(bone);
    yaw = std::atan2(-rotation.up.y, rotation.up.z);
    pitch = std::atan2(-rotation.forward.x, rotation.right.x);
}
