#pragma once

#include "sample/people/Clip.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sample {
class Bundle;
class Level;
} // namespace sample

namespace sample::people {

/// The animations that the game's groups name, sorted into the files in which it looks for them.
class AnimationSet {
public:
    /// Names match in any case. Throws for a name that no group has, and for one that is added twice.
    void Add(std::string_view name, const Clip& clip);
    void Add(std::initializer_list<std::string_view> names, const Clip& clip);
    bool Has(std::string_view name) const;

    /// The animations of one file. Throws when one of them has not been added.
    std::vector<Animation> GetFile(std::string_view fileName) const;
    /// Adds the pedestrians' own file to the bundle, and all others to the level's archive.
    void Write(Bundle& bundle, Level& level) const;

private:
    std::map<std::string, Clip> clips; ///< By name, in lower case.
};

/// Every animation of the sample's people.
AnimationSet MakeAnimations();

} // namespace sample::people
