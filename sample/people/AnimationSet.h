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
    /// Names match in any case. Throws for one that is added twice.
    void Add(std::string_view name, const Clip& clip);
    /// The second is the mirror image of the first.
    void AddPair(std::string_view name, std::string_view mirroredName, const Clip& clip);
    /// Throws when there is none.
    const Clip& Get(std::string_view name) const;

    /// The animations of one file. Throws when one of them has not been added.
    std::vector<Animation> GetFile(std::string_view fileName) const;
    /// Adds the pedestrians' own file to the bundle, and all others to the level's archive.
    void Write(Bundle& bundle, Level& level) const;

private:
    std::map<std::string, Clip> clips; ///< By name, in lower case.
};

// One for each topic.
void AddGaits(AnimationSet& clips);
void AddJumpsAndFalls(AnimationSet& clips);
void AddCombatClips(AnimationSet& clips);
void AddVehicleClips(AnimationSet& clips);
void AddGestures(AnimationSet& clips);

/// Every animation of the sample's people.
AnimationSet MakeAnimations();

} // namespace sample::people
