#pragma once

#include "sample/Bytes.h"

#include <map>
#include <string>

namespace sample {

/// Texts by key, in the game's character codes.
using TextBlock = std::map<std::string, std::u16string>;

/// A language file: the main texts, and the mission blocks by name. Throws for a key or name that is too long.
Bytes WriteTextFile(const TextBlock& mainTexts, const std::map<std::string, TextBlock>& missionBlocks = {});

} // namespace sample
