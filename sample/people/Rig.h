#pragma once

#include "base/Quat.h"
#include "sample/people/Pose.h"
#include "sample/people/Skeleton.h"

#include <array>

namespace sample::people {

/// Every bone's rotation relative to its parent. A gripping hand has its x ahead and its y down, as when the game aims
/// the arm: a weapon's muzzle must point along +x and its top along -y.
std::array<CQuat, kNumJoints> SolveRotations(const Pose& pose);
CVector GetRootPosition(const Pose& pose);

} // namespace sample::people
