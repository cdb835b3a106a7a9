#include "sample/people/AnimationSet.h"

#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "streaming/anim/AnimGroupTable.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace sample::people {
namespace {

constexpr std::string_view kPedFile = "ped";

bool IsInAGroup(std::string_view name) {
    const auto hasName = [name](const AnimDesc& anim) { return EqualsIgnoreCase(anim.name, name); };
    return std::any_of(GetAnimGroupTable().begin(), GetAnimGroupTable().end(), [&](const AnimGroupDesc& group) {
        return std::any_of(group.anims.begin(), group.anims.end(), hasName);
    });
}

} // namespace

void AnimationSet::Add(std::string_view name, const Clip& clip) {
    if (!IsInAGroup(name) || !clips.emplace(ToLower(name), clip).second) {
        throw std::invalid_argument("Animation '" + std::string(name) + "' is in no group, or is added twice");
    }
}

void AnimationSet::Add(std::initializer_list<std::string_view> names, const Clip& clip) {
    for (const std::string_view name : names) {
        Add(name, clip);
    }
}

bool AnimationSet::Has(std::string_view name) const {
    return clips.contains(ToLower(name));
}

std::vector<Animation> AnimationSet::GetFile(std::string_view fileName) const {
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
        if (!Has(name)) {
            throw std::invalid_argument("Animation '" + name + "' is missing");
        }
        animations.push_back(clips.at(name).Named(name));
    }
    return animations;
}

void AnimationSet::Write(Bundle& bundle, Level& level) const {
    std::set<std::string> files;
    for (const AnimGroupDesc& group : GetAnimGroupTable()) {
        files.emplace(group.fileName);
    }
    for (const std::string& name : files) {
        Bytes file = WriteAnimationFile(name, GetFile(name));
        if (name == kPedFile) {
            bundle.AddFile("ANIM/ped.ifp", std::move(file));
        } else {
            level.AddStreamedAnimations(name, file);
        }
    }
}

} // namespace sample::people
