/*
 * Blends two postures field by field and mirrors one from left to right. The small Mix helpers
 * serve the public Mix, which passes the same share to each part of the figure.
 */
#include "sample/people/Pose.h"

#include "base/MathUtil.h"

#include <utility>

namespace sample::people {
namespace {

// Each angle is blended as a plain number, not along the shorter way round: half-way from 170 to
// -170 is 0, not 180. Keyframes can thus turn a figure by more than half a circle.
Angles Mix(const Angles& from, const Angles& to, float share) {
    return {Lerp(from.pitch, to.pitch, share), Lerp(from.roll, to.roll, share), Lerp(from.yaw, to.yaw, share)};
}

Arm Mix(const Arm& from, const Arm& to, float share) {
    return {Lerp(from.reach, to.reach, share), Lerp(from.grip, to.grip, share), Lerp(from.tilt, to.tilt, share)};
}

Leg Mix(const Leg& from, const Leg& to, float share) {
    return {Lerp(from.foot, to.foot, share), Lerp(from.tiptoe, to.tiptoe, share)};
}

} // namespace

Pose Pose::Mirrored() const {
    Pose mirrored = *this;
    mirrored.place.x = -place.x;
    mirrored.hips.x = -hips.x;
    // Nodding forwards looks the same in a mirror, so pitch stays; leaning and turning change
    // sides.
    for (Angles* angles : {&mirrored.turn, &mirrored.chest, &mirrored.head}) {
        *angles = {angles->pitch, -angles->roll, -angles->yaw};
    }
    // Arms and legs need no change of sign, since their x is measured outwards on either side.
    std::swap(mirrored.leftArm, mirrored.rightArm);
    std::swap(mirrored.leftLeg, mirrored.rightLeg);
    return mirrored;
}

Pose Mix(const Pose& from, const Pose& to, float share) {
    return {.place = Lerp(from.place, to.place, share),
            .turn = Mix(from.turn, to.turn, share),
            .hips = Lerp(from.hips, to.hips, share),
            .chest = Mix(from.chest, to.chest, share),
            .head = Mix(from.head, to.head, share),
            .leftArm = Mix(from.leftArm, to.leftArm, share),
            .rightArm = Mix(from.rightArm, to.rightArm, share),
            .leftLeg = Mix(from.leftLeg, to.leftLeg, share),
            .rightLeg = Mix(from.rightLeg, to.rightLeg, share)};
}

} // namespace sample::people
