/*
 * Turns a cutscene into up to three entries of one image archive: a text script (.cut), an
 * animation file (.ifp) and a camera path (.dat). AddCutscene drives it: it collects the
 * animations, checks the counts against the script's limits, and then formats and adds the entries
 * one by one. Script and animation file must agree on the animation names, so both are made from
 * the same actors.
 */
#include "sample/writers/CutsceneWriter.h"

#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/writers/DataColumns.h"

#include <stdexcept>

namespace sample {
namespace {

constexpr std::string_view kArchive = "ANIM/cuts.img";
constexpr size_t kMaxCutsceneNameLength = 7;
constexpr size_t kMaxCameraKeys = 79;

const char* Name(const std::string& name) {
    // The pointer is into the argument, because CheckedWord hands back the same string; it is good
    // only while that string lives.
    return CheckedWord(name, CutsceneScript::kMaxNameLength).c_str();
}

/// Each key is its time and then its value three times: both handles lie on it, which makes the segments straight.
template <typename FormatValue>
std::string FormatTrack(const std::vector<CameraKey>& keys, const FormatValue& formatValue) {
    std::string track = FormatString("%zu,\n", keys.size());
    for (const CameraKey& key : keys) {
        const std::string value = formatValue(key);
        // Each formatted value ends in its own comma, so the three copies join directly: a roll of
        // 10 at 2 seconds gives "2.0000,10.0000,10.0000,10.0000,".
        track += FormatString("%.4f,", key.time) + value + value + value + "\n";
    }
    return track + ";\n";
}

std::string FormatPoint(const CVector& point) {
    return FormatString("%.4f,%.4f,%.4f,", point.x, point.y, point.z);
}

Bytes WriteScript(const Cutscene& cutscene) {
    std::string models;
    for (const CutsceneActor& actor : cutscene.actors) {
        models += FormatString("1, %s", Name(actor.model));
        for (const Animation& animation : actor.animations) {
            // Animation names are not checked here; WriteAnimation does that when the .ifp is
            // built from the same actors.
            models += ", " + animation.name;
        }
        models += "\n";
    }
    std::string subtitles;
    for (const CutsceneScript::Subtitle& line : cutscene.subtitles) {
        subtitles += FormatString("%d,%d,%s\n", line.startMs, line.durationMs,
                                  CheckedWord(line.key, CutsceneScript::kMaxKeyLength).c_str());
    }
    std::string attachments;
    for (const CutsceneScript::Attachment& line : cutscene.attachments) {
        attachments += FormatString("%d,%d,%d\n", line.parent, line.child, line.boneId);
    }
    std::string removals;
    for (const CutsceneScript::Removal& line : cutscene.removals) {
        removals += FormatPoint(line.point) + Name(line.modelName) + "\n";
    }

    const CVector& origin = cutscene.origin;
    std::string file;
    AppendSection(file, "info", FormatString("offset %.4f %.4f %.4f\n", origin.x, origin.y, origin.z));
    AppendSection(file, "model", models);
    AppendSection(file, "text", subtitles);
    AppendSection(file, "attach", attachments);
    AppendSection(file, "remove", removals);
    if (cutscene.colourOverride) {
        // The file's number is one higher than the override: 0 is written as 1.
        AppendSection(file, "extracol", FormatString("%d\n", *cutscene.colourOverride + 1));
    }
    return ToBytes(file);
}

/// The game compares them, with case, to the script's names, which it turns to lower case.
std::vector<Animation> CollectAnimations(const Cutscene& cutscene) {
    std::vector<Animation> animations;
    for (const CutsceneActor& actor : cutscene.actors) {
        if (actor.animations.empty()) {
            throw std::invalid_argument("Actor '" + actor.model + "' has no animation");
        }
        for (const Animation& animation : actor.animations) {
            // Makes one entry for each animation and not for each actor, so two actors with three
            // animations each count as 6 against kMaxModels in AddCutscene. Only the name changes;
            // the tracks are copied as they are.
            animations.push_back({ToLower(animation.name), animation.tracks});
        }
    }
    return animations;
}

} // namespace

Bytes WriteCameraPath(const std::vector<CameraKey>& keys) {
    if (keys.size() < 2 || keys.size() > kMaxCameraKeys) {
        throw std::invalid_argument("A camera path has 2 to 79 keys");
    }
    // The tracks carry no names, so their order alone tells them apart: source, target, roll,
    // field of view. Roll comes before field of view here, unlike in CameraKey.
    return ToBytes(FormatTrack(keys, [](const CameraKey& key) { return FormatPoint(key.source); }) +
                   FormatTrack(keys, [](const CameraKey& key) { return FormatPoint(key.target); }) +
                   FormatTrack(keys, [](const CameraKey& key) { return FormatString("%.4f,", key.roll); }) +
                   FormatTrack(keys, [](const CameraKey& key) { return FormatString("%.4f,", key.fieldOfView); }));
}

void AddCutscene(Bundle& bundle, const Cutscene& cutscene) {
    const std::string& name = CheckedWord(cutscene.name, kMaxCutsceneNameLength);
    const std::vector<Animation> animations = CollectAnimations(cutscene);
    // Comes before the first AddImageEntry, so a cutscene with too many lines or an actor without
    // animation adds nothing to the bundle.
    if (animations.size() > CutsceneScript::kMaxModels || cutscene.subtitles.size() > CutsceneScript::kMaxSubtitles ||
        cutscene.attachments.size() > CutsceneScript::kMaxAttachments ||
        cutscene.removals.size() > CutsceneScript::kMaxRemovals) {
        throw std::invalid_argument("Cutscene '" + name + "' has more lines than the game reads");
    }
    bundle.AddImageEntry(name + ".cut", WriteScript(cutscene), kArchive);
    bundle.AddImageEntry(name + ".ifp", WriteAnimationFile(name, animations), kArchive);
    // Without this test a cutscene that has no camera would throw, as WriteCameraPath demands at
    // least two keys.
    if (!cutscene.camera.empty()) {
        bundle.AddImageEntry(name + ".dat", WriteCameraPath(cutscene.camera), kArchive);
    }
}

} // namespace sample
