#pragma once

#include "base/Quat.h"
#include "sample/Bytes.h"

#include <string>
#include <vector>

namespace sample {

struct KeyFrame {
    float time = 0.0f;        ///< Seconds; never less than that of the key before.
    CQuat rotation = {};      ///< Relative to the parent, in place of the rest rotation.
    CVector translation = {}; ///< Added to the rest position. Of a skeleton, only the root takes it.
};

struct AnimationTrack {
    std::string name; ///< Of a frame or a bone.
    std::vector<KeyFrame> keys;
    bool translates = false;
    int boneId = -1; ///< When set, the game finds the bone by this and not by the name.
};

/// In a looping animation every track must end at the same time, and root motion must start from zero.
struct Animation {
    std::string name;
    std::vector<AnimationTrack> tracks;
};

/// An animation file. The game knows it by `name`, whatever the file is called. Throws for what it could not read.
Bytes WriteAnimationFile(const std::string& name, const std::vector<Animation>& animations);

} // namespace sample
