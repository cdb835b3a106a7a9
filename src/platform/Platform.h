#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace Platform {

/// A model that no device table lists, and which therefore counts as top tier.
constexpr const char* kDefaultMachineName = "Desktop";

/// Call once on the main thread, after `SetRootFolders` and before any game file is read.
void Initialise(const PlatformInitParams& params = {});

/// The hardware model by which the device tables are looked up.
const std::string& GetMachineName();
void SetMachineName(std::string_view name);

// The high-resolution clock. It follows the game clock's source, so a virtual clock drives it too.
double GetSecondsPerTick();
uint64_t GetTicks();
/// Since `Initialise`.
double GetMilliseconds();

} // namespace Platform
