#pragma once

#include "base/Quat.h"

#include <cstdint>

class CAnimAssoc;
struct CAnimTrack;

/// Where one association stands in the track of one node. All but `Seek` need a track.
struct CAnimNodeState {
    /// Moves to an absolute time. False when there is no key at or after it.
    bool Seek(float time);
    /// Catches up with the association's last time step. True when the track wrapped.
    bool Advance();

    /// The association's share of the pose, when `baseWeight` is left for those that are not partial.
    float GetWeight(float baseWeight) const;
    // Each is scaled by `weight`.
    CQuat GetRotation(float weight) const;
    CVector GetTranslation(float weight) const;
    CVector GetEndTranslation(float weight) const;

    float angle = 0.0f;       ///< Between the rotations of the two keys.
    float inverseSine = 0.0f; ///< Of that angle.
    int32_t nextKey = -1;
    int32_t previousKey = -1;
    float remaining = 0.0f;            ///< Seconds until the next key.
    const CAnimTrack* track = nullptr; ///< Null when the animation leaves the node alone.
    CAnimAssoc* assoc = nullptr;

private:
    void SetKeys(int next, float timeLeft);
    void HoldFirstKey();
    bool StepForward();
    float GetFraction() const;
};
