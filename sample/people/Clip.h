#pragma once

#include "sample/people/Pose.h"
#include "sample/writers/AnimationWriter.h"

#include <bitset>
#include <optional>
#include <string>
#include <vector>

namespace sample::people {

using Joints = std::bitset<kNumJoints>;

/// The joint and all that hangs on it: `From(kSpine)` is the upper body.
Joints From(Joint joint);

/// An animation as a few poses. Times are seconds from the start, and rise from call to call:
///
///     Clip(guard).Key(0.12f, jab).Ease(0.4f, guard).Only(From(kSpine)).Named("punchR")
class Clip {
public:
    explicit Clip(const Pose& first) : keys{{0.0f, first}} {}

    /// Arrives at the pose at an even pace. No joint may turn by half a circle or more on the way.
    Clip& Key(float time, const Pose& pose);
    /// The same, starting and stopping gently.
    Clip& Ease(float time, const Pose& pose);
    /// Stays as it is.
    Clip& Hold(float time) { return Key(time, Pose(keys.back().pose)); }
    /// Eases back to the first pose, for a loop on the spot.
    Clip& Close(float time) { return Ease(time, Pose(keys.front().pose)); }
    /// Goes on with another clip, which is moved on the ground to start where this one ends. It takes `blendTime` to
    /// get into its first pose.
    Clip& Then(const Clip& next, float blendTime = 0.0f);

    /// For a partial animation: the other joints are left to whatever plays underneath. Any other must move them all.
    Clip& Only(const Joints& moved);
    /// Turns it all to a heading in degrees, and then moves it: for an actor in a cutscene.
    Clip& Place(const CVector& position, float heading = 0.0f);

    Clip Mirrored() const;
    Clip Reversed() const;
    /// The same, in another time.
    Clip Lasting(float duration) const;

    float GetDuration() const { return keys.back().time; }
    Animation Named(const std::string& name) const;

private:
    struct TimedPose {
        float time = 0.0f;
        Pose pose;
    };

    std::vector<TimedPose> keys;
    Joints joints = Joints().set();
};

/// A way of walking or running. The feet stay planted, and the root carries the person along.
struct Gait {
    float duration = 1.0f;                        ///< Seconds for two steps.
    float speed = 1.4f;                           ///< Units a second.
    CVector2D direction{0.0f, 1.0f};              ///< Of travel, while the person faces +y.
    float stance = 0.56f;                         ///< The share of the cycle that a foot is down; below 0.5 is a run.
    float lift = 0.08f;                           ///< Of the foot in the air.
    float crouch = 0.028f;                        ///< How far the hips are lowered on average.
    float bounce = 0.025f;                        ///< How far they rise and sink.
    float hipSwing = 6.0f;                        ///< Degrees, like the rest.
    float lean = 3.0f;                            ///< Forwards.
    float armSwing = 20.0f;                       ///< To either side.
    float elbow = 18.0f;                          ///< The bend on average.
    std::optional<Pose> upperBody = std::nullopt; ///< Held still in place of the swinging arms, as with a weapon.
};

inline const Gait kWalk;
inline const Gait kRun{.duration = 0.72f,
                       .speed = 3.8f,
                       .stance = 0.3f,
                       .lift = 0.3f,
                       .crouch = 0.07f,
                       .bounce = 0.03f,
                       .hipSwing = 8.0f,
                       .lean = 10.0f,
                       .armSwing = 38.0f,
                       .elbow = 85.0f};
inline const Gait kSprint{.duration = 0.56f,
                          .speed = 6.4f,
                          .stance = 0.24f,
                          .lift = 0.42f,
                          .crouch = 0.08f,
                          .bounce = 0.03f,
                          .hipSwing = 10.0f,
                          .lean = 18.0f,
                          .armSwing = 55.0f,
                          .elbow = 90.0f};

/// The pose at a time within the cycle. The left foot lands at 1/15 s and the right half a cycle later, which is when
/// the game plays their sounds.
Pose PoseOfGait(const Gait& gait, float time);
/// One cycle.
Clip MakeGait(const Gait& gait);

} // namespace sample::people
