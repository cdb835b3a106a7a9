#pragma once

#include "base/FlagSet.h"
#include "base/Quat.h"
#include "streaming/anim/HalfFloat.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Plain data, so that animations can lie in a relocatable image. The store owns the arrays.

inline constexpr size_t kMaxAnimNameLength = 24;

enum class AnimTrackFlag : uint8_t { HasRotation = 0, HasTranslation = 1, BoundById = 4 };

/// The key frames of one bone or frame.
struct CAnimTrack {
    // A key is a run of half floats: the rotation, the time and, in a track that has one, the translation.
    static constexpr int kTimeOffset = 4;
    static constexpr int kTranslationOffset = 5;
    static constexpr int kRotationKeySize = 5;
    static constexpr int kTranslationKeySize = 8;
    static constexpr int16_t kNoBoneId = -1;

    bool HasRotation() const { return flags.Test(AnimTrackFlag::HasRotation); }
    bool HasTranslation() const { return flags.Test(AnimTrackFlag::HasTranslation); }
    int KeySize() const { return HasTranslation() ? kTranslationKeySize : kRotationKeySize; }

    CQuat KeyRotation(int key) const {
        const uint16_t* values = keys + key * KeySize();
        return {HalfToFloat(values[0]), HalfToFloat(values[1]), HalfToFloat(values[2]), HalfToFloat(values[3])};
    }

    /// Seconds since the key before; for key 0, since the start.
    float KeyTime(int key) const { return HalfToFloat(keys[key * KeySize() + kTimeOffset]); }

    /// Zero in a track without translation.
    CVector KeyTranslation(int key) const {
        if (!HasTranslation()) {
            return {};
        }
        const uint16_t* values = keys + key * kTranslationKeySize + kTranslationOffset;
        return {HalfToFloat(values[0]), HalfToFloat(values[1]), HalfToFloat(values[2])};
    }

    FlagSet<AnimTrackFlag, 16> flags;
    int16_t numKeys = 0;
    float length = 0.0f; ///< Seconds: the sum of the key times.
    uint16_t* keys = nullptr;
    char name[kMaxAnimNameLength + 1] = {}; ///< Of the bone or frame.
    int16_t boneId = kNoBoneId;
};

struct CAnimation {
    std::span<const CAnimTrack> Tracks() const { return {tracks, static_cast<size_t>(numTracks)}; }

    CAnimTrack* tracks = nullptr;
    char name[kMaxAnimNameLength + 1] = {};
    int16_t numTracks = 0;
    float duration = 0.0f; ///< Seconds up to the last key of any track.
    uint32_t revision = 0; ///< Raised whenever the tracks go, so that whatever is bound to them can tell.
};
