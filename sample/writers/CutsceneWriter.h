#pragma once

#include "sample/writers/AnimationWriter.h"
#include "streaming/cutscene/CutsceneScript.h"

#include <optional>
#include <string>
#include <vector>

namespace sample {

class Bundle;

struct CutsceneActor {
    /// A defined model, or a model file without a definition, which takes one of the ten character slots.
    std::string model;
    /// At least one, each with a name of its own within the cutscene. The object starts at the first key of the last
    /// one's first track, counted from one unit above the origin.
    std::vector<Animation> animations;
};

/// The camera moves evenly from key to key. For a cut, put two keys less than 75 ms apart.
struct CameraKey {
    float time = 0.0f; ///< Seconds.
    CVector source;    ///< From the origin, like the next.
    CVector target;
    float fieldOfView = 70.0f; ///< Degrees, like the next.
    float roll = 0.0f;
};

struct Cutscene {
    std::string name; ///< At most seven characters.
    CVector origin = {};
    std::vector<CutsceneActor> actors = {};
    std::vector<CameraKey> camera = {}; ///< 2 to 79 keys; the last ends the cutscene. Without any it ends at once.
    std::vector<CutsceneScript::Subtitle> subtitles = {};
    std::vector<CutsceneScript::Attachment> attachments = {}; ///< By the actors' indices.
    std::vector<CutsceneScript::Removal> removals = {};
    std::optional<int> colourOverride = std::nullopt;
};

/// The four tracks of a camera path.
Bytes WriteCameraPath(const std::vector<CameraKey>& keys);

/// Adds its script, animations and camera path to the cutscene archive. Throws for what the game would cut or ignore.
void AddCutscene(Bundle& bundle, const Cutscene& cutscene);

} // namespace sample
