#pragma once

#include "streaming/anim/Animation.h"

#include <optional>
#include <string>
#include <vector>

class SceneStream;

/// An animation file as read, with its keys ready for playing.
struct AnimFileContents {
    struct Track {
        CAnimTrack header; ///< Without its pointer to the keys.
        std::vector<uint16_t> keys;
    };

    struct Animation {
        std::string name;
        float duration = 0.0f; ///< Seconds.
        std::vector<Track> tracks;
    };

    std::string name;
    std::vector<Animation> animations;
};

/// Reads from the stream's position on. A bad file is logged and gives nothing.
std::optional<AnimFileContents> ReadAnimFile(SceneStream& stream);
