#pragma once

// What the parts of the save layer share about the slots' files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A file in the player's folder, read whole when it is no larger than a save can be.
struct SaveFileBytes {
    bool present = true; ///< False when there is no file of that name.
    std::vector<uint8_t> bytes;
    std::string fault; ///< What kept it from being read; empty when it was.
};
SaveFileBytes ReadSaveFile(const std::string& name);

enum class SaveFileUse : uint8_t { Reading = 0, Writing = 1 };

/// Logs one line naming the file and its fault, unless that was the last fault logged of that file in that use. An
/// empty fault forgets the last one, so that new damage is told again. The slots are scanned, and a failed save is
/// tried again, as often as every frame.
void ReportSaveFault(const std::string& name, SaveFileUse use, const std::string& fault);

/// The cloud version of the file that this device has for cloud slot 0 or 1, as of the last scan; -1 without one.
int32_t GetLocalCloudVersion(int32_t cloudSlot);
