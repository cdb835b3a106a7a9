/*
 * Follows one node's track for one association by keeping a pair of neighbouring keys and the time
 * left until the second. Seek places the pair from an absolute time, Advance moves it on when the
 * time left is used up, and the getters interpolate between the two keys.
 */
#include "streaming/anim/AnimNodeState.h"

#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/Animation.h"

#include <cmath>

void CAnimNodeState::SetKeys(int next, float timeLeft) {
    nextKey = next;
    // Key 0 is approached from the last key, which closes the loop.
    previousKey = next > 0 ? next - 1 : track->numKeys - 1;
    remaining = timeLeft;
    if (track->HasRotation()) {
        CQuat::AngleBetween(track->KeyRotation(previousKey), track->KeyRotation(nextKey), angle, inverseSine);
    }
}

void CAnimNodeState::HoldFirstKey() {
    nextKey = 0;
    previousKey = 0;
    remaining = 0.0f;
    angle = 0.0f;
    inverseSine = 0.0f;
}

bool CAnimNodeState::Seek(float time) {
    if (track == nullptr || track->numKeys == 0) {
        return false;
    }
    const bool looping = assoc->IsLooping();
    if (track->numKeys == 1 || (looping && track->length <= 0.0f)) {
        HoldFirstKey();
        return true;
    }
    // No comparison with NaN holds, so a looping track would go round for ever below.
    if (!std::isfinite(time)) {
        time = 0.0f;
    }
    for (int key = 1;; ++key) {
        if (key == track->numKeys) {
            if (!looping) {
                SetKeys(key - 1, 0.0f);
                return false;
            }
            // Key times are intervals. With intervals 0, 0.5, 0.5 and length 1, time 1.2 reaches
            // the end with 0.2 left, passes key 0 and stops at key 1 with 0.3 remaining.
            key = 0;
            time = std::fmod(time, track->length);
        }
        const float interval = track->KeyTime(key);
        if (time <= interval) {
            SetKeys(key, interval - time);
            return true;
        }
        time -= interval;
    }
}

bool CAnimNodeState::StepForward() {
    const bool looping = assoc->IsLooping();
    if (track->numKeys < 2 || (looping && track->length <= 0.0f)) {
        HoldFirstKey();
        return false;
    }
    bool wrapped = false;
    int key = nextKey;
    float timeLeft = remaining;
    while (timeLeft <= 0.0f) {
        if (++key == track->numKeys) {
            if (!looping) {
                SetKeys(key - 1, 0.0f);
                return false;
            }
            key = 0;
            wrapped = true;
            // fmod keeps the sign and drops whole laps: -2.3 with length 1 becomes -0.3.
            timeLeft = std::isfinite(timeLeft) ? std::fmod(timeLeft, track->length) : 0.0f;
        }
        timeLeft += track->KeyTime(key);
    }
    SetKeys(key, timeLeft);
    return wrapped;
}

bool CAnimNodeState::Advance() {
    if (!assoc->IsPlaying()) {
        return false;
    }
    remaining -= assoc->timeStep;
    return remaining <= 0.0f && StepForward();
}

float CAnimNodeState::GetWeight(float baseWeight) const {
    return assoc->IsPartial() ? assoc->blendAmount : assoc->blendAmount * baseWeight;
}

float CAnimNodeState::GetFraction() const {
    const float interval = track->KeyTime(nextKey);
    // An interval of 0.5 with 0.1 remaining gives 0.8; a zero interval must not be divided by.
    return interval == 0.0f ? 0.0f : (interval - remaining) / interval;
}

CQuat CAnimNodeState::GetRotation(float weight) const {
    // Zero, not the identity, so that it adds nothing to a sum of weighted rotations.
    CQuat rotation(0.0f, 0.0f, 0.0f, 0.0f);
    if (weight > 0.0f && track->HasRotation()) {
        rotation.Slerp(track->KeyRotation(previousKey), track->KeyRotation(nextKey), angle, inverseSine, GetFraction());
        rotation.Scale(weight);
    }
    return rotation;
}

CVector CAnimNodeState::GetTranslation(float weight) const {
    if (!(weight > 0.0f) || !track->HasTranslation()) {
        return {};
    }
    const CVector from = track->KeyTranslation(previousKey);
    const CVector exact = track->KeyTranslation(nextKey) - from;
    // Only the difference is truncated, so at fraction 1 the result may not be exactly the next
    // key.
    const CVector travel(TruncateToHalf(exact.x), TruncateToHalf(exact.y), TruncateToHalf(exact.z));
    return (from + travel * GetFraction()) * weight;
}

CVector CAnimNodeState::GetEndTranslation(float weight) const {
    return weight > 0.0f ? track->KeyTranslation(track->numKeys - 1) * weight : CVector();
}
