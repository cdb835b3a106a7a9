#pragma once

#include "base/MathUtil.h"
#include "base/Vector.h"

class CPed;

/// What the views from a ped's eyes share.
namespace HeadView {

/// Radians for each degree of field of view and squared unit of the stick.
inline constexpr float kHeadingRate = 7.1428566e-8f;
inline constexpr float kPitchRate = 3.9682543e-8f;

inline constexpr float kMostPitchUp = DegToRad(60.0f);
inline constexpr float kMostPitchDown = DegToRad(89.5f);

inline constexpr float kEyesAboveBone = 0.1f;
inline constexpr float kPullBack = 0.3f; ///< Units behind the head bone.

/// The head bone's position, after bringing the pose up to date.
CVector PoseHead(CPed& ped);
/// Where the camera stands for a ped who looks along `front`.
CVector PlaceAtEyes(CPed& ped, const CVector& front);

} // namespace HeadView
