#pragma once

#include "sample/writers/AnimationWriter.h"

#include <string>
#include <string_view>
#include <vector>

class CPedModelInfo;

namespace test {

/// Defines a ped model that is loaded and has the sample's skeleton. The model store must have been started.
CPedModelInfo* AddFigureModel(int modelIndex, const std::string& name = "figure");

/// Reads a file of these animations into the store, and builds its groups.
bool LoadAnimations(const std::string& fileName, const std::vector<sample::Animation>& animations);

/// The animation store with the sample's pedestrian animations, for the length of a test. It needs no files and no
/// display, but a started model store, in which it defines the model to bind to unless that is loaded already.
class PedAnimations {
public:
    /// Each of `replacements` takes the place of the sample's animation of that name.
    explicit PedAnimations(const std::vector<sample::Animation>& replacements = {});
    PedAnimations(const PedAnimations&) = delete;
    PedAnimations& operator=(const PedAnimations&) = delete;
    ~PedAnimations();

    /// Loads another of the sample's files, such as "colt45", as the streamer would.
    static void Load(const std::string& fileName);
};

} // namespace test
