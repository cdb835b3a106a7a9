#include "sample/people/Pose.h"

#include "base/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace sample::people {
namespace {

constexpr CVector kX(1.0f, 0.0f, 0.0f);
constexpr CVector kY(0.0f, 1.0f, 0.0f);
constexpr CVector kZ(0.0f, 0.0f, 1.0f);
constexpr float kFistAngle = 100.0f;
/// How far the body reaches below its joints.
constexpr float kLimbThickness = kAnkleHeight - kSoleHeight;

CQuat About(const CVector& axis, float degrees) {
    CQuat turn;
    turn.SetFromAxisAngle(axis, degrees * kPi / 180.0f);
    return turn;
}

CQuat Inverse(CQuat turn) {
    turn.Conjugate();
    return turn;
}

CVector Rotate(const CQuat& turn, const CVector& vector) {
    CMatrix matrix;
    turn.GetMatrix(matrix);
    return matrix.RotateVector(vector);
}

/// For a part that points upwards.
CQuat Lean(float forward, float turn, float roll) {
    return About(kZ, turn) * About(kX, -forward) * About(kY, roll);
}

/// For a limb, which points downwards.
CQuat Swing(Side side, float forward, float out) {
    return About(kX, forward) * About(kY, -SignOf(side) * out);
}

int ParentOf(int joint) {
    return GetSkeleton()[static_cast<size_t>(joint)].parent;
}

/// In degrees, the angle of a triangle between two of its sides.
float AngleBetweenSides(float first, float second, float opposite) {
    const float cosine = (first * first + second * second - opposite * opposite) / (2.0f * first * second);
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / kPi;
}

} // namespace

Pose Pose::Turn(Joint joint, const CQuat& turn) const {
    Pose pose = *this;
    pose.turns[joint] = turn;
    return pose;
}

Pose Pose::At(const CVector& position) const {
    Pose pose = *this;
    pose.offset = position;
    return pose;
}

Pose Pose::Body(float pitch, float turn, float roll) const {
    return Turn(kRoot, Lean(pitch, turn, roll));
}

Pose Pose::Hips(float turn, float roll) const {
    const CQuat hips = Lean(0.0f, turn, roll);
    return Turn(kPelvis, hips).Turn(kSpine, Inverse(hips) * turns[kPelvis] * turns[kSpine]);
}

Pose Pose::Torso(float bend, float turn, float roll) const {
    const CQuat half = Lean(bend / 2.0f, turn / 2.0f, roll / 2.0f);
    return Turn(kSpine, Inverse(turns[kPelvis]) * half).Turn(kChest, half);
}

Pose Pose::Head(float nod, float turn, float roll) const {
    const CQuat half = Lean(nod / 2.0f, turn / 2.0f, roll / 2.0f);
    return Turn(kNeck, half).Turn(kHead, half);
}

Pose Pose::Arm(Side side, float forward, float out, float elbow, float inward) const {
    return Turn(On(side, kLeftUpperArm), About(kZ, SignOf(side) * inward) * Swing(side, forward, out))
        .Turn(On(side, kLeftForearm), About(kX, elbow));
}

Pose Pose::Hand(Side side, float grip, float wrist, float twist) const {
    return Turn(On(side, kLeftHand), About(kX, wrist) * About(kZ, SignOf(side) * twist))
        .Turn(On(side, kLeftFingers), Swing(side, 0.0f, -grip * kFistAngle));
}

Pose Pose::Leg(Side side, float forward, float knee, float out, float toesUp) const {
    return Turn(On(side, kLeftThigh), Swing(side, forward, out))
        .Turn(On(side, kLeftCalf), About(kX, -knee))
        .Turn(On(side, kLeftFoot), About(kX, toesUp));
}

/// `jointDirection` is where the knee or elbow points, seen from the trunk; `bendSign` is 1 for an elbow.
Pose Pose::BendLimb(Joint upper, const CVector& target, const CVector& jointDirection, float bendSign) const {
    const auto lower = static_cast<Joint>(upper + 1);
    const float upperLength = Distance(GetBindPosition(upper), GetBindPosition(lower));
    const float lowerLength = Distance(GetBindPosition(lower), GetBindPosition(static_cast<Joint>(lower + 1)));
    const CVector toTarget = Rotate(Inverse(GetTotalTurn(ParentOf(upper))), target - GetPosition(upper));
    const float reach = std::clamp(toTarget.Length(), 0.05f, upperLength + lowerLength);

    // First point the straight limb at the target, then fold it.
    const CVector up = -toTarget.NormalisedOr(-kZ);
    const CVector front = (jointDirection - up * DotProduct(jointDirection, up)).NormalisedOr(kY) * -bendSign;
    const CQuat aim = CQuat::FromMatrix({CrossProduct(front, up), front, up, {}});
    return Turn(upper, aim * About(kX, -bendSign * AngleBetweenSides(upperLength, reach, lowerLength)))
        .Turn(lower, About(kX, bendSign * (180.0f - AngleBetweenSides(upperLength, lowerLength, reach))));
}

Pose Pose::Reach(Side side, const CVector& wrist, float elbowOut) const {
    return BendLimb(On(side, kLeftUpperArm), wrist, {SignOf(side) * elbowOut, -0.5f, elbowOut - 1.0f}, 1.0f);
}

Pose Pose::Foot(Side side, const CVector& ankle, float toesUp) const {
    const Pose pose = BendLimb(On(side, kLeftThigh), ankle, {SignOf(side) * 0.05f, 1.0f, 0.3f}, -1.0f);
    const float heading = Rotate(turns[kRoot], kX).XY().Heading() * 180.0f / kPi + 90.0f;
    const CQuat level = About(kZ, heading) * About(kX, toesUp);
    return pose.Turn(On(side, kLeftFoot), Inverse(pose.GetTotalTurn(On(side, kLeftCalf))) * level);
}

Pose Pose::Grounded() const {
    float lowest = offset.z;
    for (int joint = 0; joint < kNumJoints; ++joint) {
        lowest = std::min(lowest, GetPosition(static_cast<Joint>(joint)).z);
    }
    return At(offset + kZ * (kSoleHeight + kLimbThickness - lowest));
}

Pose Pose::WithUpperBodyOf(const Pose& other) const {
    Pose pose = *this;
    std::copy(other.turns.begin() + kChest, other.turns.begin() + kLeftThigh, pose.turns.begin() + kChest);
    return pose.Turn(kSpine, Inverse(turns[kPelvis]) * other.turns[kPelvis] * other.turns[kSpine]);
}

Pose Pose::Mirrored() const {
    Pose pose = At({-offset.x, offset.y, offset.z});
    for (int joint = 0; joint < kNumJoints; ++joint) {
        const CQuat& turn = turns[static_cast<size_t>(joint)];
        pose.turns[Opposite(static_cast<Joint>(joint))] = {turn.x, -turn.y, -turn.z, turn.w};
    }
    return pose;
}

Pose Pose::Towards(const Pose& other, float share) const {
    Pose pose = At(offset + (other.offset - offset) * share);
    for (size_t joint = 0; joint < turns.size(); ++joint) {
        float angle = 0.0f;
        float factor = 0.0f;
        CQuat::AngleBetween(turns[joint], other.turns[joint], angle, factor);
        pose.turns[joint].Slerp(turns[joint], other.turns[joint], angle, factor, share);
        pose.turns[joint].Normalise();
    }
    return pose;
}

CQuat Pose::GetTotalTurn(int joint) const {
    return joint == kNoParent ? CQuat() : GetTotalTurn(ParentOf(joint)) * turns[static_cast<size_t>(joint)];
}

CVector Pose::GetPosition(Joint joint) const {
    if (joint == kRoot) {
        return offset;
    }
    const auto parent = static_cast<Joint>(ParentOf(joint));
    return GetPosition(parent) + Rotate(GetTotalTurn(parent), GetBindPosition(joint) - GetBindPosition(parent));
}

CQuat Pose::GetKeyRotation(Joint joint) const {
    const CQuat parent =
        joint == kRoot ? CQuat() : CQuat::FromMatrix(GetBindPlacement(static_cast<Joint>(ParentOf(joint))));
    return Inverse(parent) * turns[joint] * CQuat::FromMatrix(GetBindPlacement(joint));
}

Pose Standing() {
    Pose pose;
    for (const Side side : kSides) {
        pose = pose.Arm(side, -3.0f, 6.0f, 12.0f).Hand(side, 0.3f).Leg(side, 2.0f, 4.0f, 2.0f, 2.0f);
    }
    return pose.Grounded();
}

} // namespace sample::people
