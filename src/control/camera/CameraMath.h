#pragma once

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Vector.h"
#include "control/camera/CameraTypes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

/// The small sums that the camera and its views share. Headings here are atan2(y, x), unlike those of entities.
namespace CameraMath {

inline constexpr CVector kWorldUp{0.0f, 0.0f, 1.0f};

/// Radians per step and degree of field of view, for each squared unit of the stick.
inline constexpr float kStickHeadingRate = 0.0008928572f * 0.007f * 0.007f;
inline constexpr float kStickPitchRate = 0.0005357143f * 0.007f * 0.007f;

constexpr bool IsAnyOf(eCamMode mode, std::initializer_list<eCamMode> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

/// The same direction in [0, 2 pi).
inline float WrapHeading(float angle) {
    const float wrapped = std::fmod(angle, kTwoPi);
    return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

/// The same direction, within half a turn of `reference`.
inline float WrapNear(float angle, float reference) {
    return reference + WrapRadiansClamped(angle - reference);
}

/// In [0, 2 pi); 0 for a vertical direction.
inline float HeadingOf(const CVector& direction) {
    return direction.x == 0.0f && direction.y == 0.0f ? 0.0f : WrapHeading(std::atan2(direction.y, direction.x));
}

inline float PitchOf(const CVector& direction) {
    return std::atan2(direction.z, direction.Length2D());
}

/// The heading from an entity that faces along `forward` to a camera behind it.
inline float HeadingBehind(const CVector& forward) {
    return forward.Heading() - kHalfPi;
}

inline float SafeAsin(float sine) {
    return std::asin(std::clamp(sine, -1.0f, 1.0f));
}

inline CVector LevelDirection(float heading) {
    return {std::cos(heading), std::sin(heading), 0.0f};
}

inline CVector Direction(float heading, float pitch) {
    return LevelDirection(heading) * std::cos(pitch) + kWorldUp * std::sin(pitch);
}

/// The direction of view of a camera that stands at `heading` from what it looks at.
inline CVector OrbitFront(float heading, float pitch) {
    return LevelDirection(heading) * -std::cos(pitch) + kWorldUp * std::sin(pitch);
}

inline CVector Raised(const CVector& point, float height) {
    return point + kWorldUp * height;
}

inline CVector Flattened(const CVector& direction) {
    return CVector(direction.XY(), 0.0f).Normalised();
}

inline CVector UnitCross(const CVector& a, const CVector& b) {
    return CrossProduct(a, b).Normalised();
}

/// The unit vector square to `front` that is nearest to `hint`.
inline CVector UpFromHint(const CVector& front, const CVector& hint) {
    return UnitCross(UnitCross(front, hint), front);
}

inline float TanHalfFov(float fov) {
    return std::tan(DegToRad(fov * 0.5f));
}

inline float ClampSize(float value, float limit) {
    return std::max(std::min(value, limit), -limit);
}

inline float MoveTowards(float value, float wanted, float mostChange) {
    return value + ClampSize(wanted - value, mostChange);
}

/// A stick's deflection squared, with its sign.
inline float SignedSquare(int deflection) {
    return static_cast<float>(deflection * std::abs(deflection));
}

/// 0 for a rate too small to be seen.
inline float DropTinyRate(float rate) {
    return std::abs(rate) < 1e-4f ? 0.0f : rate;
}

/// The share that is left of something that keeps `base` of itself in each time step.
inline float Decay(float base, float step = CFrameTimer::timeStep) {
    return std::pow(base, step);
}

/// Moves `rate` towards `wantedRate`, then `value` by that rate.
inline void ApproachRate(float& value, float& rate, float wantedRate, float factor) {
    constexpr float kLongestStep = 10.0f;
    rate += (wantedRate - rate) * factor * CFrameTimer::timeStep;
    if ((wantedRate > 0.0f && rate > wantedRate) || (wantedRate < 0.0f && rate < wantedRate)) {
        rate = wantedRate;
    }
    value += std::min(CFrameTimer::timeStep, kLongestStep) * rate;
}

} // namespace CameraMath
