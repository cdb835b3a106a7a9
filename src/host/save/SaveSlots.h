#pragma once

// What the parts of the save layer share about the slots' files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// As much of a file in the player's folder as a save can have. Nothing when it does not open.
std::optional<std::vector<uint8_t>> ReadSaveFile(const std::string& name);

/// The cloud version of the file that this device has for cloud slot 0 or 1, as of the last scan; -1 without one.
int32_t GetLocalCloudVersion(int32_t cloudSlot);
