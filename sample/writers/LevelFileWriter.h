#pragma once

#include "sample/Bytes.h"

#include <string>
#include <vector>

namespace sample {

/// The paths of the files that a level file names.
struct LevelFileList {
    std::vector<std::string> dictionaries = {};
    std::vector<std::string> definitions = {};
    std::vector<std::string> collisions = {};
    std::vector<std::string> modelFiles = {};
    std::vector<std::string> hierarchyFiles = {};
    std::vector<std::string> placements = {};
};

/// Lists them in the order in which the game must read them.
Bytes WriteLevelFile(const LevelFileList& files);

} // namespace sample
