#pragma once

#include "sample/people/Pose.h"
#include "sample/writers/AnimationWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace sample::people {

/// The bones that a clip drives. The others keep doing what plays underneath.
enum class Coverage { WholeBody, UpperBody, RightArm };

struct PoseKey {
    float time = 0.0f; ///< Seconds.
    Pose pose;
};

struct Clip {
    /// Eases from key to key. The first is at time 0.
    static Clip Keyed(std::vector<PoseKey> keys);
    static Clip Held(const Pose& pose);
    /// From one pose to the other and back.
    static Clip Sway(const Pose& rest, const Pose& peak, float seconds);
    /// Goes quickly into the first pose, moves to the second and back, and ends standing.
    static Clip Gesture(const Pose& first, const Pose& second, float seconds);

    Clip Only(Coverage bones) const { return {duration, poseAt, bones}; }
    Clip Upper() const { return Only(Coverage::UpperBody); }
    Clip Mirrored() const;
    Clip Reversed() const;
    /// With `change` applied to every pose.
    Clip Changed(std::function<Pose(const Pose&)> change) const;
    /// Turned to a heading in degrees, and then moved: for an actor in a cutscene.
    Clip Placed(const CVector& position, float heading = 0.0f) const;

    /// Sampled into tracks for the skeleton.
    Animation Named(const std::string& name) const;

    float duration = 0.0f; ///< Seconds.
    std::function<Pose(float time)> poseAt;
    Coverage coverage = Coverage::WholeBody;
};

} // namespace sample::people
