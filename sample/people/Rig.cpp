#include "sample/people/Rig.h"

#include "base/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace sample::people {
namespace {

constexpr CVector kRight{1.0f, 0.0f, 0.0f};
constexpr CVector kUp{0.0f, 0.0f, 1.0f};

constexpr float kElbowFlare = DegToRad(22.0f);
constexpr float kKneeFlare = DegToRad(6.0f);
constexpr float kFingerCurl = DegToRad(35.0f);

/// How far each bone is turned from the bind pose, along the axes of the figure as a whole.
using Turns = std::array<CMatrix, kNumJoints>;

CMatrix ToMatrix(const Angles& angles, float share = 1.0f) {
    return CMatrix::Rotation(DegToRad(-angles.pitch * share), DegToRad(angles.roll * share),
                             DegToRad(angles.yaw * share));
}

CMatrix MixTurns(const CMatrix& from, const CMatrix& to, float share) {
    CQuat mixed = CQuat::FromMatrix(from);
    CQuat other = CQuat::FromMatrix(to);
    other.Scale(mixed.Dot(other) < 0.0f ? -share : share);
    mixed.Scale(1.0f - share);
    mixed.Add(other);
    mixed.Normalise();
    CMatrix result;
    mixed.GetMatrix(result);
    return result;
}

/// Bends the bone `upper` and its child so that they span `reach`. Knees have `bend` 1 and elbows -1; `flare` turns
/// the middle joint about the line of the limb.
void BendLimb(Turns& turns, int upper, const CVector& reach, float bend, float flare) {
    const float first = Distance(GetBindPosition(upper), GetBindPosition(upper + 1));
    const float second = Distance(GetBindPosition(upper + 1), GetBindPosition(upper + 2));
    const float span = std::clamp(reach.Length(), 0.1f, first + second);
    const CVector line = reach.NormalisedOr(-kUp);

    // The hinge is the figure's x axis, carried along the shortest arc from the middle of the limb's range.
    constexpr CVector kMidRange{0.0f, 0.8f, -0.6f};
    const CVector carried =
        kRight - (kMidRange + line) * (line.x / std::max(1.0f + DotProduct(kMidRange, line), 0.05f));
    const CVector square = (carried - line * DotProduct(carried, line)).Normalised();
    const CVector hinge = CMatrix::RotationAbout(line, flare).RotateVector(square);

    const float along = (first * first - second * second + span * span) / (2.0f * span);
    const float aside = std::sqrt(std::max(first * first - along * along, 0.0f));
    const CVector middle = line * along + CrossProduct(hinge, line) * (aside * bend);
    const auto hangAlong = [&](const CVector& direction) {
        const CVector up = -direction.Normalised();
        return CMatrix(hinge, CrossProduct(up, hinge), up, {});
    };
    turns[upper] = hangAlong(middle);
    turns[upper + 1] = hangAlong(line * span - middle);
}

/// `side` is 1 on the right and -1 on the left.
void PoseArm(Turns& turns, int upperArm, const Arm& arm, float side) {
    const int clavicle = upperArm - 1;
    const int hand = upperArm + 2;
    turns[clavicle] = turns[kChest];
    BendLimb(turns, upperArm, {arm.reach.x * side, arm.reach.y, arm.reach.z}, -1.0f, -side * kElbowFlare);
    turns[hand] = MixTurns(turns[hand - 1], CMatrix::RotationX(DegToRad(90.0f + arm.tilt)), arm.grip);
    turns[hand + 1] = turns[hand] * CMatrix::RotationY(side * kFingerCurl);
}

void PoseLeg(Turns& turns, int thigh, const Leg& leg, float side, const Pose& pose) {
    CMatrix figure = ToMatrix(pose.turn);
    figure.position = pose.place;
    // A figure that topples drags its feet along the ground.
    CVector ankle = figure.TransformPoint({leg.foot.x * side, leg.foot.y, leg.foot.z + kAnkleHeight});
    ankle.z = std::max(ankle.z, kAnkleHeight);
    const CVector hip = pose.hips + turns[kPelvis].RotateVector(GetBindPosition(thigh));
    BendLimb(turns, thigh, figure.InverseTransformPoint(ankle) - hip, 1.0f, side * kKneeFlare);
    turns[thigh + 2] = CMatrix::RotationX(DegToRad(-leg.tiptoe));
}

Turns GetTurns(const Pose& pose) {
    Turns turns;
    turns[kPelvis] = ToMatrix(pose.chest, 0.25f);
    turns[kSpine] = ToMatrix(pose.chest, 0.7f);
    turns[kChest] = ToMatrix(pose.chest);
    // The game aims the head relative to the neck, so the neck faces where the head does.
    turns[kNeck] = ToMatrix({(pose.chest.pitch + pose.head.pitch) / 2.0f, pose.chest.roll / 2.0f, pose.head.yaw});
    turns[kHead] = ToMatrix(pose.head);
    PoseArm(turns, kLeftUpperArm, pose.leftArm, -1.0f);
    PoseArm(turns, kRightUpperArm, pose.rightArm, 1.0f);
    PoseLeg(turns, kLeftThigh, pose.leftLeg, -1.0f, pose);
    PoseLeg(turns, kRightThigh, pose.rightLeg, 1.0f, pose);
    return turns;
}

} // namespace

std::array<CQuat, kNumJoints> SolveRotations(const Pose& pose) {
    const Turns turns = GetTurns(pose);
    std::array<CQuat, kNumJoints> inFigure;
    std::array<CQuat, kNumJoints> rotations{CQuat::FromMatrix(ToMatrix(pose.turn))};
    for (int joint = kPelvis; joint < kNumJoints; ++joint) {
        inFigure[joint] = CQuat::FromMatrix(turns[joint] * GetBindPlacement(joint));
        CQuat fromParent = inFigure[GetSkeleton()[joint].parent];
        fromParent.Conjugate();
        rotations[joint] = fromParent * inFigure[joint];
    }
    return rotations;
}

CVector GetRootPosition(const Pose& pose) {
    return pose.place + ToMatrix(pose.turn).RotateVector(pose.hips);
}

} // namespace sample::people
