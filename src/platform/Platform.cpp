/*
 * Brings up the platform layer in a fixed order and derives a nanosecond tick clock from the game
 * clock.
 */
#include "platform/Platform.h"

#include "base/Convert.h"
#include "base/Log.h"
#include "base/MediaClock.h"
#include "platform/Paths.h"
#include "platform/Thread.h"

#include <atomic>

namespace Platform {
namespace {

constexpr double kSecondsPerTick = 1e-9;

std::atomic<uint64_t> gStartTicks = GetTicks();

std::string& MachineName() {
    static std::string name = kDefaultMachineName;
    return name;
}

} // namespace

void Initialise(const PlatformInitParams& params) {
    // The first call fixes the main thread's id for good, so it has to happen here on that thread.
    GetMainThreadId();
    gStartTicks = GetTicks(); // The clock's source may have been replaced since the process started.
    if (!InitPaths()) {
        LogError("%s: the folder cannot be created", GetDataPath().c_str());
    }
    FileSystem_Initialise(params);
}

const std::string& GetMachineName() {
    return MachineName();
}

void SetMachineName(std::string_view name) {
    MachineName() = name;
}

double GetSecondsPerTick() {
    return kSecondsPerTick;
}

uint64_t GetTicks() {
    // An uptime of 2 seconds gives about 2000000000 ticks.
    return SaturatingCast<uint64_t>(GameClock_GetUptime() / kSecondsPerTick);
}

double GetMilliseconds() {
    // The signed cast keeps a clock that stepped back small: 5 ticks before the start give
    // -0.000005, not a huge value.
    return kSecondsPerTick * 1000.0 * static_cast<double>(static_cast<int64_t>(GetTicks() - gStartTicks));
}

} // namespace Platform
