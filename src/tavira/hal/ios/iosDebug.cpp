/*
 * Stops the process by signal and measures machine memory through one sysinfo query that the three
 * getters share. Each getter takes its own snapshot, so figures from separate calls may not add
 * up.
 */
#include "tavira/hal/ios/iosDebug.h"

#include "tavira/hal/common/Debug.h"

#include <csignal>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

struct MemoryFigures {
    uint64_t used = 0;
    uint64_t free = 0;
    uint64_t total = 0;
};

MemoryFigures queryMemory() {
    MemoryFigures figures;
    iosDebugImpl::getMemoryInfo(figures.used, figures.free, figures.total);
    return figures;
}

void notOverridden() {
    HAL_ASSERT(false && "error : should be overridden");
}

/// To the whole process, whichever thread asks.
void interruptProcess() {
    // The call returns when SIGINT is handled or ignored, so code after abort or debugBreak may
    // still run.
    kill(getpid(), SIGINT);
}

} // namespace

void iosDebug::abort() {
    notOverridden();
}

void iosDebug::debugBreak() {
    notOverridden();
}

int64_t iosDebug::getAvailableMemory() {
    notOverridden();
    return 0;
}

int64_t iosDebug::getMemoryUsage() {
    notOverridden();
    return 0;
}

int64_t iosDebug::getTotalMemory() {
    notOverridden();
    return 0;
}

void iosDebugImpl::abort() {
    interruptProcess();
}

void iosDebugImpl::debugBreak() {
    interruptProcess();
}

int64_t iosDebugImpl::getAvailableMemory() {
    return static_cast<int64_t>(queryMemory().free);
}

int64_t iosDebugImpl::getMemoryUsage() {
    return static_cast<int64_t>(queryMemory().used);
}

int64_t iosDebugImpl::getTotalMemory() {
    return static_cast<int64_t>(queryMemory().total);
}

void iosDebugImpl::getMemoryInfo(uint64_t& used, uint64_t& free, uint64_t& total) {
    // Cleared first, so a failed query leaves zeros, which are still logged below.
    used = free = total = 0;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        hal::debugPrint("Failed to fetch vm statistics");
    } else {
        // The counts come in units of mem_unit bytes, and widening to 64 bits before multiplying
        // keeps large sizes from wrapping. With a unit of 4096, totalram 1000 and freeram 250,
        // free is 1024000, used 3072000 and total 4096000.
        const uint64_t unit = info.mem_unit;
        free = static_cast<uint64_t>(info.freeram) * unit;
        used = (static_cast<uint64_t>(info.totalram) - info.freeram) * unit;
        total = used + free;
    }
    hal::debugPrint("used: %llu free: %llu total: %llu", static_cast<unsigned long long>(used),
                    static_cast<unsigned long long>(free), static_cast<unsigned long long>(total));
}
