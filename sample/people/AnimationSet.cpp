/*
 * Keeps clips under lower-case names and sorts them into animation files as the game's group table
 * asks. The set is filled first, through Add and AddPair; Write then walks the table, has GetFile
 * gather each file's clips and sends the result to the bundle or the level. A name added twice or
 * asked for in vain throws.
 */
#include "sample/people/AnimationSet.h"

#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "streaming/anim/AnimGroupTable.h"

#include <set>
#include <stdexcept>

namespace sample::people {
namespace {

constexpr std::string_view kPedFile = "ped";

} // namespace

void AnimationSet::Add(std::string_view name, const Clip& clip) {
    if (!clips.emplace(ToLower(name), clip).second) {
        throw std::invalid_argument("Animation '" + std::string(name) + "' is added twice");
    }
}

void AnimationSet::AddPair(std::string_view name, std::string_view mirroredName, const Clip& clip) {
    Add(name, clip);
    Add(mirroredName, clip.Mirrored());
}

const Clip& AnimationSet::Get(std::string_view name) const {
    const auto found = clips.find(ToLower(name));
    if (found == clips.end()) {
        throw std::invalid_argument("Animation '" + std::string(name) + "' is missing");
    }
    return found->second;
}

std::vector<Animation> AnimationSet::GetFile(std::string_view fileName) const {
    // Several groups can use one file and name the same animation, so a set keeps each name once.
    // A file name that no group has gives an empty list.
    std::set<std::string> names;
    for (const AnimGroupDesc& group : GetAnimGroupTable()) {
        if (group.fileName == fileName) {
            for (const AnimDesc& anim : group.anims) {
                names.insert(ToLower(anim.name));
            }
        }
    }
    std::vector<Animation> animations;
    for (const std::string& name : names) {
        animations.push_back(Get(name).Named(name));
    }
    return animations;
}

void AnimationSet::Write(Bundle& bundle, Level& level) const {
    std::set<std::string> files;
    for (const AnimGroupDesc& group : GetAnimGroupTable()) {
        files.emplace(group.fileName);
    }
    for (const std::string& name : files) {
        // A name in the table without a clip throws here, after earlier files have already been
        // handed over.
        Bytes file = WriteAnimationFile(name, GetFile(name));
        if (name == kPedFile) {
            bundle.AddFile("ANIM/ped.ifp", std::move(file));
        } else {
            level.AddStreamedAnimations(name, file);
        }
    }
}

AnimationSet MakeAnimations() {
    AnimationSet set;
    AddGaits(set);
    AddJumpsAndFalls(set);
    AddCombatClips(set);
    AddVehicleClips(set);
    AddGestures(set);
    return set;
}

} // namespace sample::people
